/*
 * Walks the objects of an ASF header by their sizes to gather the playing length and the format of
 * the first audio stream, then takes the size of the audio from the object that starts where the
 * header ends. The reads go through one ForwardReader, at offsets that do not go back. Without an
 * audio stream whose format could be read the result is empty, even when a playing length was
 * found.
 */
#include "tags/asf_facts.h"

#include <algorithm>
#include <array>

#include "tags/asf_objects.h"
#include "tags/byte_order.h"
#include "tags/forward_reader.h"

namespace {

constexpr std::size_t kHeadBytes = 4096;
// The Data Object's header: its GUID and size, the file's id, the count of
// packets and two reserved bytes.
constexpr std::size_t kDataObjectBytes = 50;
constexpr int kMostObjects = 10'000;
// Enough for the fields read below, which end at byte 64 and byte 70 of their objects' data; a
// larger object is still stepped over by its full size.
constexpr std::size_t kMostPropertiesBytes = 256;

std::uint64_t Le(std::span<const std::uint8_t> b, std::size_t at, std::size_t n) {
  return LittleEndian(b.subspan(at, n));
}

// WAVEFORMATEX's tags of the WMA codecs, and of WMA Lossless.
constexpr std::array<std::uint16_t, 5> kWmaTags{0x0160, 0x0161, 0x0162, 0x0163, 0x000A};
constexpr std::uint16_t kWmaLossless = 0x0163;

}  // namespace

StreamRead AsfStreamFacts(ByteSource& file) {
  const std::uint64_t size = FileSize(file);
  ForwardReader reader(file, kHeadBytes);
  const std::span<const std::uint8_t> head = reader.At(0, kHeaderObjectBytes);
  if (head.size() < kHeaderObjectBytes || !IsGuid(head, kHeaderObject)) return {};
  // Cut to the file's size, so that size - headerEnd below cannot wrap.
  const std::uint64_t headerEnd = std::min(Le(head, 16, 8), size);
  StreamRead read;
  AudioFacts& f = read.facts;
  bool sawStream = false;
  std::uint64_t at = kHeaderObjectBytes;
  for (int n = 0; n < kMostObjects && at < headerEnd && headerEnd - at >= kObjectHeaderBytes; ++n) {
    const std::span<const std::uint8_t> o = reader.At(at, kObjectHeaderBytes);
    if (o.size() < kObjectHeaderBytes) break;
    const std::uint64_t objectSize = Le(o, 16, 8);
    // A smaller size would not carry the walk past this object's header, a larger one would carry
    // at beyond headerEnd.
    if (objectSize < kObjectHeaderBytes || objectSize > headerEnd - at) break;
    const bool fileProperties = IsGuid(o, kFileProperties);
    const bool stream = IsGuid(o, kStreamProperties);
    const std::span<const std::uint8_t> d =
        fileProperties || stream
            ? reader.At(at + kObjectHeaderBytes,
                        static_cast<std::size_t>(std::min<std::uint64_t>(objectSize - kObjectHeaderBytes, kMostPropertiesBytes)))
            : std::span<const std::uint8_t>();
    if (fileProperties && d.size() >= 64) {
      // Play duration in 100 ns, preroll in ms.
      const std::uint64_t play = Le(d, 40, 8) / 10'000;
      const std::uint64_t preroll = Le(d, 56, 8);
      // Both are unsigned, so a longer preroll would wrap; the length then stays unset. A duration
      // of 2,050,000,000 is 205,000 ms, and a preroll of 5,000 leaves 200,000.
      if (play > preroll) f.milliseconds = play - preroll;
    } else if (stream && !sawStream && d.size() >= 54 + 16 && IsGuid(d, kAudioMedia)) {
      const std::span<const std::uint8_t> format = d.subspan(54);
      sawStream = true;
      const auto tag = static_cast<std::uint16_t>(Le(format, 0, 2));
      f.channels = static_cast<std::uint32_t>(Le(format, 2, 2));
      f.sampleRate = static_cast<std::uint32_t>(Le(format, 4, 4));
      f.bitDepth = static_cast<std::uint32_t>(Le(format, 14, 2));
      // Another tag leaves codec empty, yet its stream still counts as the first.
      if (std::ranges::find(kWmaTags, tag) != kWmaTags.end()) f.codec = "WMA";
      if (tag == 0x0001) f.codec = "PCM";
      read.lossless = tag == kWmaLossless || tag == 0x0001;
    }
    at += objectSize;
  }
  if (!sawStream) return {};
  // The Data Object follows the header.
  if (const std::span<const std::uint8_t> data = reader.At(headerEnd, kObjectHeaderBytes);
      data.size() == kObjectHeaderBytes && IsGuid(data, kDataObject)) {
    const std::uint64_t dataSize = std::min(Le(data, 16, 8), size - headerEnd);
    if (dataSize > kDataObjectBytes) read.audioBytes = dataSize - kDataObjectBytes;
  }
  return read;
}
