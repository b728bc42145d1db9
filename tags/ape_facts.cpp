#include "tags/ape_facts.h"

#include <algorithm>
#include <array>

#include "tags/byte_order.h"
#include "text/byte_search.h"

namespace {

// The headers all lie in the first bytes; WavPack's sub-blocks and SV8's
// packets before its stream header too.
constexpr std::size_t kHeadBytes = 4096;

std::uint64_t Le(std::span<const std::uint8_t> b, std::size_t at, std::size_t n) {
  return LittleEndian(b.subspan(at, n));
}

constexpr std::array<std::uint32_t, 15> kWavPackRates{6000,  8000,  9600,  11025, 12000, 16000, 22050, 24000,
                                                      32000, 44100, 48000, 64000, 88200, 96000, 192000};
constexpr std::uint32_t kWavPackMono = 0x4;
constexpr std::uint32_t kWavPackHybrid = 0x8;
constexpr std::uint32_t kWavPackFloat = 0x80;
constexpr std::uint32_t kWavPackDsd = 0x80000000;
constexpr std::size_t kWavPackHeaderBytes = 32;
// Sub-block ids: the channel info and a rate that no index gives.
constexpr std::uint8_t kWavPackChannelInfo = 0x0D;
constexpr std::uint8_t kWavPackSampleRate = 0x27;

constexpr std::array<std::uint32_t, 4> kMusepackRates{44100, 48000, 37800, 32000};
constexpr std::uint32_t kMusepackFrameSamples = 1152;

// SV8's sizes: 7 bits a byte, the high bit set on all but the last.
std::optional<std::uint64_t> Varint(std::span<const std::uint8_t> b, std::size_t& at) {
  std::uint64_t value = 0;
  for (int i = 0; i < 9 && at < b.size(); ++i) {
    const std::uint8_t byte = b[at++];
    value = value << 7 | (byte & 0x7F);
    if (!(byte & 0x80)) return value;
  }
  return std::nullopt;
}

}  // namespace

StreamRead WavPackFacts(std::span<const std::uint8_t> head) {
  StreamRead read;
  if (head.size() < kWavPackHeaderBytes || !BytesAt(head, 0, "wvpk")) return read;
  // ckSize, version, the high byte of the block index and of the total
  // samples, the total samples, block index and samples, the flags.
  const std::uint64_t blockBytes = std::min<std::uint64_t>(Le(head, 4, 4) + 8, head.size());
  const std::uint32_t total = static_cast<std::uint32_t>(Le(head, 12, 4));
  const std::uint64_t samples = total == 0xFFFFFFFF ? 0 : std::uint64_t{head[11]} << 32 | total;
  const auto flags = static_cast<std::uint32_t>(Le(head, 24, 4));
  AudioFacts& f = read.facts;
  f.codec = "WavPack";
  read.lossless = !(flags & kWavPackHybrid);
  f.channels = (flags & kWavPackMono) ? 1 : 2;
  const std::uint32_t shift = (flags >> 13) & 31;
  f.bitDepth = (flags & kWavPackFloat) ? 32 : ((flags & 3) + 1) * 8 - std::min<std::uint32_t>(shift, ((flags & 3) + 1) * 8 - 1);
  if (flags & kWavPackDsd) f.bitDepth = 1;
  if (const std::uint32_t index = (flags >> 23) & 15; index < kWavPackRates.size()) f.sampleRate = kWavPackRates[index];
  // The metadata sub-blocks: an id byte (0x80: a 24-bit size follows, 0x40:
  // the last byte is padding), the size in 16-bit words.
  for (std::size_t at = kWavPackHeaderBytes; at + 2 <= blockBytes;) {
    const std::uint8_t id = head[at];
    std::size_t words = head[at + 1];
    std::size_t data = at + 2;
    if (id & 0x80) {
      if (at + 4 > blockBytes) break;
      words |= std::size_t{head[at + 2]} << 8 | std::size_t{head[at + 3]} << 16;
      data = at + 4;
    }
    const std::size_t bytes = words * 2;
    if (bytes > blockBytes - data) break;
    const std::size_t used = bytes - ((id & 0x40) && bytes > 0 ? 1 : 0);
    if ((id & 0x3F) == kWavPackChannelInfo && used >= 1) f.channels = head[data];
    if ((id & 0x3F) == kWavPackSampleRate && used >= 3) f.sampleRate = static_cast<std::uint32_t>(Le(head, data, 3));
    at = data + bytes;
  }
  if (samples > 0 && f.sampleRate > 0) f.milliseconds = MillisecondsOf(samples, f.sampleRate);
  return read;
}

