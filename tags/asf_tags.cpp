#include "tags/asf_tags.h"

#include <algorithm>
#include <array>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tags/asf_objects.h"
#include "tags/byte_order.h"
#include "tags/forward_reader.h"
#include "text/cp1252.h"

namespace {

// The first read. The headers that encoders and taggers write without a
// cover take one or two KB.
constexpr std::size_t kAsfHeadBytes = 4096;
constexpr std::uint64_t kMostHeaderBytes = 16 * 1024 * 1024;

// Attribute value types: a UTF-16LE string, then the numbers. A BOOL takes
// 32 bits in the extended content description and 16 in the metadata
// objects. Byte arrays (1) and GUIDs (6) hold no text.
constexpr std::uint64_t kStringValue = 0;
constexpr std::uint64_t kBoolValue = 2;
constexpr std::uint64_t kWordValue = 5;

struct WantedName {
  std::string_view name;
  TagField field;
};

constexpr std::array<WantedName, 15> kWantedNames{{
    {"Title", TagField::title},
    {"Author", TagField::artist},
    {"WM/AlbumTitle", TagField::album},
    {"WM/TrackNumber", TagField::track},
    {"WM/PartOfSet", TagField::disc},
    {"WM/Year", TagField::date},
    {"WM/AlbumArtist", TagField::albumArtist},
    {"WM/Genre", TagField::genre},
    {"WM/Composer", TagField::composer},
    {"WM/IsCompilation", TagField::compilation},
    {"WM/OriginalReleaseYear", TagField::originalDate},
    {"WM/Publisher", TagField::label},
    {"WM/CatalogNo", TagField::catalogNumber},
    {"MusicBrainz/Album Type", TagField::releaseType},
    {"WM/SetSubTitle", TagField::discSubtitle},
}};
// The older track attribute, counted from zero.
constexpr std::string_view kZeroBasedTrack = "WM/Track";

// Takes little-endian numbers and runs of bytes one after another, never
// past its bytes; after the first field that is not wholly there it gives
// zeros and nothing, and ok() tells.
class FieldReader {
 public:
  explicit FieldReader(std::span<const std::uint8_t> bytes) : rest_(bytes) {}

  std::span<const std::uint8_t> Bytes(std::uint64_t n) {
    if (rest_.size() < n) {
      ok_ = false;
      rest_ = {};
      return {};
    }
    auto taken = rest_.first(static_cast<std::size_t>(n));
    rest_ = rest_.subspan(static_cast<std::size_t>(n));
    return taken;
  }

  // n is at most 8.
  std::uint64_t Number(std::size_t n) { return LittleEndian(Bytes(n)); }

  std::span<const std::uint8_t> rest() const { return rest_; }
  bool ok() const { return ok_; }

 private:
  std::span<const std::uint8_t> rest_;
  bool ok_ = true;
};

// Whether that walk ends within bytes: at its most-th object, or at one
// whose size is less than its header. Where it does not, the objects run on
// past bytes.
bool ObjectsEnd(std::span<const std::uint8_t> bytes, std::uint64_t most) {
  for (std::uint64_t i = 0; i < most; ++i) {
    if (bytes.size() < kObjectHeaderBytes) return false;
    const std::uint64_t size = LittleEndian(bytes.subspan(16, 8));
    if (size < kObjectHeaderBytes) return true;
    if (size > bytes.size()) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(size));
  }
  return true;
}

// Calls visit(guid, data) for the objects at the start of bytes, one after
// another by their sizes, at most most of them: up to the first whose
// header does not fit or whose size is less than its header (it would not
// move on). An object that runs past the bytes gives what is there.
template <typename Visit>
void ForEachObject(std::span<const std::uint8_t> bytes, std::uint64_t most, const Visit& visit) {
  for (std::uint64_t i = 0; i < most && bytes.size() >= kObjectHeaderBytes; ++i) {
    const std::uint64_t size = LittleEndian(bytes.subspan(16, 8));
    if (size < kObjectHeaderBytes) return;
    const auto end = static_cast<std::size_t>(std::min<std::uint64_t>(size, bytes.size()));
    visit(bytes.first(16), bytes.subspan(kObjectHeaderBytes, end - kObjectHeaderBytes));
    bytes = bytes.subspan(end);
  }
}

