/*
 * Walks comment lists, in which a length stands before the vendor text and before each NAME=value
 * entry, and turns them into tag values. OggTagsFromSource gets the comment packet from
 * OggStreamComments, passes over what its codec puts before the list and has ListValues read the
 * rest. CommentListEnd makes the same walk without keeping values, to measure the list. Both walks
 * go through FieldReader, so a length that runs past the bytes stops them.
 */
#include "tags/vorbis_comments.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "tags/byte_order.h"
#include "tags/ogg_pages.h"
#include "text/cp1252.h"

namespace {

// What opens the comment packet of each codec.
constexpr std::array<std::uint8_t, 7> kVorbisCommentMagic{3, 'v', 'o', 'r', 'b', 'i', 's'};
constexpr std::array<std::uint8_t, 8> kOpusCommentMagic{'O', 'p', 'u', 's', 'T', 'a', 'g', 's'};

// Takes the list's fields one after another, never past its bytes.
class FieldReader {
 public:
  explicit FieldReader(std::span<const std::uint8_t> bytes) : rest_(bytes) {}

  // A 32-bit little-endian length; none when fewer than four bytes remain.
  std::optional<std::uint32_t> Length() {
    // The size is checked before anything is taken: first() and subspan() are undefined beyond the
    // span's end.
    if (rest_.size() < 4) return std::nullopt;
    const auto value = static_cast<std::uint32_t>(LittleEndian(rest_.first(4)));
    rest_ = rest_.subspan(4);
    return value;
  }

  // n bytes; none when fewer remain.
  std::optional<std::span<const std::uint8_t>> Bytes(std::uint32_t n) {
    if (rest_.size() < n) return std::nullopt;
    auto taken = rest_.first(n);
    rest_ = rest_.subspan(n);
    return taken;
  }

  std::size_t left() const { return rest_.size(); }

 private:
  // Only a view that shrinks from the front: the bytes belong to the caller and must outlive the
  // reader and the spans it gives out.
  std::span<const std::uint8_t> rest_;
};

struct WantedComment {
  const char* name;
  TagField field;
};

constexpr std::array<WantedComment, 10> kWanted{{
    {"TITLE", TagField::title},
    {"ARTIST", TagField::artist},
    {"ALBUM", TagField::album},
    {"TRACKNUMBER", TagField::track},
    {"DISCNUMBER", TagField::disc},
    {"DATE", TagField::date},
    {"ALBUMARTIST", TagField::albumArtist},
    {"ALBUM ARTIST", TagField::albumArtist},
    {"GENRE", TagField::genre},
    {"COMPOSER", TagField::composer},
}};
// speexenc writes the artist it is given as "author".
constexpr std::array<WantedComment, 1> kSpeexWanted{{{"AUTHOR", TagField::artist}}};

// The FLAC comment block's header before its list.
constexpr std::size_t kFlacBlockHeaderBytes = 4;

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& magic) {
  return bytes.size() >= N && std::equal(magic.begin(), magic.end(), bytes.begin());
}

// The value up to a zero byte, decoded, trimmed.
Text CommentValue(std::span<const std::uint8_t> value, TextEncoding encoding) {
  // The cut comes first, so that no value brings in a zero byte of its own, which would read as
  // the border between two values of a field.
  return TagValue(Utf8OrLatin1Text(UpToZeroByte(value), encoding), encoding);
}

