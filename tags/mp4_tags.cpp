#include "tags/mp4_tags.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tags/byte_order.h"
#include "tags/genres.h"
#include "text/cp1252.h"

namespace {

using BoxType = std::array<std::uint8_t, 4>;

constexpr BoxType Named(std::string_view name) {
  return {static_cast<std::uint8_t>(name[0]), static_cast<std::uint8_t>(name[1]), static_cast<std::uint8_t>(name[2]),
          static_cast<std::uint8_t>(name[3])};
}

// The iTunes items whose names begin with the copyright sign, 0xA9 in the
// box type (Latin-1, as Apple wrote it).
constexpr BoxType Copyright(std::string_view name) {
  return {0xA9, static_cast<std::uint8_t>(name[0]), static_cast<std::uint8_t>(name[1]),
          static_cast<std::uint8_t>(name[2])};
}

constexpr BoxType kFtyp = Named("ftyp"), kMoov = Named("moov"), kUdta = Named("udta"), kMeta = Named("meta"),
                  kIlst = Named("ilst"), kData = Named("data");

// What a value of each item is.
enum class ItemKind : std::uint8_t { text, numberOfTotal, genreNumber, flag };

struct WantedItem {
  BoxType type;
  TagField field;
  ItemKind kind;
};

constexpr std::array<WantedItem, 11> kWantedItems{{
    {Copyright("nam"), TagField::title, ItemKind::text},
    {Copyright("ART"), TagField::artist, ItemKind::text},
    {Copyright("alb"), TagField::album, ItemKind::text},
    {Named("trkn"), TagField::track, ItemKind::numberOfTotal},
    {Named("aART"), TagField::albumArtist, ItemKind::text},
    {Copyright("day"), TagField::date, ItemKind::text},
    {Named("disk"), TagField::disc, ItemKind::numberOfTotal},
    {Copyright("gen"), TagField::genre, ItemKind::text},
    {Named("gnre"), TagField::genre, ItemKind::genreNumber},
    {Copyright("wrt"), TagField::composer, ItemKind::text},
    {Named("cpil"), TagField::compilation, ItemKind::flag},
}};
// A freeform item: its mean and its name, then its data. The names are the
// shared ones of tags/tag_values.h ("----:com.apple.iTunes:LABEL").
constexpr BoxType kFreeform = Named("----"), kFreeformName = Named("name");

// The type indicators of a data box (the low 24 bits of its first four bytes).
constexpr std::uint32_t kImplicit = 0;  // binary, or text in old writers' text items
constexpr std::uint32_t kUtf8 = 1;
constexpr std::uint32_t kUtf16 = 2;  // big-endian
constexpr std::uint32_t kSignedInteger = 21;
// The type indicator and the locale.
constexpr std::size_t kDataPrefixBytes = 8;

// gnre's numbers beyond the ID3v1 list give no name.
constexpr std::uint64_t kGenreNumbers = 192;

constexpr std::uint64_t kNoEnd = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kLargeHeaderBytes = 16;
// The full box's version and flags.
constexpr std::uint64_t kVersionAndFlagsBytes = 4;
// Boxes walked at one level of the file, each costing a read; real files
// have a handful.
constexpr int kMostBoxes = 1024;

struct Box {
  BoxType type{};
  std::uint64_t at = 0;    // where its header begins
  std::uint64_t size = 0;  // header included
  std::size_t headerBytes = kHeaderBytes;

  std::uint64_t Begin() const { return at + headerBytes; }
  std::uint64_t End() const { return at + size; }
};

enum class Step : std::uint8_t {
  box,     // a whole header
  end,     // no room for a header is left in the parent
  broken,  // a size smaller than its header or beyond its parent
  cut,     // the bytes end inside the header
};

// The header at the start of bytes of the box at position at, with room
// bytes left in its parent; a box of size 0 is zeroSize bytes long.
Step ParseHeader(std::span<const std::uint8_t> bytes, std::uint64_t at, std::uint64_t room, std::uint64_t zeroSize,
                 Box& box) {
  if (room < kHeaderBytes) return Step::end;
  if (bytes.size() < kHeaderBytes) return Step::cut;
  box.at = at;
  std::copy_n(bytes.begin() + 4, 4, box.type.begin());
  box.size = BigEndian(bytes.first(4));
  box.headerBytes = kHeaderBytes;
  if (box.size == 1) {
    if (room < kLargeHeaderBytes) return Step::broken;
    if (bytes.size() < kLargeHeaderBytes) return Step::cut;
    box.size = BigEndian(bytes.subspan(kHeaderBytes, 8));
    box.headerBytes = kLargeHeaderBytes;
  } else if (box.size == 0) {
    box.size = zeroSize;
  }
  if (box.size < box.headerBytes || box.size > room) return Step::broken;
  return Step::box;
}

// The file, read only within the size it gives.
class Reader {
 public:
  explicit Reader(ByteSource& file) : file_(file) {
    const std::int64_t size = file.Size();
    size_ = size >= 0 ? static_cast<std::uint64_t>(size) : kNoEnd;
  }

