#pragma once
// The stream facts of MPEG audio (MP3, and MP2 and MP1 in an .mp3): the
// first frame header after the ID3v2 tag, confirmed by the frame after it,
// gives the version, layer, sample rate and channels. A Xing or Info header
// in that frame, or a VBRI header, gives the frame count and so the length;
// LAME's extension of it the VBR method, the quality, the encoder's delay
// and padding. Without such a header the length follows from the audio's
// size (up to the tags at the end) and the frames' bitrate.
#include <cstdint>
#include <optional>
#include <span>

#include "tags/byte_source.h"
#include "tags/stream_facts.h"

struct MpegFrame {
  int version = 0;  // 10 for MPEG-1, 20 for MPEG-2, 25 for MPEG-2.5
  int layer = 0;    // 1 to 3
  std::uint32_t kbps = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t channels = 0;
  std::uint32_t samples = 0;  // per frame
  std::uint32_t bytes = 0;    // the whole frame, header included
};

// The frame header at the start of bytes; none for a free-format or bad one.
std::optional<MpegFrame> ParseMpegFrame(std::span<const std::uint8_t> bytes);

// What the Xing, Info or VBRI header of a frame and LAME's extension give.
struct MpegInfoHeader {
  bool vbr = false;  // "Xing" or VBRI; "Info" is written for CBR
  std::optional<std::uint32_t> frames;
  std::optional<std::uint32_t> bytes;
  std::optional<std::uint32_t> quality;  // Xing's 0 to 100
  bool lame = false;                     // LAME's extension follows
  std::uint8_t method = 0;               // its VBR method
  std::uint8_t lameKbps = 0;             // its bitrate: ABR's target, CBR's, VBR's least
  std::uint32_t delay = 0;
  std::uint32_t padding = 0;
};

// The header in the frame that begins bytes; none without one.
std::optional<MpegInfoHeader> ParseMpegInfoHeader(std::span<const std::uint8_t> frame, const MpegFrame& header);

// The quality a LAME VBR header shows: "V0" to "V9", "V2.5" as LAME writes
// the fraction.
Text LameVbrQuality(std::uint32_t xingQuality);

StreamRead MpegStreamFacts(ByteSource& file);
