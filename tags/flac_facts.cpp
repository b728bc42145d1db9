/*
 * Unpacks the first metadata block into the stream's facts, then steps over the others to measure
 * the audio behind them. An empty codec signals failure between the two functions; a walk that
 * breaks off later keeps the facts without setting audioBytes.
 */
#include "tags/flac_facts.h"

#include "tags/byte_order.h"
#include "tags/forward_reader.h"
#include "text/byte_search.h"

namespace {

constexpr std::size_t kHeadBytes = 4096;
constexpr std::size_t kBlockHeaderBytes = 4;
constexpr int kMostBlocks = 1024;

}  // namespace

StreamRead StreamInfoFacts(std::span<const std::uint8_t> body) {
  StreamRead read;
  if (body.size() < kStreamInfoBytes) return read;
  // After the block and frame sizes (10 bytes): 20 bits of sample rate, 3 of
  // channels less one, 5 of bits per sample less one, 36 of samples.
  const std::uint64_t packed = BigEndian(body.subspan(10, 8));
  const auto rate = static_cast<std::uint32_t>(packed >> 44);
  if (rate == 0) return read;
  AudioFacts& f = read.facts;
  f.codec = "FLAC";
  f.sampleRate = rate;
  // Three bits give 1 to 8 channels: a stored 1 is stereo, as a stored 15 below is 16 bits.
  f.channels = static_cast<std::uint32_t>((packed >> 41) & 7) + 1;
  f.bitDepth = static_cast<std::uint32_t>((packed >> 36) & 31) + 1;
  // FLAC stores 0 where the total is unknown; no duration is set then.
  if (const std::uint64_t samples = packed & 0xFFFFFFFFFull; samples > 0) f.milliseconds = MillisecondsOf(samples, rate);
  read.lossless = true;
  return read;
}

StreamRead FlacStreamFacts(ByteSource& file) {
  const std::uint64_t size = FileSize(file);
  ForwardReader reader(file, kHeadBytes);
  std::uint64_t at = LeadingId3v2Bytes(reader.At(0, 10));
  if (!BytesAt(reader.At(at, 4), 0, "fLaC")) return {};
  at += 4;
  StreamRead read;
  for (int block = 0; block < kMostBlocks; ++block) {
    const std::span<const std::uint8_t> header = reader.At(at, kBlockHeaderBytes);
    if (header.size() < kBlockHeaderBytes) break;
    // Length, last and type are copied out before the next At call, which may invalidate header.
    const std::uint64_t length = BigEndian(header.subspan(1, 3));
    const bool last = (header[0] & 0x80) != 0;
    const int type = header[0] & 0x7F;
    if (block == 0) {
      if (type != 0) return {};
      read = StreamInfoFacts(reader.At(at + kBlockHeaderBytes, kStreamInfoBytes));
      if (read.facts.codec.empty()) return {};
    }
    at += kBlockHeaderBytes + length;
    // Keeps the subtraction below from wrapping; at equal to size passes and gives 0 audio bytes.
    if (at > size) break;
    if (last) {
      read.audioBytes = size - at;
      break;
    }
  }
  return read;
}