  // The file's size; kNoEnd when it cannot be had.
  std::uint64_t size() const { return size_; }
  std::uint64_t BytesFrom(std::uint64_t at) const { return at < size_ ? size_ - at : 0; }

  std::size_t Read(std::uint64_t at, std::span<std::uint8_t> out) {
    out = out.first(static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), BytesFrom(at))));
    if (out.empty()) return 0;
    return std::min(file_.ReadAt(at, out), out.size());
  }
  // want bytes at at, appended to bytes as ::ReadInPieces reads them.
  void ReadInPieces(std::uint64_t at, std::size_t want, std::vector<std::uint8_t>& bytes, const HoldsEnough& enough) {
    ::ReadInPieces(file_, at, want, bytes, enough);
  }

  // The header of the box at position at: its first 8 bytes, and the 8 of a
  // 64-bit size only where the first give size 1, so that nothing of the
  // box's contents is read. cutAt is where the bytes end when they do.
  Step HeaderAt(std::uint64_t at, std::uint64_t room, std::uint64_t zeroSize, Box& box, std::uint64_t& cutAt) {
    if (room < kHeaderBytes) return Step::end;
    std::array<std::uint8_t, kLargeHeaderBytes> bytes{};
    std::size_t got = Read(at, std::span(bytes).first(kHeaderBytes));
    if (got == kHeaderBytes && BigEndian(std::span(bytes).first(4)) == 1 && room >= kLargeHeaderBytes)
      got += Read(at + kHeaderBytes, std::span(bytes).subspan(kHeaderBytes));
    const Step step = ParseHeader(std::span(bytes).first(got), at, room, zeroSize, box);
    if (step == Step::cut) cutAt = std::min(at + got, size_);
    return step;
  }

 private:
  ByteSource& file_;
  std::uint64_t size_;
};

// The first child of that type among the boxes from begin to end, found by
// their headers alone; or where the walk had to stop.
struct Search {
  Step step;  // box: found; end: not there; broken, cut: at
  Box box;
  std::uint64_t at = 0;
};

Search FindChild(Reader& reader, std::uint64_t begin, std::uint64_t end, const BoxType& type) {
  std::uint64_t at = begin;
  for (int n = 0; n < kMostBoxes && at < end; ++n) {
    Box box;
    std::uint64_t cutAt = 0;
    switch (reader.HeaderAt(at, end - at, end - at, box, cutAt)) {
      case Step::box:
        if (box.type == type) return {Step::box, box, at};
        at = box.End();
        break;
      case Step::end:
        // A few bytes too few for a box: QuickTime ends udta with 4 zero bytes.
        return {Step::end, {}, 0};
      case Step::broken:
        return {Step::broken, {}, at};
      case Step::cut:
        return {Step::cut, {}, cutAt};
    }
  }
  return {Step::end, {}, 0};
}

Text BrokenAt(std::uint64_t at) { return "a broken box at byte " + std::to_string(at); }
Text CutAt(std::uint64_t at) { return "tag cut short at byte " + std::to_string(at); }

// What a search that found nothing makes of the file.
TagRead NotFound(const Search& search) {
  if (search.step == Step::broken) return {{}, BrokenAt(search.at)};
  if (search.step == Step::cut) return {{}, CutAt(search.at)};
  return {};
}

bool IsTypeChar(std::uint8_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == 0xA9;
}

// Where meta's children begin. iTunes writes it as a full box, 4 bytes of
// version and flags (all zero) before them; QuickTime leaves them out, and
// there the first bytes are the header of a child (hdlr).
std::uint64_t MetaChildren(Reader& reader, const Box& meta) {
  const std::uint64_t room = meta.size - meta.headerBytes;
  std::array<std::uint8_t, kHeaderBytes> bytes{};
  const std::size_t got =
      reader.Read(meta.Begin(), std::span(bytes).first(static_cast<std::size_t>(std::min<std::uint64_t>(room, 8))));
  const std::uint64_t size = BigEndian(std::span(bytes).first(4));
  const bool childHeader = got == kHeaderBytes && size >= kHeaderBytes && size <= room &&
                           std::all_of(bytes.begin() + 4, bytes.end(), IsTypeChar);
  return childHeader ? meta.Begin() : meta.Begin() + kVersionAndFlagsBytes;
}

// "3/12", or "3" where the total is missing or zero; nothing for number 0.
Text NumberOfTotal(std::uint64_t number, std::uint64_t total) {
  if (number == 0) return Text();
  Text out = std::to_string(number);
  if (total != 0) {
    out += '/';
    out += std::to_string(total);
  }
  return out;
}

