#include "tags/id3_tags.h"

#include <algorithm>

#include "runtime/numbers.h"
#include "tags/cp1252.h"
#include "tags/tag_cleanup.h"

namespace {

// Identifier, size, two flag bytes and the encoding byte.
constexpr std::size_t kFrameHeaderBytes = 11;

std::span<const std::uint8_t> BytesOf(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// ID3v2.4 writes sizes synchsafe, 7 bits in each byte; ID3v2.3 plainly.
std::uint32_t FrameSize(std::span<const std::uint8_t, 4> size, bool synchsafe) {
  std::uint32_t value = 0;
  for (std::uint8_t b : size) value = synchsafe ? value << 7 | (b & 0x7F) : value << 8 | b;
  return value;
}

Text DecodeFrameText(std::uint8_t encoding, std::span<const std::uint8_t> text) {
  switch (encoding) {
    case 0: return BytesText(UpToZeroByte(text));
    case 1: {
      bool bigEndian = text.size() >= 2 && text[0] == 0xFE && text[1] == 0xFF;
      bool littleEndian = text.size() >= 2 && text[0] == 0xFF && text[1] == 0xFE;
      return Cp1252FromUtf16(text.subspan(bigEndian || littleEndian ? 2 : 0), bigEndian);
    }
    case 2: return Cp1252FromUtf16(text, true);
    case 3: return Cp1252FromUtf8OrBytes(UpToZeroByte(text));
    default: return Text();
  }
}

// A field ends at its first zero byte: taggers leave older bytes after it,
// and a zero inside a name would cut the target path short at that point.
Text FieldText(std::span<const std::uint8_t> trailer, std::size_t offset) {
  return TrimBlanks(BytesText(UpToZeroByte(trailer.subspan(offset, 30))));
}

}  // namespace

std::int32_t FindFirstBytes(std::span<const std::uint8_t> window, std::span<const std::uint8_t> pattern) {
  auto at = std::search(window.begin(), window.end(), pattern.begin(), pattern.end());
  return at == window.end() ? -1 : static_cast<std::int32_t>(at - window.begin());
}

bool HasId3v2Header(std::span<const std::uint8_t> head) {
  return head.size() >= 3 && head[0] == 'I' && head[1] == 'D' && head[2] == '3';
}

Text Id3v2FrameText(std::span<const std::uint8_t> head, std::string_view frameId, const ByteSearch& search) {
  head = head.first(std::min(head.size(), kMp3HeadBytes));
  std::int32_t found = search(head, BytesOf(frameId));
  if (found <= 1) return Text();
  auto pos = static_cast<std::size_t>(found);
  if (pos > head.size() || head.size() - pos < kFrameHeaderBytes) return Text();
  std::uint32_t size = FrameSize(head.subspan(pos + 4).first<4>(), head[3] == 4);
  if (size == 0) return Text();
  auto text = head.subspan(pos + kFrameHeaderBytes);
  return DecodeFrameText(head[pos + 10], text.first(std::min<std::size_t>(text.size(), size - 1)));
}

TagFields Id3v1Fields(std::span<const std::uint8_t> trailer) {
  if (trailer.size() < kId3v1Bytes) return {};
  trailer = trailer.last(kId3v1Bytes);
  if (UpperText(BytesText(trailer.first(3))) != "TAG") return {};
  TagFields tags{FieldText(trailer, 3), FieldText(trailer, 33), FieldText(trailer, 63), Text()};
  // Only ID3v1.1 keeps a track: a zero byte ends the comment before it. In
  // ID3v1.0 byte 126 is the comment's last letter.
  if (trailer[125] == 0 && trailer[126] != 0) tags.track = IntToText(trailer[126]);
  return tags;
}

Text NumberOrText(const Text& s) {
  if (s.find_first_of(".,") != Text::npos) return IsNumberish(s) ? RealToText(LeadingDecimal(s)) : s;
  Text t = TrimBlanks(s);
  int first = FirstCode(t);
  if (first == '$' || first == '&' || first == '%') return IntToText(TextToInt(s));
  return IsNumberish(t) ? RealToText(LeadingDecimal(t)) : s;
}

TagFields Mp3TagsFromBytes(std::span<const std::uint8_t> head, std::span<const std::uint8_t> trailer,
                           const ByteSearch& search) {
  TagFields tags;
  if (HasId3v2Header(head)) {
    tags.track = NumberOrText(Id3v2FrameText(head, frameIds[0], search));
    tags.album = Id3v2FrameText(head, frameIds[1], search);
    tags.artist = Id3v2FrameText(head, frameIds[2], search);
    tags.title = Id3v2FrameText(head, frameIds[3], search);
  } else {
    tags = Id3v1Fields(trailer);
  }
  if (!TextEqual(tags.title, Text())) FinishTagFields(tags);
  return tags;
}

TagFields Mp3TagsFromSource(ByteSource& file, const ByteSearch& search) {
  std::array<std::uint8_t, kMp3HeadBytes> head{};
  std::span<const std::uint8_t> read(head.data(), file.ReadAt(0, head));
  std::array<std::uint8_t, kId3v1Bytes> trailer{};
  std::span<const std::uint8_t> tail;
  const std::int64_t size = file.Size();
  if (!HasId3v2Header(read) && size >= static_cast<std::int64_t>(kId3v1Bytes) &&
      file.ReadAt(static_cast<std::uint64_t>(size) - kId3v1Bytes, trailer) == kId3v1Bytes)
    tail = trailer;
  return Mp3TagsFromBytes(read, tail, search);
}
