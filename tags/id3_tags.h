#pragma once
// ID3 tags from their bytes: the text frames of an ID3v2 tag (versions 2.2
// to 2.4), walked frame by frame, and an ID3v1 trailer of 128 bytes.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "tags/byte_source.h"
#include "tags/tag_values.h"
#include "tags/track_number.h"
#include "text/text.h"
#include "text/text_encoding.h"

// How much of the file's start is read first, and the trailer's size.
inline constexpr std::size_t kMp3HeadBytes = 1500;
inline constexpr std::size_t kId3v1Bytes = 128;
// The ID3v2 tag header; a tag is read up to this size at most.
inline constexpr std::size_t kId3v2HeaderBytes = 10;
inline constexpr std::size_t kMaxId3v2TagBytes = 16 * 1024 * 1024;

// A text frame the readers take, by its identifier in ID3v2.3 and 2.4 and in
// ID3v2.2, and the field it gives. The first four are the name fields, in
// the order they are looked for where the frame headers break off.
struct WantedFrame {
  std::string_view id;
  std::string_view idV22;
  TagField field;
};
inline constexpr std::array<WantedFrame, 16> kWantedFrames{{
    {"TRCK", "TRK", TagField::track},
    {"TALB", "TAL", TagField::album},
    {"TPE1", "TP1", TagField::artist},
    {"TIT2", "TT2", TagField::title},
    {"TPOS", "TPA", TagField::disc},
    {"TDRC", "", TagField::date},
    {"TYER", "TYE", TagField::date},
    {"TPE2", "TP2", TagField::albumArtist},
    {"TCON", "TCO", TagField::genre},
    {"TCOM", "TCM", TagField::composer},
    {"TCMP", "TCP", TagField::compilation},
    {"TDOR", "", TagField::originalDate},
    {"TORY", "TOR", TagField::originalDate},
    {"TPUB", "TPB", TagField::label},
    {"TSST", "", TagField::discSubtitle},
    {"TMED", "TMT", TagField::media},
}};
// The frame of user texts: a description, then the values. Those whose
// descriptions are the shared names of tags/tag_values.h give their fields.
inline constexpr std::string_view kUserTextFrame = "TXXX";
inline constexpr std::string_view kUserTextFrameV22 = "TXX";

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

// The wanted frames of a tag, in the order of kWantedFrames.
struct Id3v2Frames {
  // Each frame's values, decoded and trimmed; a list's values apart.
  std::array<std::vector<Text>, kWantedFrames.size()> values;
  // The frame was there (compressed, encrypted or blank ones too).
  std::array<bool, kWantedFrames.size()> found{};
  // Its data went on beyond the bytes given, so its text is clipped.
  std::array<bool, kWantedFrames.size()> clipped{};
  // The bytes given end inside the tag before its frames ended: the rest of
  // the tag may hold more.
  bool cut = false;
  // The fields of the user texts, the first frame of each description first.
  TagValues userTexts;
};

// The wanted frames of the tag at the start of tag (its first bytes read or
// all of it), walked by the frame headers. Where the walk meets bytes that
// are no frame header, the frames of the fields in needs not yet seen are
// looked for the old way, by search in the first kMp3HeadBytes. Blank texts
// count as empty.
Id3v2Frames Id3v2TagFrames(std::span<const std::uint8_t> tag, const ByteSearch& search, TextEncoding encoding,
                           FieldSet needs = kNameFields);

// Whether the walk of Id3v2TagFrames over the tag at the start of tag ends
// within it: at the tag's end, its padding or bytes that are no frame; also
// where tag holds no ID3v2 tag. Where it does not, the frames run on.
bool Id3v2FramesEnd(std::span<const std::uint8_t> tag);

// The decoded text of the frame frameId found by search in the first
// kMp3HeadBytes of head (which begins with the tag header), up to its first
// terminator; empty when the frame is absent, its header is cut off, its
// data is compressed or encrypted, or its encoding byte is unknown. The text
// is clipped to head.
Text Id3v2FrameText(std::span<const std::uint8_t> head, std::string_view frameId, const ByteSearch& search,
                    TextEncoding encoding);

// The values of the frames: a list's values one by one, the track of
// ID3v2 as NumberOrText gives it.
TagValues Id3v2Values(const Id3v2Frames& frames);

// Title, artist and album of an ID3v1 trailer (the last kId3v1Bytes of
// trailer), and the track byte of an ID3v1.1 trailer; all empty without "TAG".
TagValues Id3v1Values(std::span<const std::uint8_t> trailer, TextEncoding encoding);
