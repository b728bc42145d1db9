/*
 * Picks a parser for an audio file by its first bytes, or by its extension where those tell
 * nothing, and completes what the parser found with the facts that follow from it. The parser
 * returns a StreamRead with raw facts and the audio's byte count; FinishedFacts then derives
 * bitrate and quality text. The other functions are helpers for the parsers: bounded reads,
 * rounded unit conversions and finding where tags end and audio begins or stops.
 */
#include "tags/stream_facts.h"

#include <algorithm>

#include "tags/ape_facts.h"
#include "tags/asf_facts.h"
#include "tags/end_tags.h"
#include "tags/flac_facts.h"
#include "tags/id3_tags.h"
#include "tags/mp4_facts.h"
#include "tags/mpeg_facts.h"
#include "tags/ogg_facts.h"
#include "tags/riff_facts.h"
#include "text/byte_search.h"

namespace {

// How much of the start tells the kind: the signatures of tag_reader.
constexpr std::size_t kKindBytes = 16;

// value * mul / div, rounded, without overflow for the sizes of files and
// rates that occur (value up to 2^50, mul and div up to 2^32).
std::uint64_t ScaledRounded(std::uint64_t value, std::uint64_t mul, std::uint64_t div) {
  // Dividing first keeps the products small. For 1000000 frames at 44100 Hz in milliseconds, whole
  // is 22 and rest 29800: 22000 + (29800000 + 22050) / 44100 = 22676.
  if (div == 0) return 0;
  const std::uint64_t whole = value / div;
  const std::uint64_t rest = value % div;
  return whole * mul + (rest * mul + div / 2) / div;
}

// 48000 gives "48", 44100 "44.1" and 22050 "22.05". Adding 1000 and cutting off the first digit
// keeps the leading zeros of the rest, and as the rest is not 0, the loop that strips zeros stops
// at a digit.
Text KiloText(std::uint32_t hertz) {
  Text text = std::to_string(hertz / 1000);
  if (std::uint32_t rest = hertz % 1000; rest != 0) {
    Text digits = std::to_string(1000 + rest).substr(1);
    while (digits.back() == '0') digits.pop_back();
    text += "." + digits;
  }
  return text;
}

// The parser of each kind of file.
struct Parser {
  AudioKind kind;
  StreamRead (*parse)(ByteSource& file);
};
constexpr Parser kParsers[] = {
    {AudioKind::mp3, MpegStreamFacts}, {AudioKind::ogg, OggStreamFacts},   {AudioKind::flac, FlacStreamFacts},
    {AudioKind::mp4, Mp4StreamFacts},  {AudioKind::asf, AsfStreamFacts},   {AudioKind::wav, WavStreamFacts},
    {AudioKind::aiff, AiffStreamFacts}, {AudioKind::ape, ApeFileStreamFacts},
};

}  // namespace

std::vector<std::uint8_t> ReadPiece(ByteSource& file, std::uint64_t position, std::size_t n) {
  std::vector<std::uint8_t> bytes(n);
  // Shrunk to the count ReadAt returns, so callers can tell a short read by the size.
  bytes.resize(n == 0 ? 0 : file.ReadAt(position, bytes));
  return bytes;
}

std::uint64_t MillisecondsOf(std::uint64_t units, std::uint64_t perSecond) {
  return ScaledRounded(units, 1000, perSecond);
}

// The factor 8000 is 8 bits a byte times 1000 ms a second: 480000 bytes over 30000 ms are 128000
// bit/s.
std::uint64_t BitrateOf(std::uint64_t bytes, std::uint64_t milliseconds) {
  return ScaledRounded(bytes, 8000, milliseconds);
}

std::uint64_t FileSize(ByteSource& file) {
  const std::int64_t size = file.Size();
  return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

// The order matters: a length of 0 is dropped before the bitrate is derived from it, and the
// bitrate has to be set before the quality of lossy audio is made from it. 16 bits at 44100 Hz
// give "16-44.1", a lossy 127600 bit/s gives "128".
AudioFacts FinishedFacts(StreamRead read) {
  AudioFacts& f = read.facts;
  if (f.milliseconds && *f.milliseconds == 0) f.milliseconds.reset();
  if (f.bitrate == 0 && f.milliseconds && read.audioBytes > 0) f.bitrate = BitrateOf(read.audioBytes, *f.milliseconds);
  if (!read.lossless) f.bitDepth = 0;
  if (f.quality.empty()) {
    if (read.lossless && f.bitDepth > 0 && f.sampleRate > 0)
      f.quality = std::to_string(f.bitDepth) + "-" + KiloText(f.sampleRate);
    else if (!read.lossless && f.bitrate > 0)
      f.quality = std::to_string((f.bitrate + 500) / 1000);
  }
  return f;
}

Text KilohertzText(std::uint32_t hertz) { return hertz == 0 ? Text() : KiloText(hertz); }

std::uint64_t AudioEndBeforeTags(ByteSource& file, std::uint64_t notBefore) {
  const std::uint64_t size = FileSize(file);
  const EndTags tags = LocateEndTags(file, notBefore);
  std::uint64_t end = size;
  if (tags.id3v1) end = std::min(end, tags.id3v1->offset);
  if (tags.ape) {
    // The items, after the header where the tag has one.
    constexpr std::size_t kApeHeaderBytes = 32;
    std::uint64_t start = tags.ape->bytes.offset;
    if (start >= kApeHeaderBytes && BytesAt(ReadPiece(file, start - kApeHeaderBytes, 8), 0, "APETAGEX"))
      start -= kApeHeaderBytes;
    end = std::min(end, start);
  }
  if (tags.id3v2) end = std::min(end, tags.id3v2->offset);
  // Stepping back over an APE header can land before notBefore, so the result is raised to it
  // again, though never past the file's size.
  return std::max(end, std::min(notBefore, size));
}

// Each of the four size bytes carries 7 bits: 00 00 02 01 is 2 * 128 + 1 = 257. That size leaves
// out the header and the footer, so both are added.
std::uint64_t LeadingId3v2Bytes(std::span<const std::uint8_t> head) {
  if (head.size() < kId3v2HeaderBytes || !HasId3v2Header(head)) return 0;
  std::uint64_t size = 0;
  for (std::size_t i = 6; i < 10; ++i) size = size << 7 | (head[i] & 0x7F);
  constexpr std::uint8_t kFooter = 0x10;
  return kId3v2HeaderBytes + size + ((head[5] & kFooter) ? kId3v2HeaderBytes : 0);
}

AudioFacts ReadStreamFacts(ByteSource& file, AudioKind byExtension) {
  const std::vector<std::uint8_t> head = ReadPiece(file, 0, kKindBytes);
  AudioKind kind = KindOfHead(head);
  // FLAC files may begin with an ID3v2 tag, as tag_reader knows.
  if (kind == AudioKind::mp3 && byExtension == AudioKind::flac && HasId3v2Header(head)) kind = AudioKind::flac;
  // The extension decides only where the first bytes name no kind.
  if (kind == AudioKind::unknown) kind = byExtension;
  for (const auto& [of, parse] : kParsers) {
    if (of != kind) continue;
    AudioFacts facts = FinishedFacts(parse(file));
    // A read that failed may have cut what the facts were made of short:
    // none rather than wrong ones.
    if (!file.ReadError().empty()) return {};
    return facts;
  }
  return {};
}
