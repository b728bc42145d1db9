/*
 * Reads the length, codec, rate, channels, bits and audio size of an MP4 file without loading its
 * audio. Mp4StreamFacts walks the top-level boxes, adds up the mdat sizes, and descends into moov,
 * where one lambda follows a track down to its stsd and another looks for the gapless item.
 * SampleEntryFacts works on the stsd bytes in memory and hands mp4a entries on to the esds and AAC
 * parsers. An empty codec is the sign of failure throughout: while it is empty further tracks are
 * tried, and if it stays empty the result is empty. The length is chosen last, once the whole file
 * has been walked.
 */
#include "tags/mp4_facts.h"

#include <array>
#include <string_view>

#include "tags/byte_order.h"
#include "tags/flac_facts.h"
#include "tags/forward_reader.h"
#include "text/byte_search.h"

namespace {

constexpr std::size_t kHeadBytes = 4096;
constexpr std::size_t kBoxHeaderBytes = 8;
constexpr std::size_t kLargeBoxHeaderBytes = 16;
// Every box takes 8 bytes at least: this bounds the walks over many tiny ones.
constexpr int kMostBoxes = 10'000;
// The boxes read whole: their facts lie within their first bytes.
constexpr std::size_t kMostLeafBytes = 4096;
constexpr std::size_t kFullBoxBytes = 4;  // version and flags

// The type views the array inside the BoxWalk that returned the box, so a nested walk leaves it
// alone, but the next step of the same walk overwrites it. A copy kept after its walk has ended,
// as mdia and minf are, may be used only for its body and end.
struct Box {
  std::string_view type;  // valid until the next read
  std::uint64_t body;
  std::uint64_t end;
};

// The boxes in [from, to), each within it; the walk ends at the first that
// is not.
class BoxWalk {
 public:
  BoxWalk(ForwardReader& reader, std::uint64_t from, std::uint64_t to) : reader_(reader), at_(from), to_(to) {}

  std::optional<Box> Next() {
    // The start can lie beyond the end, as when a meta box of under 4 bytes is entered past its
    // version and flags; without std::min the unsigned difference would wrap to a huge room.
    if (count_++ == kMostBoxes || to_ - std::min(at_, to_) < kBoxHeaderBytes) return std::nullopt;
    const std::span<const std::uint8_t> h = reader_.At(at_, kLargeBoxHeaderBytes);
    // Sixteen bytes are asked for in case a 64-bit size follows, but 8 are enough for an ordinary
    // box at the very end.
    if (h.size() < kBoxHeaderBytes) return std::nullopt;
    std::copy_n(h.begin() + 4, 4, type_.begin());
    std::uint64_t size = BigEndian(h.first(4));
    std::uint64_t body = at_ + kBoxHeaderBytes;
    if (size == 1) {
      if (h.size() < kLargeBoxHeaderBytes) return std::nullopt;
      size = BigEndian(h.subspan(8, 8));
      body = at_ + kLargeBoxHeaderBytes;
    } else if (size == 0) {
      // Size 0 means that the box runs to the end of what encloses it.
      size = to_ - at_;
    }
    // A size below its own header would keep the walk from moving on properly, and one beyond the
    // room left would leave the parent. Comparing with the room left, not adding first, also keeps
    // at_ + size from overflowing.
    if (size < body - at_ || size > to_ - at_) return std::nullopt;
    const Box box{std::string_view(type_.data(), type_.size()), body, at_ + size};
    at_ = box.end;
    return box;
  }

