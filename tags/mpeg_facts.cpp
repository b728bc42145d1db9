#include "tags/mpeg_facts.h"

#include <algorithm>
#include <array>
#include <vector>

#include "tags/byte_order.h"
#include "text/byte_search.h"

namespace {

// The first read after the ID3v2 tag: the first frames, and the Xing header
// in the first of them. A file with junk before its first frame gets one
// more read of kMostSearchBytes.
constexpr std::size_t kFirstBytes = 4096;
constexpr std::size_t kMostSearchBytes = 64 * 1024;
constexpr std::size_t kFrameHeaderBytes = 4;

// kbit/s by [MPEG-1 or not][layer - 1][index].
constexpr std::array<std::array<std::array<std::uint16_t, 15>, 3>, 2> kKbps{{
    {{{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}}},
    {{{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}},
}};
constexpr std::array<std::uint32_t, 3> kMpeg1Rates{44100, 48000, 32000};

// LAME's VBR methods: CBR, ABR and their two-pass forms; the rest are VBR.
bool IsCbrMethod(std::uint8_t method) { return method == 1 || method == 8; }
bool IsAbrMethod(std::uint8_t method) { return method == 2 || method == 9; }
bool IsVbrMethod(std::uint8_t method) { return method >= 3 && method <= 6; }

// Where a frame's Xing header lies: after the header and the side information.
std::size_t XingOffset(const MpegFrame& frame) {
  if (frame.version == 10) return kFrameHeaderBytes + (frame.channels == 1 ? 17 : 32);
  return kFrameHeaderBytes + (frame.channels == 1 ? 9 : 17);
}
// The VBRI header lies 32 bytes after the frame header, whatever the mode.
constexpr std::size_t kVbriOffset = kFrameHeaderBytes + 32;

bool SameStream(const MpegFrame& a, const MpegFrame& b) {
  return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

struct FoundFrame {
  std::size_t at;  // in the window
  MpegFrame frame;
};

// The first frame in window whose next frame, where the window holds it,
// is one of the same stream: a lone sync pattern in junk is no frame.
std::optional<FoundFrame> FirstFrame(std::span<const std::uint8_t> window) {
  for (std::size_t i = 0; i + kFrameHeaderBytes <= window.size(); ++i) {
    if (window[i] != 0xFF) continue;
    const std::optional<MpegFrame> frame = ParseMpegFrame(window.subspan(i));
    if (!frame) continue;
    const std::size_t next = i + frame->bytes;
    if (next + kFrameHeaderBytes <= window.size()) {
      const std::optional<MpegFrame> after = ParseMpegFrame(window.subspan(next));
      if (!after || !SameStream(*frame, *after)) continue;
    }
    return FoundFrame{i, *frame};
  }
  return std::nullopt;
}

// The frames that follow one another from at, as far as the window holds
// them whole: whether they all have one bitrate, and the sum of their kbps.
struct FrameRun {
  std::uint32_t frames = 0;
  std::uint64_t kbpsSum = 0;
  bool oneBitrate = true;
};
FrameRun FramesFrom(std::span<const std::uint8_t> window, std::size_t at, const MpegFrame& first) {
  FrameRun run;
  while (at + kFrameHeaderBytes <= window.size()) {
    const std::optional<MpegFrame> frame = ParseMpegFrame(window.subspan(at));
    if (!frame || !SameStream(*frame, first)) break;
    ++run.frames;
    run.kbpsSum += frame->kbps;
    if (frame->kbps != first.kbps) run.oneBitrate = false;
    at += frame->bytes;
  }
  return run;
}

Text Kbps(std::uint64_t bitrate) { return std::to_string((bitrate + 500) / 1000); }

}  // namespace

std::optional<MpegFrame> ParseMpegFrame(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kFrameHeaderBytes || bytes[0] != 0xFF || (bytes[1] & 0xE0) != 0xE0) return std::nullopt;
  const int versionBits = (bytes[1] >> 3) & 3;
  const int layerBits = (bytes[1] >> 1) & 3;
  const int kbpsIndex = bytes[2] >> 4;
  const int rateIndex = (bytes[2] >> 2) & 3;
  if (versionBits == 1 || layerBits == 0 || kbpsIndex == 0 || kbpsIndex == 15 || rateIndex == 3) return std::nullopt;
  MpegFrame frame;
  frame.version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
  frame.layer = 4 - layerBits;
  frame.kbps = kKbps[frame.version == 10 ? 0 : 1][static_cast<std::size_t>(frame.layer - 1)]
                    [static_cast<std::size_t>(kbpsIndex)];
  frame.sampleRate = kMpeg1Rates[static_cast<std::size_t>(rateIndex)] / (frame.version == 10 ? 1 : frame.version == 20 ? 2 : 4);
  frame.channels = (bytes[3] >> 6) == 3 ? 1 : 2;
  frame.samples = frame.layer == 1 ? 384 : frame.layer == 2 || frame.version == 10 ? 1152 : 576;
  const std::uint32_t padding = (bytes[2] >> 1) & 1;
  if (frame.layer == 1)
    frame.bytes = (12 * frame.kbps * 1000 / frame.sampleRate + padding) * 4;
  else
    frame.bytes = frame.samples / 8 * frame.kbps * 1000 / frame.sampleRate + padding;
  return frame;
}

std::optional<MpegInfoHeader> ParseMpegInfoHeader(std::span<const std::uint8_t> frame, const MpegFrame& header) {
  frame = frame.first(std::min<std::size_t>(frame.size(), header.bytes));
  MpegInfoHeader info;
  if (const std::size_t at = XingOffset(header); BytesAt(frame, at, "Xing") || BytesAt(frame, at, "Info")) {
    info.vbr = BytesAt(frame, at, "Xing");
    std::size_t o = at + 4;
    if (o + 4 > frame.size()) return info;
    const std::uint64_t flags = BigEndian(frame.subspan(o, 4));
    o += 4;
    auto field = [&](std::uint64_t flag, std::size_t bytes) -> std::optional<std::uint32_t> {
      if (!(flags & flag)) return std::nullopt;
      if (o + bytes > frame.size()) {
        o = frame.size();
        return std::nullopt;
      }
      const auto value = static_cast<std::uint32_t>(BigEndian(frame.subspan(o, std::min<std::size_t>(bytes, 4))));
      o += bytes;
      return value;
    };
    info.frames = field(1, 4);
    info.bytes = field(2, 4);
    (void)field(4, 100);  // the seek table
    info.quality = field(8, 4);
    // LAME's extension: its version, then the revision and VBR method, the
    // lowpass, the replay gain, the flags, the bitrate, delay and padding.
    constexpr std::size_t kLameBytes = 24;
    if (o + kLameBytes <= frame.size() && BytesAt(frame, o, "LAME")) {
      const std::span<const std::uint8_t> lame = frame.subspan(o, kLameBytes);
      info.lame = true;
      info.method = lame[9] & 0x0F;
      info.lameKbps = lame[20];
      const auto delayPadding = static_cast<std::uint32_t>(BigEndian(lame.subspan(21, 3)));
      info.delay = delayPadding >> 12;
      info.padding = delayPadding & 0xFFF;
    }
    return info;
  }
  // Fraunhofer's VBRI: version, delay, quality, bytes, frames.
  if (BytesAt(frame, kVbriOffset, "VBRI") && kVbriOffset + 18 <= frame.size()) {
    info.vbr = true;
    info.bytes = static_cast<std::uint32_t>(BigEndian(frame.subspan(kVbriOffset + 10, 4)));
    info.frames = static_cast<std::uint32_t>(BigEndian(frame.subspan(kVbriOffset + 14, 4)));
    return info;
  }
  return std::nullopt;
}

Text LameVbrQuality(std::uint32_t xingQuality) {
  // LAME writes 100 - 10 * V - q, q its algorithm quality from 0 to 9.
  if (xingQuality > 100) return Text();
  Text quality = "V";
  quality += std::to_string((100 - xingQuality) / 10);
  return quality;
}

StreamRead MpegStreamFacts(ByteSource& file) {
  StreamRead read;
  const std::uint64_t size = FileSize(file);
  const std::vector<std::uint8_t> head = ReadPiece(file, 0, 10);
  const std::uint64_t tagEnd = LeadingId3v2Bytes(head);
  if (tagEnd >= size) return read;
  std::vector<std::uint8_t> window = ReadPiece(file, tagEnd, kFirstBytes);
  std::optional<FoundFrame> found = FirstFrame(window);
  if (!found && window.size() == kFirstBytes) {
    window = ReadPiece(file, tagEnd, kMostSearchBytes);
    found = FirstFrame(window);
  }
  if (!found) return read;
  const MpegFrame& frame = found->frame;
  AudioFacts& f = read.facts;
  f.codec = frame.layer == 3 ? "MP3" : frame.layer == 2 ? "MP2" : "MP1";
  f.sampleRate = frame.sampleRate;
  f.channels = frame.channels;

  const std::uint64_t audioStart = tagEnd + found->at;
  const std::uint64_t audioEnd = AudioEndBeforeTags(file, audioStart);
  read.audioBytes = audioEnd - audioStart;
  const std::span<const std::uint8_t> first = std::span<const std::uint8_t>(window).subspan(found->at);
  const std::optional<MpegInfoHeader> info = ParseMpegInfoHeader(first, frame);

  if (info && info->frames && *info->frames > 0) {
    std::uint64_t samples = std::uint64_t{*info->frames} * frame.samples;
    if (info->lame && info->delay + info->padding < samples) samples -= info->delay + info->padding;
    f.milliseconds = MillisecondsOf(samples, frame.sampleRate);
    const bool cbr = info->lame ? IsCbrMethod(info->method) : !info->vbr;
    if (cbr) {
      // The Info frame carries the bitrate of all the others.
      f.bitrate = frame.kbps * 1000;
      f.quality = "CBR " + std::to_string(frame.kbps);
    } else {
      f.bitrate = BitrateOf(read.audioBytes, *f.milliseconds);
      if (info->lame && IsAbrMethod(info->method) && info->lameKbps > 0 && info->lameKbps < 255)
        f.quality = "ABR " + std::to_string(info->lameKbps);
      else if (info->lame && IsVbrMethod(info->method) && info->quality)
        f.quality = LameVbrQuality(*info->quality);
      if (f.quality.empty() && f.bitrate > 0) f.quality = "VBR " + Kbps(f.bitrate);
    }
    return read;
  }
  // No header: the frames the first read holds tell whether one bitrate
  // runs through them; their average gives the length.
  const std::size_t firstAudio = found->at + (info ? frame.bytes : 0);
  FrameRun run = FramesFrom(window, firstAudio, frame);
  if (run.frames == 0) run = {1, frame.kbps, true};
  const std::uint64_t averageKbps = (run.kbpsSum + run.frames / 2) / run.frames;
  f.bitrate = run.oneBitrate ? std::uint64_t{frame.kbps} * 1000 : averageKbps * 1000;
  f.milliseconds = read.audioBytes * 8 / averageKbps;
  f.quality = (run.oneBitrate ? "CBR " : "VBR ") + Kbps(f.bitrate);
  return read;
}
