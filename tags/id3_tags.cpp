#include "tags/id3_tags.h"

#include <algorithm>
#include <optional>

#include "tags/byte_order.h"
#include "text/byte_search.h"
#include "text/cp1252.h"
#include "text/numbers.h"

namespace {

// Frame headers: ID3v2.2 has a three-letter identifier, a three-byte size
// and no flags; later versions four of each and two flag bytes. The size
// follows the identifier and is as long.
struct FrameLayout {
  std::size_t idBytes;
  std::size_t headerBytes;
};

FrameLayout LayoutOf(std::uint8_t version) { return version == 2 ? FrameLayout{3, 6} : FrameLayout{4, 10}; }

// Tag header flags.
constexpr std::uint8_t kUnsynchronised = 0x80;
constexpr std::uint8_t kExtendedHeader = 0x40;  // ID3v2.2: the tag is compressed

std::span<const std::uint8_t> BytesOf(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// 7 bits in each byte.
std::uint32_t Synchsafe(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 0;
  for (std::uint8_t b : bytes) value = value << 7 | (b & 0x7F);
  return value;
}

// ID3v2.4 writes frame sizes synchsafe, earlier versions plainly.
std::uint32_t FrameSize(std::span<const std::uint8_t> header, std::uint8_t version) {
  FrameLayout layout = LayoutOf(version);
  auto size = header.subspan(layout.idBytes, layout.idBytes);
  return version == 4 ? Synchsafe(size) : static_cast<std::uint32_t>(BigEndian(size));
}

bool IsFrameIdChar(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The values of a text frame's data, each up to its terminator (a zero byte,
// or a zero unit in UTF-16), decoded by the frame's encoding byte into the
// output encoding and made tag values. A UTF-16 value may begin with its own
// byte-order mark; one without takes the order of the value before.
std::vector<Text> DecodeFrameValues(std::uint8_t frameEncoding, std::span<const std::uint8_t> text,
                                    TextEncoding encoding) {
  std::vector<Text> values;
  if (frameEncoding > 3) return values;
  const bool utf16 = frameEncoding == 1 || frameEncoding == 2;
  bool bigEndian = frameEncoding == 2;
  do {
    if (!utf16) {
      const std::size_t end = UpToZeroByte(text).size();
      values.push_back(TagValue(frameEncoding == 0 ? Latin1Text(text.first(end), encoding)
                                                   : Utf8OrLatin1Text(text.first(end), encoding),
                                encoding));
      text = text.subspan(std::min(text.size(), end + 1));
      continue;
    }
    const bool marked =
        text.size() >= 2 && ((text[0] == 0xFE && text[1] == 0xFF) || (text[0] == 0xFF && text[1] == 0xFE));
    if (frameEncoding == 1 && marked) {
      bigEndian = text[0] == 0xFE;
      text = text.subspan(2);
    }
    std::size_t end = 0;
    while (end + 1 < text.size() && (text[end] != 0 || text[end + 1] != 0)) end += 2;
    values.push_back(TagValue(Utf16Text(text.first(std::min(end, text.size())), bigEndian, encoding), encoding));
    text = text.subspan(std::min(text.size(), end + 2));
  } while (!text.empty());
  return values;
}

// The values of a text frame from its header and its data (as far as the
// bytes go); none for compressed or encrypted data, which cannot be read here.
std::vector<Text> FrameValues(std::uint8_t version, std::uint8_t tagFlags, std::span<const std::uint8_t> header,
                              std::span<const std::uint8_t> data, TextEncoding encoding) {
  std::size_t skip = 0;
  std::vector<std::uint8_t> restored;
  if (version == 3) {
    std::uint8_t format = header[9];
    if (format & 0xC0) return {};
    if (format & 0x20) skip = 1;  // group identifier
  } else if (version == 4) {
    std::uint8_t format = header[9];
    if (format & 0x0C) return {};
    if (format & 0x40) skip += 1;  // group identifier
    if (format & 0x01) skip += 4;  // data length indicator
    if (data.size() < skip) return {};
    if ((format & 0x02) || (tagFlags & kUnsynchronised)) {
      restored = Resynchronised(data.subspan(skip));
      data = restored;
      skip = 0;
    }
  }
  if (data.size() <= skip) return {};
  return DecodeFrameValues(data[skip], data.subspan(skip + 1), encoding);
}

std::string_view WantedId(std::size_t i, std::uint8_t version) {
  return version == 2 ? kWantedFrames[i].idV22 : kWantedFrames[i].id;
}

int WantedIndex(std::span<const std::uint8_t> id, std::uint8_t version) {
  for (std::size_t i = 0; i < kWantedFrames.size(); ++i) {
    const std::string_view wanted = WantedId(i, version);
    if (!wanted.empty() && std::ranges::equal(id, BytesOf(wanted))) return static_cast<int>(i);
  }
  return -1;
}

bool Needed(std::size_t i, FieldSet needs) { return (needs & FieldBit(kWantedFrames[i].field)) != 0; }

// Where the frames begin in the (restored) tag body, past an extended
// header; nullopt when that header does not fit.
std::optional<std::size_t> FirstFrame(std::span<const std::uint8_t> body, std::uint8_t version, std::uint8_t flags) {
  if (version == 2 || !(flags & kExtendedHeader)) return 0;
  if (body.size() < 4) return std::nullopt;
  // ID3v2.3 counts the header without its size field, ID3v2.4 with it.
  std::uint64_t bytes = version == 3 ? 4 + BigEndian(body.first(4)) : Synchsafe(body.first(4));
  if (bytes < 4 || bytes > body.size()) return std::nullopt;
  return static_cast<std::size_t>(bytes);
}

// A user text's values under the field its description names, unless an
// earlier frame of the description gave them.
void AddUserText(TagValues& fields, const std::vector<Text>& values) {
  if (values.size() < 2) return;
  const std::optional<TagField> field = SharedFieldNamed(UpperText(values.front()));
  if (!field || !fields[*field].empty()) return;
  for (std::size_t i = 1; i < values.size(); ++i) AddValue(fields, *field, values[i]);
}

// A field ends at its first zero byte: taggers leave older bytes after it,
// and a zero inside a name would cut the target path short at that point.
Text FieldText(std::span<const std::uint8_t> trailer, std::size_t offset, TextEncoding encoding,
               std::size_t length = 30) {
  return TagValue(Latin1Text(UpToZeroByte(trailer.subspan(offset, length)), encoding), encoding);
}

}  // namespace

std::int32_t FindFirstBytes(std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern) {
  // Tag windows stay far below 2 GiB.
  return static_cast<std::int32_t>(FindPattern(window, pattern));
}

bool HasId3v2Header(std::span<const std::uint8_t> head) {
  return head.size() >= 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3';
}

std::size_t Id3v2TagBytes(std::span<const std::uint8_t> head) {
  if (!HasId3v2Header(head) || head.size() < kId3v2HeaderBytes) return 0;
  return std::min<std::size_t>(kId3v2HeaderBytes + Synchsafe(head.subspan(6, 4)), kMaxId3v2TagBytes);
}

std::vector<std::uint8_t> Resynchronised(std::span<const std::uint8_t> bytes) {
  std::vector<std::uint8_t> out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out.push_back(bytes[i]);
    if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0) ++i;
  }
  return out;
}

