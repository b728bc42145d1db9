/*
 * Works out codec, channels, sample rate, bit depth and length of WAV and AIFF audio in one
 * forward walk over the chunks. Each of the two parsers checks the form header, then gives
 * ForEachChunk a callback that fills a StreamRead captured by reference and returns false once it
 * has what it needs. The length is computed after the walk: for WAV from the size of the data and
 * the numbers of the format chunk, for AIFF from the frame count in COMM. An empty StreamRead
 * comes back when the form does not match or no usable format chunk was met.
 */
#include "tags/riff_facts.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "tags/byte_order.h"
#include "tags/forward_reader.h"
#include "text/byte_search.h"

namespace {

constexpr std::size_t kHeadBytes = 4096;
constexpr std::size_t kFormHeaderBytes = 12;
constexpr std::size_t kChunkHeaderBytes = 8;
constexpr int kMostChunks = 100'000;
// The format chunks are short; what lies past their first bytes is not read.
constexpr std::size_t kMostFormatBytes = 64;
// In the 32-bit size field of an RF64 data chunk, this value says that the real size is the 64-bit
// one in ds64.
constexpr std::uint64_t kSizeInDs64 = 0xFFFFFFFF;

// data is an offset from the start of the file, just past the 8-byte chunk header.
struct Chunk {
  std::array<char, 4> id;
  std::uint64_t data;
  std::uint64_t size;  // as it says, perhaps past the file's end
};

bool IsId(const Chunk& chunk, std::string_view id) { return std::string_view(chunk.id.data(), 4) == id; }

// Calls each(chunk) for the chunks from the form's header on, each found by
// the size of the one before (and its pad byte), until each gives false, a
// chunk runs past the file's end (the last one that is called) or
// kMostChunks.
template <typename Each>
void ForEachChunk(ForwardReader& reader, std::uint64_t fileSize, bool bigEndian, Each each) {
  std::uint64_t at = kFormHeaderBytes;
  // at < fileSize has to be tested before the subtraction: after an odd last chunk without its pad
  // byte, at is one past fileSize and fileSize - at would wrap around.
  for (int n = 0; n < kMostChunks && at < fileSize && fileSize - at >= kChunkHeaderBytes; ++n) {
    const std::span<const std::uint8_t> h = reader.At(at, kChunkHeaderBytes);
    if (h.size() < kChunkHeaderBytes) return;
    Chunk chunk{{}, at + kChunkHeaderBytes, bigEndian ? BigEndian(h.subspan(4, 4)) : LittleEndian(h.subspan(4, 4))};
    std::copy_n(h.begin(), 4, chunk.id.begin());
    // Past this test the chunk lies within the file, so the sum below cannot overflow.
    if (!each(chunk) || chunk.size > fileSize - chunk.data) return;
    // A chunk at 12 with 17 bytes has its data at 20, and the next one starts at 20 + 17 + 1 = 38.
    at = chunk.data + chunk.size + (chunk.size & 1);
  }
}

// The bytes of the chunk the file really holds.
std::uint64_t HeldBytes(const Chunk& chunk, std::uint64_t fileSize) {
  // In a file of 1000 bytes, a chunk with data at 44 that claims 5000 bytes holds 956. The inner
  // min keeps the subtraction from wrapping if data lies past the end.
  return std::min(chunk.size, fileSize - std::min(chunk.data, fileSize));
}

// PCM, IEEE float, or the extensible format with one of them as its subformat.
constexpr std::uint16_t kWavePcm = 1;
constexpr std::uint16_t kWaveFloat = 3;
constexpr std::uint16_t kWaveMpeg3 = 0x55;
constexpr std::uint16_t kWaveExtensible = 0xFFFE;

// AIFC's uncompressed kinds.
constexpr std::array<std::string_view, 10> kAifcPcm{"NONE", "sowt", "twos", "raw ", "in24",
                                                    "in32", "fl32", "fl64", "FL32", "FL64"};

}  // namespace

// The first two bytes are the sign and an exponent biased by 16383, the other eight a mantissa
// whose top bit is the whole part. 44100 is stored as 40 0E AC 44 and zeros: the exponent is 16398
// - 16383 = 15, and the mantissa shifted right by 48 leaves 0xAC44 = 44100. Any fraction is
// dropped; negative numbers and spans under 10 bytes give 0 too.
std::uint32_t ExtendedWhole(std::span<const std::uint8_t> b) {
  if (b.size() < 10 || (b[0] & 0x80)) return 0;
  const int exponent = ((b[0] & 0x7F) << 8 | b[1]) - 16383;
  if (exponent < 0 || exponent > 31) return 0;
  const std::uint64_t mantissa = BigEndian(b.subspan(2, 8));
  return static_cast<std::uint32_t>(mantissa >> (63 - exponent));
}

