#include "tags/ape_files.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "tags/end_tags.h"
#include "text/byte_search.h"

namespace {

// What the audio of each kind begins with.
constexpr std::array<std::string_view, 4> kSignatures{"wvpk", "MPCK", "MP+", "MAC "};

}  // namespace

TagRead ApeFileTagsFromSource(ByteSource& file, TextEncoding encoding) {
  std::array<std::uint8_t, kApeFooterBytes> bytes{};
  const std::span<const std::uint8_t> head = std::span(bytes).first(file.ReadAt(0, bytes));
  const auto signature = std::ranges::find_if(kSignatures, [head](std::string_view s) { return BytesAt(head, 0, s); });
  if (signature != kSignatures.end()) return EndTagValues(file, LocateEndTags(file, signature->size()), encoding);
  // A tag on its own, its items after its header, perhaps cut short, and
  // perhaps with a trailer after it.
  const std::optional<ApeFooter> header = ParseApeFooter(head);
  if (!header) return {{}, "not a WavPack, Musepack or Monkey's Audio file"};
  EndTags where = LocateEndTags(file, kApeFooterBytes + std::uint64_t{header->tagBytes});
  where.ape = ApeItems{{kApeFooterBytes, header->tagBytes - kApeFooterBytes}, header->itemCount};
  return EndTagValues(file, where, encoding);
}
