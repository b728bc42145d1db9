#include "tags/ogg_facts.h"

#include <algorithm>
#include <vector>

#include "tags/byte_order.h"
#include "tags/flac_facts.h"
#include "tags/forward_reader.h"
#include "tags/ogg_pages.h"
#include "text/byte_search.h"

namespace {

constexpr std::size_t kHeadBytes = 4096;
// The identification headers are short: Speex's, the longest, takes 80 bytes.
constexpr std::size_t kIdentificationBytes = 80;
// The headers of every stream come before any audio page, the comments
// perhaps across many pages: the walk to the audio's first byte is bounded.
constexpr int kMostHeaderPages = 4096;
// The last page is looked for in the file's last bytes, and once more in
// more of them where another stream's pages end the file.
constexpr std::size_t kTailBytes = 16 * 1024;
constexpr std::size_t kLongTailBytes = 1024 * 1024;
constexpr std::uint64_t kNoGranule = ~std::uint64_t{0};
constexpr std::uint32_t kOpusGranuleRate = 48000;

std::uint64_t GranuleOf(std::span<const std::uint8_t> page) { return LittleEndian(page.subspan(6, 8)); }
std::uint32_t SerialOf(std::span<const std::uint8_t> page) {
  return static_cast<std::uint32_t>(LittleEndian(page.subspan(14, 4)));
}

std::uint32_t Le32(std::span<const std::uint8_t> p, std::size_t at) {
  return static_cast<std::uint32_t>(LittleEndian(p.subspan(at, 4)));
}

}  // namespace

std::optional<OggIdentification> ParseOggIdentification(std::span<const std::uint8_t> packet) {
  OggIdentification id;
  AudioFacts& f = id.read.facts;
  if (BytesAt(packet, 0, "\x01vorbis") && packet.size() >= 30) {
    f.codec = "Vorbis";
    f.channels = packet[11];
    f.sampleRate = Le32(packet, 12);
    id.headerPackets = 3;
    id.granuleRate = f.sampleRate;
  } else if (BytesAt(packet, 0, "OpusHead") && packet.size() >= 19) {
    f.codec = "Opus";
    f.channels = packet[9];
    id.preSkip = LittleEndian(packet.subspan(10, 2));
    f.sampleRate = Le32(packet, 12);  // the input's rate; Opus itself runs at 48 kHz
    id.headerPackets = 2;
    id.granuleRate = kOpusGranuleRate;
  } else if (BytesAt(packet, 0, "Speex   ") && packet.size() >= 80) {
    f.codec = "Speex";
    f.sampleRate = Le32(packet, 36);
    f.channels = Le32(packet, 48);
    // Extra headers beyond the comments; a count no encoder writes is none.
    const std::uint32_t extra = Le32(packet, 68);
    id.headerPackets = 2 + (extra < 16 ? extra : 0);
    id.granuleRate = f.sampleRate;
  } else if (BytesAt(packet, 0, "\x7F" "FLAC") && BytesAt(packet, 9, "fLaC") && packet.size() >= 17 + kStreamInfoBytes) {
    id.read = StreamInfoFacts(packet.subspan(17, kStreamInfoBytes));
    // The count of header packets after this one; 0: not known, taken as one.
    const auto more = static_cast<std::uint32_t>(BigEndian(packet.subspan(7, 2)));
    id.headerPackets = 1 + std::max<std::uint32_t>(more, 1);
    id.granuleRate = id.read.facts.sampleRate;
    // Its length comes from the last granule, as for the others.
    id.read.facts.milliseconds.reset();
  } else {
    return std::nullopt;
  }
  if (id.read.facts.codec.empty()) return std::nullopt;
  return id;
}

std::optional<std::uint64_t> LastGranule(std::span<const std::uint8_t> tail, std::uint32_t serial) {
  for (std::size_t i = tail.size(); i-- > 0;) {
    if (tail[i] != 'O' || !BytesAt(tail, i, "OggS")) continue;
    const std::span<const std::uint8_t> page = tail.subspan(i);
    if (!ParseOggPage(page) || SerialOf(page) != serial) continue;
    if (const std::uint64_t granule = GranuleOf(page); granule != kNoGranule) return granule;
  }
  return std::nullopt;
}

StreamRead OggStreamFacts(ByteSource& file) {
  const std::uint64_t size = FileSize(file);
  ForwardReader reader(file, kHeadBytes);
  std::optional<OggIdentification> id;
  std::uint32_t serial = 0;
  std::uint32_t packets = 0;  // of the stream's headers, ended so far
  std::uint64_t at = 0;
  for (int pages = 0; pages < kMostHeaderPages; ++pages) {
    const std::optional<OggPage> page = ParseOggPage(reader.At(at, kOggPageHeaderMaxBytes));
    if (!page) break;
    const std::uint64_t body = at + page->headerBytes;
    const std::uint32_t pageSerial = SerialOf(reader.At(at, kOggPageHeaderBytes));
    if (!id && (page->flags & kOggFirstPage)) {
      if ((id = ParseOggIdentification(reader.At(body, std::min(page->bodyBytes, kIdentificationBytes)))))
        serial = pageSerial;
    } else if (!id) {
      break;  // past the first pages with no audio stream among them
    }
    if (id && pageSerial == serial)
      for (std::size_t s = 0; s < page->segments; ++s) packets += page->lacing[s] < 255 ? 1 : 0;
    at = body + page->bodyBytes;
    // Comments with pictures may take many pages: past as many bytes as the
    // tag reader reads at most, the audio is taken to begin here.
    if (at > size || at > kMaxOggReadBytes) break;
    if (id && packets >= id->headerPackets) break;
  }
  if (!id) return {};
  StreamRead read = id->read;
  read.audioBytes = size - std::min(at, size);
  if (size == 0) return read;
  std::optional<std::uint64_t> granule;
  for (const std::size_t tailBytes : {kTailBytes, kLongTailBytes}) {
    const std::uint64_t from = size - std::min<std::uint64_t>(size, tailBytes);
    granule = LastGranule(ReadPiece(file, from, static_cast<std::size_t>(size - from)), serial);
    if (granule || from == 0) break;
  }
  if (granule && *granule > id->preSkip && id->granuleRate > 0)
    read.facts.milliseconds = MillisecondsOf(*granule - id->preSkip, id->granuleRate);
  return read;
}
