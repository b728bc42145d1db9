#include "tags/tag_reader.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "tags/ape_files.h"
#include "tags/ape_tags.h"
#include "tags/asf_tags.h"
#include "tags/flac_comments.h"
#include "tags/mp3_tags.h"
#include "tags/mp4_tags.h"
#include "tags/riff_tags.h"
#include "tags/vorbis_comments.h"
#include "text/byte_search.h"

namespace {

// What the first bytes of each kind are.
struct Signature {
  // Counted from the file's start; "ftyp" stands at 4 because an MP4 box opens with its four-byte
  // size.
  std::size_t at;
  std::string_view bytes;
  AudioKind kind;
};
constexpr std::array<Signature, 10> kSignatures{{
    {0, "fLaC", AudioKind::flac},
    {0, "OggS", AudioKind::ogg},
    {4, "ftyp", AudioKind::mp4},
    {0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", AudioKind::asf},
    {0, "wvpk", AudioKind::ape},
    {0, "MPCK", AudioKind::ape},
    {0, "MP+", AudioKind::ape},
    {0, "MAC ", AudioKind::ape},
    {0, "ID3", AudioKind::mp3},
    {0, "APETAGEX", AudioKind::ape},
}};

// The first reads of the readers: the head of the file's kind, read once
// and handed out again; every other read goes to the file.
class HeadCache : public ByteSource {
 public:
  HeadCache(ByteSource& file, std::size_t bytes) : file_(file), head_(bytes) {
    head_.resize(file_.ReadAt(0, head_));
    whole_ = head_.size() < bytes;
  }
  std::span<const std::uint8_t> head() const { return head_; }
  std::int64_t Size() override { return file_.Size(); }
  std::size_t ReadAt(std::uint64_t position, std::span<std::uint8_t> out) override {
    // A read within the head is served from it, also one that reaches past
    // the file's end when the head holds the whole file.
    if (position <= head_.size() && (position + out.size() <= head_.size() || whole_)) {
      const std::size_t n = std::min(out.size(), head_.size() - static_cast<std::size_t>(position));
      std::copy_n(head_.begin() + static_cast<std::ptrdiff_t>(position), n, out.begin());
      return n;
    }
    return file_.ReadAt(position, out);
  }
  Text ReadError() const override { return file_.ReadError(); }

 private:
  ByteSource& file_;
  std::vector<std::uint8_t> head_;
  bool whole_;  // the file ends within the head
};

// How much of its start each reader reads first.
std::size_t HeadBytesOf(AudioKind kind) {
  switch (kind) {
    case AudioKind::mp3:
      return kMp3HeadBytes;
    case AudioKind::ogg:
      return kOggHeadBytes;
    default:
      // The same number as kRiffHeadBytes. If that one grew alone, a first read of that size would
      // miss the cache in a longer file.
      return 4096;
  }
}

bool HasFrameSync(std::span<const std::uint8_t> head) {
  // Written as i + 1 < size because size - 1 would wrap round for an empty head.
  for (std::size_t i = 0; i + 1 < head.size(); ++i)
    if (head[i] == 0xFF && (head[i + 1] & 0xE0) == 0xE0) return true;
  return false;
}

bool HasAnyValue(const TagValues& values) {
  return std::ranges::any_of(values.values, [](const Text& value) { return !value.empty(); });
}

}  // namespace

AudioKind KindOfExtension(const Text& extension) {
  const auto known = std::ranges::find(kAudioExtensions, std::string_view(extension), &AudioExtensionKind::extension);
  return known == kAudioExtensions.end() ? AudioKind::unknown : known->kind;
}

AudioKind KindOfHead(std::span<const std::uint8_t> head) {
  for (const Signature& signature : kSignatures)
    if (BytesAt(head, signature.at, signature.bytes)) return signature.kind;
  if ((BytesAt(head, 0, "RIFF") || BytesAt(head, 0, "RF64")) && BytesAt(head, 8, "WAVE")) return AudioKind::wav;
  if (BytesAt(head, 0, "FORM") && (BytesAt(head, 8, "AIFF") || BytesAt(head, 8, "AIFC"))) return AudioKind::aiff;
  // Eleven set bits open an MPEG audio frame: FF FB passes, as FB & E0 is E0. Here they must stand
  // at the very start, while HasFrameSync accepts them anywhere in the head.
  if (head.size() >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0) return AudioKind::mp3;
  return AudioKind::unknown;
}

namespace {

// The tags as the reader of the kind the head shows reads them.
TagRead ReadKind(ByteSource& file, AudioKind byExtension, const ReadOptions& options) {
  HeadCache cache(file, HeadBytesOf(byExtension));
  AudioKind kind = KindOfHead(cache.head());
  // FLAC files may begin with an ID3v2 tag.
  if (kind == AudioKind::mp3 && byExtension == AudioKind::flac && HasId3v2Header(cache.head())) kind = AudioKind::flac;
  if (kind == AudioKind::unknown) kind = byExtension;
  switch (kind) {
    case AudioKind::mp3: {
      TagRead read = Mp3TagsFromSource(cache, options.encoding, options.search, options.needs);
      // Bytes with no sign of MPEG audio and no tag are no MP3 file.
      if (read.problem.empty() && !HasAnyValue(read.values) && !HasId3v2Header(cache.head()) &&
          !HasFrameSync(cache.head()))
        read.problem = "not an MP3 file";
      return read;
    }
    case AudioKind::ogg:
      return OggTagsFromSource(cache, options.encoding);
    case AudioKind::flac:
      return FlacTagsFromSource(cache, options.encoding);
    case AudioKind::mp4:
      return Mp4TagsFromSource(cache, options.encoding);
    case AudioKind::asf:
      return AsfTagsFromSource(cache, options.encoding);
    case AudioKind::wav:
      return WavTagsFromSource(cache, options.encoding);
    case AudioKind::aiff:
      return AiffTagsFromSource(cache, options.encoding);
    case AudioKind::ape:
      return ApeFileTagsFromSource(cache, options.encoding);
    default:
      return {{}, "not a kind of file the readers read"};
  }
}

}  // namespace

TagRead ReadTags(ByteSource& file, AudioKind byExtension, const ReadOptions& options) {
  TagRead read = ReadKind(file, byExtension, options);
  // What a reader made of a file that failed to give its bytes is no
  // verdict on the file: its kind and its tags are not known.
  if (const Text error = file.ReadError(); !error.empty()) return {{}, error};
  return read;
}