StreamRead MusepackFacts(std::span<const std::uint8_t> head) {
  StreamRead read;
  AudioFacts& f = read.facts;
  if (BytesAt(head, 0, "MP+") && head.size() >= 24 && (head[3] & 0x0F) == 7) {
    // SV7: the frame count, the rate's index in the flags, and the samples
    // of the last frame where the encoder kept them (true gapless).
    const std::uint64_t frames = Le(head, 4, 4);
    f.codec = "Musepack";
    f.sampleRate = kMusepackRates[(Le(head, 8, 4) >> 16) & 3];
    f.channels = 2;
    const auto gapless = static_cast<std::uint32_t>(Le(head, 20, 4));
    std::uint64_t samples = frames * kMusepackFrameSamples;
    if ((gapless >> 31) && frames > 0) samples = (frames - 1) * kMusepackFrameSamples + ((gapless >> 20) & 0x7FF);
    if (samples > 0) f.milliseconds = MillisecondsOf(samples, f.sampleRate);
    return read;
  }
  if (!BytesAt(head, 0, "MPCK")) return read;
  // SV8: packets of a two-letter key and a size that counts the key and
  // itself, up to the stream header "SH": CRC, version, the samples and the
  // silence at the start, the rate's index, the channels less one.
  for (std::size_t at = 4; at + 3 <= head.size();) {
    const bool streamHeader = BytesAt(head, at, "SH");
    std::size_t body = at + 2;
    const std::optional<std::uint64_t> size = Varint(head, body);
    if (!size || *size < body - at || *size > head.size() - at) break;
    if (streamHeader) {
      const std::span<const std::uint8_t> sh = head.subspan(body, at + *size - body);
      std::size_t p = 5;
      const std::optional<std::uint64_t> samples = Varint(sh, p);
      const std::optional<std::uint64_t> silence = Varint(sh, p);
      if (!samples || !silence || p + 2 > sh.size() || sh[4] != 8) break;
      f.codec = "Musepack";
      f.sampleRate = kMusepackRates[(sh[p] >> 5) & 3];
      f.channels = (sh[p + 1] >> 4) + 1;
      if (*samples > *silence) f.milliseconds = MillisecondsOf(*samples - *silence, f.sampleRate);
      break;
    }
    at += *size;
  }
  return read;
}

StreamRead MonkeysAudioFacts(std::span<const std::uint8_t> head) {
  StreamRead read;
  if (!BytesAt(head, 0, "MAC ") || head.size() < 32) return read;
  const std::uint64_t version = Le(head, 4, 2);
  std::uint64_t blocksPerFrame = 0;
  std::uint64_t finalBlocks = 0;
  std::uint64_t frames = 0;
  std::uint32_t bits = 0;
  AudioFacts& f = read.facts;
  if (version >= 3980) {
    // The descriptor, whose size gives where the header begins: the
    // compression level, flags, blocks per frame, the final frame's blocks,
    // frames, bits, channels, rate.
    const std::uint64_t descriptor = Le(head, 8, 4);
    if (descriptor > head.size() || head.size() - descriptor < 24) return read;
    const std::span<const std::uint8_t> h = head.subspan(static_cast<std::size_t>(descriptor));
    blocksPerFrame = Le(h, 4, 4);
    finalBlocks = Le(h, 8, 4);
    frames = Le(h, 12, 4);
    bits = static_cast<std::uint32_t>(Le(h, 16, 2));
    f.channels = static_cast<std::uint32_t>(Le(h, 18, 2));
    f.sampleRate = static_cast<std::uint32_t>(Le(h, 20, 4));
  } else {
    // The old header: level, flags, channels, rate, the WAV header's and
    // the trailer's sizes, frames, the final frame's blocks.
    const std::uint64_t level = Le(head, 6, 2);
    const std::uint64_t flags = Le(head, 8, 2);
    f.channels = static_cast<std::uint32_t>(Le(head, 10, 2));
    f.sampleRate = static_cast<std::uint32_t>(Le(head, 12, 4));
    frames = Le(head, 24, 4);
    finalBlocks = Le(head, 28, 4);
    bits = (flags & 1) ? 8 : (flags & 8) ? 24 : 16;
    blocksPerFrame = version >= 3950 ? 73728 * 4 : version >= 3900 || (version >= 3800 && level == 4000) ? 73728 : 9216;
  }
  f.codec = "APE";
  f.bitDepth = bits;
  read.lossless = true;
  if (frames > 0 && f.sampleRate > 0 && finalBlocks <= blocksPerFrame)
    f.milliseconds = MillisecondsOf((frames - 1) * blocksPerFrame + finalBlocks, f.sampleRate);
  return read;
}

StreamRead ApeFileStreamFacts(ByteSource& file) {
  const std::vector<std::uint8_t> head = ReadPiece(file, 0, kHeadBytes);
  StreamRead read = WavPackFacts(head);
  if (read.facts.codec.empty()) read = MusepackFacts(head);
  if (read.facts.codec.empty()) read = MonkeysAudioFacts(head);
  if (read.facts.codec.empty()) return {};
  // The tags may begin right after the first header of a short file.
  constexpr std::uint64_t kSignatureBytes = 4;
  read.audioBytes = AudioEndBeforeTags(file, kSignatureBytes);
  return read;
}