// What objects give: the fields, and kept apart from them the tracks of
// WM/Track, already counted from one, which stand in for a missing
// WM/TrackNumber.
struct FoundValues {
  TagValues fields;
  TagValues countedTracks;
};

std::vector<Text> ValuesOf(const Text& field) {
  std::vector<Text> values;
  for (std::size_t start = 0; start < field.size();) {
    const std::size_t end = std::min(field.find('\0', start), field.size());
    values.push_back(field.substr(start, end - start));
    start = end + 1;
  }
  return values;
}

// Adds the values of from that into does not hold yet: ffmpeg writes the
// title and the author into both content description objects.
void AddNewValues(TagValues& into, const TagValues& from) {
  for (std::size_t i = 0; i < kTagFieldCount; ++i) {
    const std::vector<Text> held = ValuesOf(into.values[i]);
    for (const Text& value : ValuesOf(from.values[i]))
      if (std::ranges::find(held, value) == held.end()) AddValue(into, static_cast<TagField>(i), value);
  }
}

void AddNew(FoundValues& into, const FoundValues& from) {
  AddNewValues(into.fields, from.fields);
  AddNewValues(into.countedTracks, from.countedTracks);
}

// Attribute names match in any ASCII letter case.
bool NameIs(const CodePoints& name, std::string_view wanted) {
  auto upper = [](char32_t c) { return c >= 'a' && c <= 'z' ? static_cast<char32_t>(c - 'a' + 'A') : c; };
  return std::ranges::equal(name, wanted,
                            [&](char32_t a, char b) { return upper(a) == upper(static_cast<char32_t>(b)); });
}

Text StringValue(std::span<const std::uint8_t> bytes, TextEncoding encoding) {
  return TagValue(Utf16Text(bytes, false, encoding), encoding);
}

// A string, or a number's decimal digits; nothing for the other types.
Text AttributeValue(std::uint64_t type, std::span<const std::uint8_t> value, TextEncoding encoding) {
  if (type == kStringValue) return StringValue(value, encoding);
  if (type < kBoolValue || type > kWordValue || value.empty() || value.size() > 8) return {};
  return std::to_string(LittleEndian(value));
}

// The decimal number one more than digits; nothing when they are no number.
Text OneMore(Text digits) {
  if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) return {};
  for (std::size_t i = digits.size(); i-- > 0; digits[i] = '0')
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
  return '1' + digits;
}

void AddAttribute(FoundValues& found, std::span<const std::uint8_t> name, std::uint64_t type,
                  std::span<const std::uint8_t> value, TextEncoding encoding) {
  const CodePoints decoded = Utf16CodePoints(name, false);
  if (NameIs(decoded, kZeroBasedTrack))
    AddValue(found.countedTracks, TagField::track, OneMore(AttributeValue(type, value, encoding)));
  for (const WantedName& wanted : kWantedNames)
    if (NameIs(decoded, wanted.name)) AddValue(found.fields, wanted.field, AttributeValue(type, value, encoding));
}

// Five 16-bit lengths (title, author, copyright, description, rating), then
// the strings. One that runs past the object gives nothing, not its start.
FoundValues ContentDescriptionValues(std::span<const std::uint8_t> data, TextEncoding encoding) {
  FieldReader reader(data);
  std::array<std::uint64_t, 5> lengths{};
  for (std::uint64_t& length : lengths) length = reader.Number(2);
  FoundValues found;
  AddValue(found.fields, TagField::title, StringValue(reader.Bytes(lengths[0]), encoding));
  AddValue(found.fields, TagField::artist, StringValue(reader.Bytes(lengths[1]), encoding));
  return found;
}

// A 16-bit count, then each attribute: its name's length and name, its
// type, its value's 16-bit length and value.
FoundValues ExtendedContentDescriptionValues(std::span<const std::uint8_t> data, TextEncoding encoding) {
  FieldReader reader(data);
  FoundValues found;
  const std::uint64_t count = reader.Number(2);
  for (std::uint64_t i = 0; i < count; ++i) {
    const std::span<const std::uint8_t> name = reader.Bytes(reader.Number(2));
    const std::uint64_t type = reader.Number(2);
    const std::span<const std::uint8_t> value = reader.Bytes(reader.Number(2));
    if (!reader.ok()) break;
    AddAttribute(found, name, type, value, encoding);
  }
  return found;
}