Text TextValue(std::uint32_t indicator, std::span<const std::uint8_t> value, TextEncoding encoding) {
  if (indicator == kImplicit || indicator == kUtf8)
    return TagValue(Utf8OrLatin1Text(UpToZeroByte(value), encoding), encoding);
  if (indicator == kUtf16) return TagValue(Utf16Text(value, true, encoding), encoding);
  return Text();
}

// The value of one data box of an item of that kind.
Text ItemValue(ItemKind kind, std::uint32_t indicator, std::span<const std::uint8_t> value, TextEncoding encoding) {
  switch (kind) {
    case ItemKind::text:
      return TextValue(indicator, value, encoding);
    case ItemKind::numberOfTotal:
      // Two bytes zero, the number, the total (some writers leave it out),
      // two bytes zero (trkn only). A few write it as text.
      if (indicator == kUtf8) return TextValue(indicator, value, encoding);
      if (indicator != kImplicit && indicator != kSignedInteger) return Text();
      if (value.size() >= 4)
        return NumberOfTotal(BigEndian(value.subspan(2, 2)), value.size() >= 6 ? BigEndian(value.subspan(4, 2)) : 0);
      // A shorter signed integer: the number alone.
      if (indicator == kSignedInteger && !value.empty() && !(value[0] & 0x80))
        return NumberOfTotal(BigEndian(value), 0);
      return Text();
    case ItemKind::flag:
      if ((indicator != kImplicit && indicator != kSignedInteger) || value.empty() || value.size() > 8) return Text();
      return BigEndian(value) != 0 ? "1" : "0";
    case ItemKind::genreNumber: {
      // A big-endian number, the ID3v1 genre's plus one: 16 bits as iTunes
      // writes it, any width up to 64 bits as a signed integer.
      if ((indicator != kImplicit && indicator != kSignedInteger) || value.empty() || value.size() > 8) return Text();
      const std::uint64_t number = BigEndian(value);
      return number >= 1 && number <= kGenreNumbers ? GenreName(static_cast<int>(number) - 1) : Text();
    }
  }
  return Text();
}

// The values of the data boxes of one item, in their order; other children
// (the mean and name of a freeform item) are passed over.
void ReadItem(const WantedItem& item, std::span<const std::uint8_t> children, TagValues& values,
              TextEncoding encoding) {
  std::uint64_t at = 0;
  while (at < children.size()) {
    Box box;
    const std::uint64_t room = children.size() - at;
    if (ParseHeader(children.subspan(static_cast<std::size_t>(at)), at, room, room, box) != Step::box) return;
    if (box.type == kData && box.size - box.headerBytes >= kDataPrefixBytes) {
      std::span<const std::uint8_t> data =
          children.subspan(static_cast<std::size_t>(box.Begin()), static_cast<std::size_t>(box.size - box.headerBytes));
      const auto indicator = static_cast<std::uint32_t>(BigEndian(data.subspan(1, 3)));
      AddValue(values, item.field, ItemValue(item.kind, indicator, data.subspan(kDataPrefixBytes), encoding));
    }
    at = box.End();
  }
}

// A freeform item's field, from the name among its children; nothing for
// a name of no field.
std::optional<WantedItem> FreeformItem(std::span<const std::uint8_t> children) {
  std::uint64_t at = 0;
  while (at < children.size()) {
    Box box;
    const std::uint64_t room = children.size() - at;
    if (ParseHeader(children.subspan(static_cast<std::size_t>(at)), at, room, room, box) != Step::box) return {};
    if (box.type == kFreeformName && box.size - box.headerBytes >= kVersionAndFlagsBytes) {
      const std::span<const std::uint8_t> name =
          children.subspan(static_cast<std::size_t>(box.Begin() + kVersionAndFlagsBytes),
                           static_cast<std::size_t>(box.size - box.headerBytes - kVersionAndFlagsBytes));
      const std::optional<TagField> field = SharedFieldNamed(UpperText(BytesText(name)));
      if (!field) return {};
      return WantedItem{kFreeform, *field, ItemKind::text};
    }
    at = box.End();
  }
  return {};
}

bool IsTaken(const Box& item) {
  return item.type == kFreeform || std::ranges::find(kWantedItems, item.type, &WantedItem::type) != kWantedItems.end();
}

// Whether the walk over the items of an ilst of claimed bytes ends within
// held, its first bytes: at its end, at a broken item, or at an item that
// is not taken and runs to its end, so that none follows.
bool IlstItemsEnd(std::span<const std::uint8_t> held, std::uint64_t claimed) {
  for (std::uint64_t at = 0; at < claimed;) {
    Box item;
    const std::span<const std::uint8_t> rest =
        at < held.size() ? held.subspan(static_cast<std::size_t>(at)) : held.last(0);
    const Step step = ParseHeader(rest, at, claimed - at, claimed - at, item);
    if (step == Step::end || step == Step::broken) return true;
    if (step == Step::cut) return false;
    if (!IsTaken(item) && item.End() >= claimed) return true;
    if (item.End() > held.size()) return false;
    at = item.End();
  }
  return true;
}

