#pragma once
// The pages of an Ogg file and the packets they carry, as far as the tag
// readers need them: the comment packet of the file's first audio stream.
// The pages of several logical streams may be interleaved; each stream's
// pages are told apart by its serial number and follow its own sequence.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tags/byte_source.h"

inline constexpr std::size_t kOggPageHeaderBytes = 27;
inline constexpr std::size_t kOggPageHeaderMaxBytes = kOggPageHeaderBytes + 255;

// Header type flags.
inline constexpr std::uint8_t kOggContinued = 0x01;
inline constexpr std::uint8_t kOggFirstPage = 0x02;
inline constexpr std::uint8_t kOggLastPage = 0x04;

// How much of a file the walk reads at most, the comment packet and the
// pages stepped over together.
inline constexpr std::size_t kMaxOggReadBytes = 16 * 1024 * 1024;
// How many pages of other streams the walk steps over at most before the
// comments are complete. The headers of all streams come before any audio
// or video page, and they take a few pages each.
inline constexpr int kMostOtherPages = 256;

struct OggPage {
  std::uint8_t flags = 0;
  std::uint32_t serial = 0;
  std::uint32_t sequence = 0;
  std::uint8_t segments = 0;
  std::array<std::uint8_t, 255> lacing{};
  // The header with its lacing table, and the body the table describes.
  std::size_t headerBytes = 0;
  std::size_t bodyBytes = 0;
};

// The page header at the start of bytes: "OggS", version 0, and the whole
// lacing table within bytes; none otherwise. The granule position and the
// checksum are not looked at.
std::optional<OggPage> ParseOggPage(std::span<const std::uint8_t> bytes);

// The audio codecs whose comments are read; none for any other stream
// (Theora video, a Skeleton index, ...).
enum class OggCodec : std::uint8_t { none, vorbis, opus, speex, flac };

struct OggComments {
  OggCodec codec = OggCodec::none;
  // The comment packet as far as it was gathered: Vorbis' and Opus' second
  // packet with its marker, Speex's second packet (a bare comment list), or
  // FLAC's header packet that is the comment block, with its block header.
  std::vector<std::uint8_t> packet;
  // Where the bytes of the file ran out, when they did before the stream's
  // comment packet was complete.
  std::optional<std::uint64_t> cutAt;
};

// The comment packet of the file's first audio stream: of the streams whose
// first pages open the file, the first Vorbis, Opus, Speex or FLAC one. The
// packet is gathered across the stream's pages, read in windows after a head
// of headBytes. It is cut short where the bytes end, where the stream's pages
// break (no page where one must be, a page sequence with a gap, a continued
// flag missing or out of place), where kMaxOggReadBytes have been read in
// all, and after kMostOtherPages pages of other streams; it is empty when the
// stream ends, or its headers do, without one. None when the file does not
// begin with an Ogg page.
std::optional<OggComments> OggStreamComments(ByteSource& file, std::size_t headBytes);