// The Metadata and the Metadata Library Object alike: a 16-bit count, then
// each attribute: a language index (reserved in the Metadata Object) and a
// stream number, its name's length, its type, its value's 32-bit length,
// then its name and value.
FoundValues MetadataValues(std::span<const std::uint8_t> data, TextEncoding encoding) {
  FieldReader reader(data);
  FoundValues found;
  const std::uint64_t count = reader.Number(2);
  for (std::uint64_t i = 0; i < count; ++i) {
    reader.Bytes(4);
    const std::uint64_t nameLength = reader.Number(2);
    const std::uint64_t type = reader.Number(2);
    const std::uint64_t valueLength = reader.Number(4);
    const std::span<const std::uint8_t> name = reader.Bytes(nameLength);
    const std::span<const std::uint8_t> value = reader.Bytes(valueLength);
    if (!reader.ok()) break;
    AddAttribute(found, name, type, value, encoding);
  }
  return found;
}

// A reserved GUID and 16-bit field, the 32-bit size of the objects, then
// the objects, of which the two metadata objects are read.
FoundValues HeaderExtensionValues(std::span<const std::uint8_t> data, TextEncoding encoding) {
  FieldReader reader(data);
  reader.Bytes(16 + 2);
  const std::uint64_t size = reader.Number(4);
  const std::span<const std::uint8_t> objects =
      reader.rest().first(static_cast<std::size_t>(std::min<std::uint64_t>(size, reader.rest().size())));
  FoundValues found;
  // Each object takes at least its header: the bytes bound the walk.
  ForEachObject(objects, std::numeric_limits<std::uint64_t>::max(),
                [&](std::span<const std::uint8_t> guid, std::span<const std::uint8_t> object) {
                  if (IsGuid(guid, kMetadata) || IsGuid(guid, kMetadataLibrary))
                    AddNew(found, MetadataValues(object, encoding));
                });
  return found;
}

struct TagObject {
  const Guid& guid;
  FoundValues (*values)(std::span<const std::uint8_t> data, TextEncoding encoding);
};

// The objects that hold tags, in the order their values count.
constexpr std::array<TagObject, 3> kTagObjects{{
    {kContentDescription, ContentDescriptionValues},
    {kExtendedContentDescription, ExtendedContentDescriptionValues},
    {kHeaderExtension, HeaderExtensionValues},
}};

}  // namespace

TagRead AsfTagsFromSource(ByteSource& file, TextEncoding encoding) {
  ForwardReader reader(file, kAsfHeadBytes);
  std::span<const std::uint8_t> head = reader.At(0, kHeaderObjectBytes);
  if (!IsGuid(head.first(std::min(head.size(), kHeaderObject.size())), kHeaderObject)) return {{}, "not an ASF file"};
  if (head.size() < kHeaderObjectBytes) return {{}, "tag cut short at byte " + std::to_string(head.size())};
  const std::uint64_t headerBytes = LittleEndian(head.subspan(16, 8));
  const std::uint64_t count = LittleEndian(head.subspan(24, 4));
  if (headerBytes < kHeaderObjectBytes) return {{}, "not an ASF file"};

  // The header holds no audio: read whole, but only as far as its objects
  // go, whatever size it claims.
  const std::uint64_t wanted = std::min(headerBytes, kMostHeaderBytes);
  bool objectsEnded = false;
  const std::span<const std::uint8_t> header =
      reader.At(0, static_cast<std::size_t>(wanted), [&](std::span<const std::uint8_t> bytes) {
        return objectsEnded = ObjectsEnd(bytes.subspan(std::min(bytes.size(), kHeaderObjectBytes)), count);
      });
  FoundValues found;
  // A walk for each kind, so that the content descriptions come first
  // wherever they lie.
  for (const TagObject& kind : kTagObjects)
    ForEachObject(header.subspan(std::min(header.size(), kHeaderObjectBytes)), count,
                  [&](std::span<const std::uint8_t> guid, std::span<const std::uint8_t> data) {
                    if (IsGuid(guid, kind.guid)) AddNew(found, kind.values(data, encoding));
                  });
  TagValues values = found.fields;
  if (values[TagField::track].empty()) values[TagField::track] = found.countedTracks[TagField::track];
  if (values[TagField::title].empty() && header.size() < wanted && !objectsEnded)
    return {values, "tag cut short at byte " + std::to_string(header.size())};
  return {values, Text()};
}
