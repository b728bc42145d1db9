#pragma once
// The pages of an Ogg file and the packets they carry, as far as the tag
// readers need them: the second packet of the first logical stream, which
// holds the comments of Vorbis and Opus alike.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "tags/forward_reader.h"

inline constexpr std::size_t kOggPageHeaderBytes = 27;
inline constexpr std::size_t kOggPageHeaderMaxBytes = kOggPageHeaderBytes + 255;

// Header type flags.
inline constexpr std::uint8_t kOggContinued = 0x01;
inline constexpr std::uint8_t kOggFirstPage = 0x02;

// How much of a comment packet is gathered at most.
inline constexpr std::size_t kMaxCommentPacketBytes = 16 * 1024 * 1024;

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

// The second packet of the file's first logical stream, gathered across its
// pages. It is cut short where the file ends, where the pages break (no page
// where one must be, a page sequence with a gap, a continued flag missing or
// out of place) and at kMaxCommentPacketBytes; empty when the walk never
// reaches it. Pages of other streams are stepped over.
std::vector<std::uint8_t> OggCommentPacket(ForwardReader& file);