 private:
  ForwardReader& reader_;
  std::uint64_t at_;
  std::uint64_t to_;
  int count_ = 0;
  std::array<char, 4> type_{};
};

// The caller must have checked that at + n lies within b, since subspan does not.
std::uint64_t Be(std::span<const std::uint8_t> b, std::size_t at, std::size_t n) { return BigEndian(b.subspan(at, n)); }

// mvhd and mdhd: the time scale and duration after version, flags and
// times (4 bytes each in version 0, 8 in version 1).
struct Duration {
  std::uint64_t scale = 0;
  std::uint64_t units = 0;
};
Duration DurationOf(std::span<const std::uint8_t> b) {
  // Version 0 has 4 bytes of version and flags and two 4-byte times, so the scale is at 12; in
  // version 1 the times take 8 bytes each, which puts it at 20. Anything shorter or of another
  // version gives zeros, which the choice of length passes over.
  if (b.size() >= 20 && b[0] == 0) return {Be(b, 12, 4), Be(b, 16, 4)};
  if (b.size() >= 32 && b[0] == 1) return {Be(b, 20, 4), Be(b, 24, 8)};
  return {};
}

// A descriptor of esds: its tag, and its body's place and size, within b.
struct Descriptor {
  std::uint8_t tag;
  std::size_t body;
  std::size_t size;
};
std::optional<Descriptor> DescriptorAt(std::span<const std::uint8_t> b, std::size_t at) {
  if (at >= b.size()) return std::nullopt;
  Descriptor d{b[at], at + 1, 0};
  for (int i = 0; i < 4; ++i) {
    if (d.body >= b.size()) return std::nullopt;
    const std::uint8_t byte = b[d.body++];
    // Seven bits a byte, high ones first, the top bit telling that another byte follows: 0x81 0x02
    // gives 1 << 7 | 2 = 130. Four bytes are the most that are read.
    d.size = d.size << 7 | (byte & 0x7F);
    if (!(byte & 0x80)) break;
  }
  // A size that claims too much is cut to the bytes there are, so a descriptor's body and size can
  // be used on b without another check.
  if (d.size > b.size() - d.body) d.size = b.size() - d.body;
  return d;
}

constexpr std::array<std::uint32_t, 13> kAacRates{96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                                  22050, 16000, 12000, 11025, 8000,  7350};

// MSB-first bits of b.
class Bits {
 public:
  explicit Bits(std::span<const std::uint8_t> b) : b_(b) {}
  std::uint32_t Take(int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i, ++at_) {
      const std::size_t byte = at_ / 8;
      // Bits beyond the end read as 0 while at_ still counts them, so a caller can take all its
      // fields first and ask Past once.
      v = v << 1 | (byte < b_.size() ? (b_[byte] >> (7 - at_ % 8)) & 1 : 0);
    }
    return v;
  }
  bool Past() const { return at_ > b_.size() * 8; }

 private:
  std::span<const std::uint8_t> b_;
  std::size_t at_ = 0;
};

// AudioSpecificConfig: the object type, the rate (by index or given), the
// channel configuration; SBR and PS signalled explicitly give the output.
void AacConfig(std::span<const std::uint8_t> config, AudioFacts& f) {
  Bits bits(config);
  auto objectType = [&] {
    std::uint32_t type = bits.Take(5);
    return type == 31 ? 32 + bits.Take(6) : type;
  };
  auto rate = [&]() -> std::uint32_t {
    const std::uint32_t index = bits.Take(4);
    // Index 15 means that the rate itself follows in 24 bits; 13 and 14 have no entry and give 0.
    // The bytes 0x12 0x10 read as type 2, index 4 and channels 2, thus 44100 Hz stereo.
    return index == 15 ? bits.Take(24) : index < kAacRates.size() ? kAacRates[index] : 0;
  };
  const std::uint32_t type = objectType();
  std::uint32_t sampleRate = rate();
  const std::uint32_t channels = bits.Take(4);
  // For these two types a second rate follows the channels, that of the decoded output, and it
  // replaces the core's: index 7 and then index 4 give 44100, not 22050.
  if (type == 5 || type == 29) sampleRate = rate();
  // A config cut short changes nothing, so the values of the sample entry stand.
  if (bits.Past()) return;
  if (sampleRate > 0) f.sampleRate = sampleRate;
  // Parametric stereo (type 29) makes two channels of one coded channel. Configuration 7 stands
  // for 8 channels, and 0 or one above 7 leaves the sample entry's count.
  if (channels >= 1 && channels <= 6) f.channels = type == 29 && channels == 1 ? 2 : channels;
  if (channels == 7) f.channels = 8;
}