StreamRead WavStreamFacts(ByteSource& file) {
  const std::uint64_t size = FileSize(file);
  ForwardReader reader(file, kHeadBytes);
  const std::span<const std::uint8_t> form = reader.At(0, kFormHeaderBytes);
  const bool rf64 = BytesAt(form, 0, "RF64");
  if (!(BytesAt(form, 0, "RIFF") || rf64) || !BytesAt(form, 8, "WAVE")) return {};
  StreamRead read;
  AudioFacts& f = read.facts;
  std::optional<std::uint64_t> ds64Data;
  std::optional<std::uint64_t> dataBytes;
  std::uint32_t byteRate = 0;
  std::uint32_t blockAlign = 0;
  ForEachChunk(reader, size, false, [&](Chunk& chunk) {
    if (IsId(chunk, "ds64") && rf64) {
      if (const std::span<const std::uint8_t> d = reader.At(chunk.data, 16); d.size() == 16)
        ds64Data = LittleEndian(d.subspan(8, 8));
    } else if (IsId(chunk, "fmt ")) {
      const std::span<const std::uint8_t> d =
          reader.At(chunk.data, static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size, kMostFormatBytes)));
      // The fields read below fill 16 bytes; a shorter chunk ends the walk.
      if (d.size() < 16) return false;
      auto tag = static_cast<std::uint16_t>(LittleEndian(d.first(2)));
      f.channels = static_cast<std::uint32_t>(LittleEndian(d.subspan(2, 2)));
      f.sampleRate = static_cast<std::uint32_t>(LittleEndian(d.subspan(4, 4)));
      byteRate = static_cast<std::uint32_t>(LittleEndian(d.subspan(8, 4)));
      blockAlign = static_cast<std::uint32_t>(LittleEndian(d.subspan(12, 2)));
      f.bitDepth = static_cast<std::uint32_t>(LittleEndian(d.subspan(14, 2)));
      // The extensible format has the valid bits at 18 and the subformat at 24, whose first two
      // bytes are an ordinary format tag. 24-bit samples in 32-bit containers thus count as 24
      // bits; zero valid bits keep the container's depth.
      if (tag == kWaveExtensible && d.size() >= 26) {
        if (const auto valid = static_cast<std::uint32_t>(LittleEndian(d.subspan(18, 2))); valid > 0) f.bitDepth = valid;
        tag = static_cast<std::uint16_t>(LittleEndian(d.subspan(24, 2)));
      }
      if (tag == kWavePcm || tag == kWaveFloat) {
        f.codec = "PCM";
        read.lossless = true;
      } else if (tag == kWaveMpeg3) {
        f.codec = "MP3";
      }
    } else if (IsId(chunk, "data")) {
      // The size from ds64 has to be in place before HeldBytes limits it to the file, so ds64
      // counts only when it comes before data.
      if (ds64Data && chunk.size == kSizeInDs64) chunk.size = *ds64Data;
      dataBytes = HeldBytes(chunk, size);
      // The walk ends here, so only a format chunk that comes before data is used.
      return false;
    }
    return true;
  });
  if (f.sampleRate == 0 && f.channels == 0) return {};
  if (dataBytes) {
    read.audioBytes = *dataBytes;
    // PCM counts whole frames: 176400 bytes in blocks of 4 are 44100 frames, one second at 44100
    // Hz. Other codecs, or PCM without a block size, go by the average byte rate: 48000 bytes at
    // 16000 a second are 3000 ms.
    if (read.lossless && blockAlign > 0)
      f.milliseconds = MillisecondsOf(*dataBytes / blockAlign, f.sampleRate);
    else if (byteRate > 0)
      f.milliseconds = MillisecondsOf(*dataBytes, byteRate);
  }
  return read;
}

StreamRead AiffStreamFacts(ByteSource& file) {
  const std::uint64_t size = FileSize(file);
  ForwardReader reader(file, kHeadBytes);
  const std::span<const std::uint8_t> form = reader.At(0, kFormHeaderBytes);
  const bool aifc = BytesAt(form, 8, "AIFC");
  if (!BytesAt(form, 0, "FORM") || !(aifc || BytesAt(form, 8, "AIFF"))) return {};
  StreamRead read;
  AudioFacts& f = read.facts;
  std::uint64_t frames = 0;
  bool sawComm = false;
  bool sawSound = false;
  ForEachChunk(reader, size, true, [&](Chunk& chunk) {
    if (IsId(chunk, "COMM")) {
      // Channels, frames, bits, the rate; AIFC adds the compression's kind.
      const std::span<const std::uint8_t> d =
          reader.At(chunk.data, static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size, kMostFormatBytes)));
      // Two bytes of channels, four of frames, two of bits and ten of rate make 18.
      if (d.size() < 18) return false;
      sawComm = true;
      f.channels = static_cast<std::uint32_t>(BigEndian(d.first(2)));
      frames = BigEndian(d.subspan(2, 4));
      f.bitDepth = static_cast<std::uint32_t>(BigEndian(d.subspan(6, 2)));
      f.sampleRate = ExtendedWhole(d.subspan(8, 10));
      // Plain AIFF has no compression field and is PCM; in AIFC the four characters at 18 decide,
      // and a kind not in the list leaves the codec unset.
      const bool pcm = !aifc || (d.size() >= 22 && std::ranges::any_of(kAifcPcm, [&](std::string_view kind) {
                                   return BytesAt(d, 18, kind);
                                 }));
      if (pcm) {
        f.codec = "PCM";
        read.lossless = true;
      }
    } else if (IsId(chunk, "SSND")) {
      // Its offset and block size come before the samples.
      read.audioBytes = HeldBytes(chunk, size) - std::min<std::uint64_t>(HeldBytes(chunk, size), 8);
      sawSound = true;
    }
    // COMM and SSND may come in either order, so the walk goes on until both were seen.
    return !(sawComm && sawSound);
  });
  // SSND may be missing: the length needs COMM alone, and audioBytes then stays 0.
  if (!sawComm) return {};
  if (frames > 0) f.milliseconds = MillisecondsOf(frames, f.sampleRate);
  return read;
}