Id3v2Frames Id3v2TagFrames(std::span<const std::uint8_t> tag, const ByteSearch& search, TextEncoding encoding,
                           FieldSet needs) {
  Id3v2Frames frames;
  const std::size_t tagBytes = Id3v2TagBytes(tag);
  if (tagBytes == 0) return frames;
  const std::uint8_t version = tag[3], flags = tag[5];
  if (version < 2 || version > 4 || (version == 2 && (flags & kExtendedHeader))) return frames;

  const bool truncated = tag.size() < tagBytes;
  std::span<const std::uint8_t> body = tag.first(std::min(tag.size(), tagBytes)).subspan(kId3v2HeaderBytes);
  // Before ID3v2.4 the whole tag is unsynchronised, later each frame's data.
  std::vector<std::uint8_t> restored;
  if (version < 4 && (flags & kUnsynchronised)) {
    restored = Resynchronised(body);
    body = restored;
  }
  const FrameLayout layout = LayoutOf(version);
  std::optional<std::size_t> first = FirstFrame(body, version, flags);
  if (!first) {
    frames.cut = truncated;
    return frames;
  }
  bool broken = false;
  std::size_t pos = *first;
  while (pos < body.size() && body[pos] != 0) {  // zero bytes: the padding
    if (body.size() - pos < layout.headerBytes) break;
    std::span<const std::uint8_t> header = body.subspan(pos, layout.headerBytes);
    if (!std::ranges::all_of(header.first(layout.idBytes), IsFrameIdChar)) {
      broken = true;
      break;
    }
    const std::uint32_t size = FrameSize(header, version);
    std::span<const std::uint8_t> data = body.subspan(pos + layout.headerBytes);
    const bool clipped = size > data.size();
    data = data.first(std::min<std::size_t>(size, data.size()));
    const std::span<const std::uint8_t> id = header.first(layout.idBytes);
    if (int i = WantedIndex(id, version); i >= 0 && !frames.found[i]) {
      frames.found[i] = true;
      frames.clipped[i] = clipped;
      frames.values[i] = FrameValues(version, flags, header, data, encoding);
    } else if (i < 0 && std::ranges::equal(id, BytesOf(version == 2 ? kUserTextFrameV22 : kUserTextFrame))) {
      AddUserText(frames.userTexts, FrameValues(version, flags, header, data, encoding));
    }
    if (clipped) break;
    pos += layout.headerBytes + data.size();
  }
  // Out of bytes before the padding or the tag's end.
  frames.cut = truncated && !broken && (pos >= body.size() || body[pos] != 0);
  if (broken) {
    std::vector<std::uint8_t> head(tag.begin(), tag.begin() + kId3v2HeaderBytes);
    head.insert(head.end(), body.begin(), body.begin() + std::min(body.size(), kMp3HeadBytes - kId3v2HeaderBytes));
    for (std::size_t i = 0; i < kWantedFrames.size(); ++i) {
      const std::string_view id = WantedId(i, version);
      if (frames.found[i] || !Needed(i, needs) || id.empty()) continue;
      if (const Text text = Id3v2FrameText(head, id, search, encoding); !text.empty()) frames.values[i] = {text};
    }
  }
  return frames;
}