// esds: ES_Descriptor, its DecoderConfigDescriptor (the object type) and
// DecoderSpecificInfo (the AudioSpecificConfig).
void EsdsFacts(std::span<const std::uint8_t> b, AudioFacts& f) {
  std::optional<Descriptor> es = DescriptorAt(b, kFullBoxBytes);
  // The 3 bytes asked for are the two of the ES_ID and the flags, so the read of b below stays
  // within it. An empty b, from an entry without esds, ends here too.
  if (!es || es->tag != 3 || es->size < 3) return;
  std::size_t at = es->body + 2;
  const std::uint8_t flags = b[at++];
  // Each flag announces an optional field to step over: two bytes, a length byte with its string,
  // and two bytes. They may carry at past the end, which DescriptorAt answers with nothing.
  if (flags & 0x80) at += 2;
  if (flags & 0x40) at += 1 + (at < b.size() ? b[at] : 0);
  if (flags & 0x20) at += 2;
  const std::optional<Descriptor> config = DescriptorAt(b, at);
  // The fixed fields of this descriptor take 13 bytes; the next descriptor begins right after
  // them.
  if (!config || config->tag != 4 || config->size < 13) return;
  const std::uint8_t object = b[config->body];
  if (object == 0x40 || object == 0x66 || object == 0x67 || object == 0x68) f.codec = "AAC";
  if (object == 0x69 || object == 0x6B) f.codec = "MP3";
  const std::optional<Descriptor> specific = DescriptorAt(b, config->body + 13);
  if (f.codec == "AAC" && specific && specific->tag == 5)
    AacConfig(b.subspan(specific->body, specific->size), f);
}

}  // namespace

StreamRead SampleEntryFacts(std::span<const std::uint8_t> stsd) {
  StreamRead read;
  // stsd: version, flags and the entry count; then the first entry's box,
  // whose sound description takes 28 bytes (16 more in version 1).
  constexpr std::size_t kEntry = kFullBoxBytes + 4;
  if (stsd.size() < kEntry + kBoxHeaderBytes + 28) return read;
  const std::uint64_t entrySize = Be(stsd, kEntry, 4);
  const std::span<const std::uint8_t> entry =
      stsd.subspan(kEntry, static_cast<std::size_t>(std::min<std::uint64_t>(entrySize, stsd.size() - kEntry)));
  if (entry.size() < kBoxHeaderBytes + 28) return read;
  const std::span<const std::uint8_t> sound = entry.subspan(kBoxHeaderBytes);
  AudioFacts& f = read.facts;
  const std::uint64_t version = Be(sound, 8, 2);
  f.channels = static_cast<std::uint32_t>(Be(sound, 16, 2));
  f.bitDepth = static_cast<std::uint32_t>(Be(sound, 18, 2));
  // The rate is 16.16 fixed point: 0xAC440000 >> 16 is 44100. Rates above 65535 do not fit, one
  // reason why the codec's own configuration, where read, takes precedence.
  f.sampleRate = static_cast<std::uint32_t>(Be(sound, 24, 4) >> 16);
  const std::size_t children = kBoxHeaderBytes + 28 + (version == 1 ? 16 : version == 2 ? 36 : 0);
  // The boxes within the entry, walked in memory.
  auto child = [&](std::string_view type) -> std::span<const std::uint8_t> {
    for (std::size_t at = children; at + kBoxHeaderBytes <= entry.size();) {
      const std::uint64_t size = Be(entry, at, 4);
      // The lower bound makes the loop advance and the upper one keeps the subspan within the
      // entry.
      if (size < kBoxHeaderBytes || size > entry.size() - at) break;
      if (BytesAt(entry, at + 4, type)) return entry.subspan(at + kBoxHeaderBytes, size - kBoxHeaderBytes);
      at += size;
    }
    return {};
  };
  if (BytesAt(entry, 4, "mp4a")) {
    EsdsFacts(child("esds"), f);
  } else if (BytesAt(entry, 4, "alac")) {
    f.codec = "ALAC";
    read.lossless = true;
    // ALACSpecificConfig after version and flags: frame length, version,
    // bit depth, three tuning bytes, channels, ..., the sample rate last.
    if (const std::span<const std::uint8_t> alac = child("alac"); alac.size() >= kFullBoxBytes + 24) {
      // Offsets count from the end of version and flags: the frame length takes 0 to 3, the
      // version 4, the bit depth 5, the tuning bytes 6 to 8, the channels 9.
      f.bitDepth = alac[kFullBoxBytes + 5];
      f.channels = alac[kFullBoxBytes + 9];
      f.sampleRate = static_cast<std::uint32_t>(Be(alac, kFullBoxBytes + 20, 4));
    }
  } else if (BytesAt(entry, 4, "fLaC")) {
    // dfLa: version and flags, then the metadata blocks, STREAMINFO first.
    const std::span<const std::uint8_t> dfla = child("dfLa");
    if (dfla.size() >= kFullBoxBytes + 4 + kStreamInfoBytes) {
      // The 4 bytes skipped after version and flags are the metadata block's header. This
      // assignment replaces the whole of read, so the codec and lossless are set after it.
      read = StreamInfoFacts(dfla.subspan(kFullBoxBytes + 4, kStreamInfoBytes));
      // The length is left to Mp4StreamFacts, which takes it from the gapless data or the boxes'
      // durations.
      read.facts.milliseconds.reset();
    }
    read.facts.codec = "FLAC";
    read.lossless = true;
  } else if (BytesAt(entry, 4, "Opus")) {
    f.codec = "Opus";
    // dOps: version, channels, pre-skip, the input's rate.
    if (const std::span<const std::uint8_t> dops = child("dOps"); dops.size() >= 8) {
      f.channels = dops[1];
      f.sampleRate = static_cast<std::uint32_t>(Be(dops, 4, 4));
    }
  }
  // The channels, bits and rate read above are dropped with an unknown codec, so that no
  // half-filled result gets out.
  if (f.codec.empty()) return {};
  return read;
}