// The items of ilst, read whole: as much of it as the file holds, at most
// kMaxIlstBytes, in pieces (ReadInPieces) and only as far as its items go.
TagRead IlstTags(Reader& reader, const Box& ilst, TextEncoding encoding) {
  const std::uint64_t begin = ilst.Begin();
  const std::uint64_t claimed = ilst.size - ilst.headerBytes;
  std::vector<std::uint8_t> bytes;
  bool itemsEnded = false;
  reader.ReadInPieces(
      begin,
      static_cast<std::size_t>(std::min({claimed, reader.BytesFrom(begin), static_cast<std::uint64_t>(kMaxIlstBytes)})),
      bytes, [&](std::span<const std::uint8_t> held) { return itemsEnded = IlstItemsEnd(held, claimed); });
  // The file ends before the ilst does (not the limit of the read, nor the
  // end of its items).
  const bool fileEnds = bytes.size() < claimed && bytes.size() < kMaxIlstBytes && !itemsEnded;
  const std::span<const std::uint8_t> held(bytes);

  TagRead read;
  Step stop = Step::end;
  std::uint64_t stopAt = 0;
  for (std::uint64_t at = 0; at < claimed;) {
    Box item;
    const std::span<const std::uint8_t> rest =
        at < held.size() ? held.subspan(static_cast<std::size_t>(at)) : held.last(0);
    const Step step = ParseHeader(rest, begin + at, claimed - at, claimed - at, item);
    if (step == Step::end) break;
    if (step == Step::broken) {
      stop = Step::broken;
      stopAt = begin + at;
      break;
    }
    if (step == Step::cut || item.End() > begin + held.size()) {
      stop = fileEnds ? Step::cut : Step::end;
      stopAt = begin + held.size();
      break;
    }
    const std::span<const std::uint8_t> children = held.subspan(
        static_cast<std::size_t>(item.Begin() - begin), static_cast<std::size_t>(item.size - item.headerBytes));
    const auto wanted = std::ranges::find(kWantedItems, item.type, &WantedItem::type);
    if (wanted != kWantedItems.end())
      ReadItem(*wanted, children, read.values, encoding);
    else if (item.type == kFreeform)
      if (const std::optional<WantedItem> freeform = FreeformItem(children))
        ReadItem(*freeform, children, read.values, encoding);
    at += item.size;
  }
  if (read.values[TagField::title].empty()) {
    if (stop == Step::broken) read.problem = BrokenAt(stopAt);
    if (stop == Step::cut) read.problem = CutAt(stopAt);
  }
  return read;
}

// moov/udta/meta/ilst, by the headers of the boxes on the way.
TagRead MoovTags(Reader& reader, const Box& moov, TextEncoding encoding) {
  const Search udta = FindChild(reader, moov.Begin(), moov.End(), kUdta);
  if (udta.step != Step::box) return NotFound(udta);
  const Search meta = FindChild(reader, udta.box.Begin(), udta.box.End(), kMeta);
  if (meta.step != Step::box) return NotFound(meta);
  const Search ilst = FindChild(reader, MetaChildren(reader, meta.box), meta.box.End(), kIlst);
  if (ilst.step != Step::box) return NotFound(ilst);
  return IlstTags(reader, ilst.box, encoding);
}

}  // namespace

TagRead Mp4TagsFromSource(ByteSource& file, TextEncoding encoding) {
  Reader reader(file);
  if (reader.size() == 0) return {{}, "not an MP4 file"};
  std::uint64_t at = 0;
  for (int n = 0; n < kMostBoxes && at < reader.size(); ++n) {
    Box box;
    std::uint64_t cutAt = 0;
    // A top-level box may claim more than the file holds; one of size 0
    // runs to the file's end.
    const std::uint64_t toFileEnd = reader.size() - at;
    const Step step = reader.HeaderAt(at, kNoEnd - at, toFileEnd, box, cutAt);
    if (n == 0 && (step != Step::box || box.type != kFtyp)) return {{}, "not an MP4 file"};
    // A few bytes at the end that make no box.
    if (step == Step::cut || step == Step::end) break;
    if (step == Step::broken) return {{}, BrokenAt(at)};
    if (box.type == kMoov) return MoovTags(reader, box, encoding);
    if (box.size > toFileEnd) return {{}, "a box at byte " + std::to_string(at) + " runs past the end of the file"};
    at = box.End();
  }
  return {};
}