bool Id3v2FramesEnd(std::span<const std::uint8_t> tag) {
  // Needing no field, the walk looks for none by search.
  return !Id3v2TagFrames(tag, FindFirstBytes, TextEncoding::utf8, 0).cut;
}

Text Id3v2FrameText(std::span<const std::uint8_t> head, std::string_view frameId, const ByteSearch& search,
                    TextEncoding encoding) {
  head = head.first(std::min(head.size(), kMp3HeadBytes));
  if (head.size() < kId3v2HeaderBytes) return Text();
  const std::uint8_t version = head[3];
  const FrameLayout layout = LayoutOf(version);
  std::int32_t found = search(head, BytesOf(frameId));
  if (found <= 1) return Text();
  auto pos = static_cast<std::size_t>(found);
  if (pos > head.size() || head.size() - pos <= layout.headerBytes) return Text();
  std::span<const std::uint8_t> header = head.subspan(pos, layout.headerBytes);
  std::span<const std::uint8_t> data = head.subspan(pos + layout.headerBytes);
  const std::vector<Text> values = FrameValues(
      version, head[5], header, data.first(std::min<std::size_t>(data.size(), FrameSize(header, version))), encoding);
  return values.empty() ? Text() : values.front();
}

TagValues Id3v2Values(const Id3v2Frames& frames) {
  TagValues tags;
  for (std::size_t i = 0; i < kWantedFrames.size(); ++i) {
    const TagField field = kWantedFrames[i].field;
    // A field that an earlier frame gave (TDRC before TYER) keeps it.
    if (!tags[field].empty()) continue;
    for (const Text& value : frames.values[i])
      AddValue(tags, field, field == TagField::track ? NumberOrText(value) : value);
  }
  MergeMissing(tags, frames.userTexts);
  return tags;
}

TagValues Id3v1Values(std::span<const std::uint8_t> trailer, TextEncoding encoding) {
  TagValues tags;
  if (trailer.size() < kId3v1Bytes) return tags;
  trailer = trailer.last(kId3v1Bytes);
  if (UpperText(BytesText(trailer.first(3))) != "TAG") return tags;
  tags[TagField::title] = FieldText(trailer, 3, encoding);
  tags[TagField::artist] = FieldText(trailer, 33, encoding);
  tags[TagField::album] = FieldText(trailer, 63, encoding);
  tags[TagField::date] = FieldText(trailer, 93, encoding, 4);
  // Only ID3v1.1 keeps a track: a zero byte ends the comment before it. In
  // ID3v1.0 byte 126 is the comment's last letter.
  if (trailer[125] == 0 && trailer[126] != 0) tags[TagField::track] = IntToText(trailer[126]);
  return tags;
}