std::optional<std::uint64_t> GaplessSamples(std::span<const std::uint8_t> value) {
  // Hexadecimal numbers after blanks; the fourth is the count of samples.
  std::uint64_t number = 0;
  // Raised at the first digit of a number, so it is 0 within the first and 3 within the fourth.
  int index = -1;
  bool inNumber = false;
  for (const std::uint8_t c : value) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!hex) {
      // Tested before the check for a blank, so the fourth number may be ended by any byte that is
      // not a digit, such as a zero byte. A count of 0 is no count.
      if (inNumber && index == 3) return number > 0 ? std::optional(number) : std::nullopt;
      if (c != ' ') return std::nullopt;
      inNumber = false;
      continue;
    }
    if (!inNumber) {
      inNumber = true;
      ++index;
      number = 0;
    }
    // With any of the top four bits set, one more digit would push them out; 16 digits always fit.
    if (number >> 60) return std::nullopt;
    number = number << 4 | static_cast<std::uint64_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  if (inNumber && index == 3 && number > 0) return number;
  return std::nullopt;
}

StreamRead Mp4StreamFacts(ByteSource& file) {
  const std::uint64_t size = FileSize(file);
  ForwardReader reader(file, kHeadBytes);
  auto leaf = [&](const Box& box) { return reader.At(box.body, std::min<std::uint64_t>(box.end - box.body, kMostLeafBytes)); };
  StreamRead read;
  Duration movie;
  Duration track;
  std::optional<std::uint64_t> gapless;
  std::uint64_t mdatBytes = 0;
  bool sawFtyp = false;

  // Walks the track: its handler says whether it is sound; its boxes give
  // the facts of the first sound track only.
  auto trak = [&](const Box& trakBox) {
    std::optional<Box> mdia;
    for (BoxWalk w(reader, trakBox.body, trakBox.end); const std::optional<Box> b = w.Next();)
      if (b->type == "mdia") mdia = *b;
    if (!mdia) return;
    Duration duration;
    bool sound = false;
    std::optional<Box> minf;
    for (BoxWalk w(reader, mdia->body, mdia->end); const std::optional<Box> b = w.Next();) {
      if (b->type == "mdhd") {
        duration = DurationOf(leaf(*b));
      } else if (b->type == "hdlr") {
        // The handler type follows version and flags and 4 more bytes.
        sound = BytesAt(leaf(*b), 8, "soun");
      } else if (b->type == "minf") {
        // Only noted here, since hdlr may come after it and decides whether it is walked at all.
        minf = *b;
      }
    }
    if (!sound || !minf) return;
    for (BoxWalk w(reader, minf->body, minf->end); const std::optional<Box> b = w.Next();) {
      if (b->type != "stbl") continue;
      for (BoxWalk s(reader, b->body, b->end); const std::optional<Box> e = s.Next();)
        if (e->type == "stsd") {
          read = SampleEntryFacts(leaf(*e));
          break;
        }
      break;
    }
    // An entry of an unknown codec leaves track at zero, so its duration cannot be paired with a
    // later track's facts.
    if (!read.facts.codec.empty()) track = duration;
  };

  // udta/meta/ilst/----: the item whose name is iTunSMPB.
  auto udta = [&](const Box& udtaBox) {
    for (BoxWalk w(reader, udtaBox.body, udtaBox.end); const std::optional<Box> meta = w.Next();) {
      if (meta->type != "meta") continue;
      // meta is a full box, but QuickTime writes it without version and flags.
      const std::span<const std::uint8_t> start = reader.At(meta->body, 8);
      // Without version and flags the first child's header starts at once, which puts its type,
      // hdlr, at offset 4.
      const std::uint64_t children = meta->body + (BytesAt(start, 4, "hdlr") ? 0 : kFullBoxBytes);
      for (BoxWalk m(reader, children, meta->end); const std::optional<Box> ilst = m.Next();) {
        if (ilst->type != "ilst") continue;
        for (BoxWalk i(reader, ilst->body, ilst->end); const std::optional<Box> item = i.Next();) {
          if (item->type != "----" || item->end - item->body > kMostLeafBytes) continue;
          std::vector<std::uint8_t> bytes;
          const std::span<const std::uint8_t> whole = reader.At(item->body, item->end - item->body);
          bytes.assign(whole.begin(), whole.end());
          bool named = false;
          for (std::size_t at = 0; at + kBoxHeaderBytes <= bytes.size();) {
            const std::uint64_t n = Be(bytes, at, 4);
            if (n < kBoxHeaderBytes || n > bytes.size() - at) break;
            const std::span<const std::uint8_t> body = std::span<const std::uint8_t>(bytes).subspan(at + 8, n - 8);
            // The name must come before the data in the item, as a data box met first is passed
            // over.
            if (BytesAt(bytes, at + 4, "name")) named = BytesAt(body, kFullBoxBytes, "iTunSMPB");
            // The 8 bytes skipped are the data box's type indicator and locale; the text of the
            // value follows.
            if (BytesAt(bytes, at + 4, "data") && named && body.size() > 8) gapless = GaplessSamples(body.subspan(8));
            at += n;
          }
        }
      }
    }
  };

  for (BoxWalk top(reader, 0, size); const std::optional<Box> box = top.Next();) {
    // The first box must be ftyp; anything else is taken as not being an MP4 file.
    if (!sawFtyp && box->type != "ftyp") return {};
    sawFtyp = true;
    if (box->type == "mdat") {
      // Taken from the header alone, so the audio is not read however large it is; several mdat
      // boxes add up.
      mdatBytes += box->end - box->body;
    } else if (box->type == "moov") {
      for (BoxWalk w(reader, box->body, box->end); const std::optional<Box> b = w.Next();) {
        if (b->type == "mvhd") {
          movie = DurationOf(leaf(*b));
        } else if (b->type == "trak" && read.facts.codec.empty()) {
          trak(*b);
        } else if (b->type == "udta") {
          udta(*b);
        }
      }
    }
  }
  if (read.facts.codec.empty()) return {};
  AudioFacts& f = read.facts;
  // The gapless count is in samples and so is divided by the sample rate, while the durations
  // below count units of their own scale: 6000 units at scale 600 are 10 seconds. A zero scale or
  // duration falls through to the next source, and the length stays unset if none is left.
  if (gapless && f.sampleRate > 0)
    f.milliseconds = MillisecondsOf(*gapless, f.sampleRate);
  else if (track.scale > 0 && track.units > 0)
    f.milliseconds = MillisecondsOf(track.units, track.scale);
  else if (movie.scale > 0 && movie.units > 0)
    f.milliseconds = MillisecondsOf(movie.units, movie.scale);
  read.audioBytes = mdatBytes;
  return read;
}