// The values of the list's comments of the wanted names and of the extra ones.
TagValues ListValues(std::span<const std::uint8_t> list, TextEncoding encoding, std::span<const WantedComment> extra) {
  FieldReader reader(list);
  std::optional<std::uint32_t> vendorLength = reader.Length();
  // Without the whole vendor text the place of the count is unknown, so there are no values at
  // all.
  if (!vendorLength || !reader.Bytes(*vendorLength)) return {};
  std::optional<std::uint32_t> count = reader.Length();
  TagValues tags;
  // Every comment takes at least its four length bytes, so a count larger
  // than the list ends with the bytes.
  for (std::uint32_t i = 0; count && i < *count; ++i) {
    std::optional<std::uint32_t> length = reader.Length();
    // A bad length hides where the next comment starts, so the walk ends here; the values found so
    // far are kept.
    if (!length) break;
    std::optional<std::span<const std::uint8_t>> comment = reader.Bytes(*length);
    if (!comment) break;
    auto equals = std::find(comment->begin(), comment->end(), '=');
    // The reader already stands behind this comment, so one without "=" can be passed over and the
    // next is still read from its start.
    if (equals == comment->end()) continue;
    // For "TITLE=Abc" this is 5, and the value starts at 6, behind the "=". A later "=" belongs to
    // the value.
    auto nameLength = static_cast<std::size_t>(equals - comment->begin());
    const Text name = UpperText(BytesText(comment->first(nameLength)));
    for (const auto& names : {std::span<const WantedComment>(kWanted), extra})
      for (const WantedComment& wanted : names)
        if (name == wanted.name) AddValue(tags, wanted.field, CommentValue(comment->subspan(nameLength + 1), encoding));
    // No shared name stands in the tables above, so a comment is never added twice.
    if (const std::optional<TagField> shared = SharedFieldNamed(name))
      AddValue(tags, *shared, CommentValue(comment->subspan(nameLength + 1), encoding));
  }
  return tags;
}

}  // namespace

TagValues CommentListValues(std::span<const std::uint8_t> list, TextEncoding encoding) {
  // With no extra names, "AUTHOR" gives no artist here; only the Speex case below asks for it.
  return ListValues(list, encoding, {});
}

std::optional<std::size_t> CommentListEnd(std::span<const std::uint8_t> list) {
  FieldReader reader(list);
  std::optional<std::uint32_t> vendorLength = reader.Length();
  if (!vendorLength || !reader.Bytes(*vendorLength)) return std::nullopt;
  std::optional<std::uint32_t> count = reader.Length();
  // Stricter than ListValues: a missing count or one incomplete comment means there is no end to
  // report.
  if (!count) return std::nullopt;
  for (std::uint32_t i = 0; i < *count; ++i) {
    std::optional<std::uint32_t> length = reader.Length();
    if (!length || !reader.Bytes(*length)) return std::nullopt;
  }
  // A vendor of 3 bytes and one comment of 7 take 4 + 3 + 4 + 4 + 7 = 22 bytes; in a list of 30
  // bytes 8 are left, which gives 22.
  return list.size() - reader.left();
}

TagValues OggCommentPacketValues(std::span<const std::uint8_t> packet, TextEncoding encoding) {
  if (StartsWith(packet, kVorbisCommentMagic))
    return CommentListValues(packet.subspan(kVorbisCommentMagic.size()), encoding);
  if (StartsWith(packet, kOpusCommentMagic))
    return CommentListValues(packet.subspan(kOpusCommentMagic.size()), encoding);
  return {};
}

TagRead OggTagsFromSource(ByteSource& file, TextEncoding encoding) {
  const std::optional<OggComments> comments = OggStreamComments(file, kOggHeadBytes);
  if (!comments) return {{}, "not an Ogg file"};
  const std::span<const std::uint8_t> packet = comments->packet;
  TagRead read;
  switch (comments->codec) {
    case OggCodec::vorbis:
    case OggCodec::opus:
      read.values = OggCommentPacketValues(packet, encoding);
      break;
    case OggCodec::speex:
      // The Speex packet is read from its first byte, as no magic is looked for before the list.
      read.values = ListValues(packet, encoding, kSpeexWanted);
      break;
    case OggCodec::flac:
      // The min keeps the offset within the packet: one of 3 bytes gives an empty list, and so no
      // values, instead of an offset past its end.
      read.values = CommentListValues(packet.subspan(std::min(kFlacBlockHeaderBytes, packet.size())), encoding);
      break;
    case OggCodec::none:
      break;
  }
  // A cut packet counts as a problem only without a title; with one, the values read before the
  // cut are returned as they are.
  if (comments->cutAt && read.values[TagField::title].empty())
    read.problem = "tag cut short at byte " + std::to_string(*comments->cutAt);
  return read;
}

TagRead OggTagsFromBytes(std::span<const std::uint8_t> bytes, TextEncoding encoding) {
  MemoryByteSource source(bytes);
  return OggTagsFromSource(source, encoding);
}
