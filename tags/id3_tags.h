#pragma once
// MP3 tags from the bytes of a file: the text frames of an ID3v2 tag at its
// start (versions 2.2 to 2.4), walked frame by frame, or else the ID3v1
// trailer in the file's last 128 bytes.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "tags/byte_source.h"
#include "tags/tag_fields.h"
#include "tags/track_number.h"
#include "text/text.h"
#include "text/text_encoding.h"

// How much of the file's start is read first, and the trailer's size.
inline constexpr std::size_t kMp3HeadBytes = 1500;
inline constexpr std::size_t kId3v1Bytes = 128;
// The ID3v2 tag header; a tag is read up to this size at most.
inline constexpr std::size_t kId3v2HeaderBytes = 10;
inline constexpr std::size_t kMaxId3v2TagBytes = 16 * 1024 * 1024;

// The frames read, in this order: track, album, artist, title; ID3v2.2
// names them with three letters.
inline constexpr std::array<std::string_view, 4> frameIds{"TRCK", "TALB", "TPE1", "TIT2"};
inline constexpr std::array<std::string_view, 4> frameIdsV22{"TRK", "TAL", "TP1", "TT2"};

// The zero-based offset of the first occurrence of pattern in window; any
// result of 1 or less means that it is not there. The Windows reader hands
// this to ProSpeed.dll; whatever it returns is checked against the window.
using ByteSearch =
    std::function<std::int32_t(std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern)>;

// The search done in this process: FindPattern's.
std::int32_t FindFirstBytes(std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern);

// "ID3" at the start, case-sensitive: the file begins with an ID3v2 tag.
bool HasId3v2Header(std::span<const std::uint8_t> head);

// The bytes of the whole tag, header included, as its header gives them
// (at most kMaxId3v2TagBytes); 0 without a header.
std::size_t Id3v2TagBytes(std::span<const std::uint8_t> head);

// The bytes with every 0xFF 0x00 turned back into 0xFF.
std::vector<std::uint8_t> Resynchronised(std::span<const std::uint8_t> bytes);

// The wanted frames of a tag, in the order of frameIds.
struct Id3v2Frames {
  std::array<Text, 4> texts;
  // The frame was there (compressed, encrypted or blank ones too).
  std::array<bool, 4> found{};
  // Its data went on beyond the bytes given, so its text is clipped.
  std::array<bool, 4> clipped{};
  // The bytes given end inside the tag before its frames ended: the rest of
  // the tag may hold more.
  bool cut = false;
};

// The wanted frames of the tag at the start of tag (its first bytes read or
// all of it), walked by the frame headers. Where the walk meets bytes that
// are no frame header, the frames not yet seen are looked for the old way,
// by search in the first kMp3HeadBytes. Blank texts count as empty.
Id3v2Frames Id3v2TagFrames(std::span<const std::uint8_t> tag, const ByteSearch& search,
                           TextEncoding encoding);

// The decoded text of the frame frameId found by search in the first
// kMp3HeadBytes of head (which begins with the tag header), up to its first
// terminator; empty when the frame is absent, its header is cut off, its
// data is compressed or encrypted, or its encoding byte is unknown. The text
// is clipped to head.
Text Id3v2FrameText(std::span<const std::uint8_t> head, std::string_view frameId, const ByteSearch& search,
                    TextEncoding encoding);

// Title, artist and album of an ID3v1 trailer (the last kId3v1Bytes of
// trailer), and the track byte of an ID3v1.1 trailer; all empty without "TAG".
TagFields Id3v1Fields(std::span<const std::uint8_t> trailer, TextEncoding encoding);

// The MP3 tags of a file from its first bytes alone (the frames in them) and
// its last kId3v1Bytes, used when the frames give no title and the trailer
// has one. Finished by FinishTagFields when the title is not empty.
TagFields Mp3TagsFromBytes(std::span<const std::uint8_t> head, std::span<const std::uint8_t> trailer,
                           TextEncoding encoding, const ByteSearch& search = FindFirstBytes);

// The MP3 tags of a file, read from it piece by piece: its first
// kMp3HeadBytes; the rest of the tag only when a wanted frame is not wholly
// in them; the trailer only when the tag gives no title.
TagFields Mp3TagsFromSource(ByteSource& file, TextEncoding encoding, const ByteSearch& search = FindFirstBytes);
