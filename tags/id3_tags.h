#pragma once
// MP3 tags from the bytes that the reader has read: the text frames of an
// ID3v2 tag, each found by a byte search in the file's first bytes, or else
// the ID3v1 trailer in the file's last 128 bytes.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "runtime/text.h"
#include "tags/byte_source.h"
#include "tags/tag_fields.h"

// How much of the file's start is searched for frames, and the trailer's size.
inline constexpr std::size_t kMp3HeadBytes = 1500;
inline constexpr std::size_t kId3v1Bytes = 128;

// The frames read, in the order they are searched: track, album, artist, title.
inline constexpr std::array<std::string_view, 4> frameIds{"TRCK", "TALB", "TPE1", "TIT2"};

// The zero-based offset of the first occurrence of pattern in window; any
// result of 1 or less means that it is not there. The Windows reader hands
// this to ProSpeed.dll; whatever it returns is checked against the window.
using ByteSearch =
    std::function<std::int32_t(std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern)>;

// The search done in this process.
std::int32_t FindFirstBytes(std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern);

// "ID3" at the start, case-sensitive. Only then are frames read, and the
// trailer is not looked at.
bool HasId3v2Header(std::span<const std::uint8_t> head);

// The decoded text of the frame frameId in the first kMp3HeadBytes of head,
// up to its first terminator; empty when the frame is absent, its header is
// cut off, or its encoding byte is unknown. The text is clipped to head.
Text Id3v2FrameText(std::span<const std::uint8_t> head, std::string_view frameId, const ByteSearch& search);

// Title, artist and album of an ID3v1 trailer (the last kId3v1Bytes of
// trailer), and the track byte of an ID3v1.1 trailer; all empty without "TAG".
TagFields Id3v1Fields(std::span<const std::uint8_t> trailer);

// A track text as a number where it is one: decimals rounded by RealToText
// (the rename run sets 0 decimal places), "$", "&" and "%" forms read by
// TextToInt, other texts unchanged.
Text NumberOrText(const Text& s);

// The MP3 tags of a file: head is its first bytes (kMp3HeadBytes are used),
// trailer its last kId3v1Bytes, needed only when !HasId3v2Header(head).
// Finished by FinishTagFields when the title is not empty.
TagFields Mp3TagsFromBytes(std::span<const std::uint8_t> head, std::span<const std::uint8_t> trailer,
                           const ByteSearch& search = FindFirstBytes);

// The MP3 tags of a file, read from it piece by piece: its head, and its
// trailer only when the head gives no title.
TagFields Mp3TagsFromSource(ByteSource& file, const ByteSearch& search = FindFirstBytes);
