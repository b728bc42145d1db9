/*
 * Turns file identities and recorded facts into text fields and back, and decides whether a file
 * found now is the recorded one. Reading is strict: a malformed field gives nullopt, not a partial
 * value. What IdentityText and FactsFields write, IdentityFromText and FactsFromFields read back
 * unchanged.
 */
#include "cli/system/identity.h"

#include <charconv>

namespace {

template <typename Number>
std::optional<Number> NumberOf(const Text& text) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that doesn't fit, so "12x" yields 12 without an error;
  // only the end check rejects it.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

Text IdentityText(const FileIdentity& identity) {
  return Text(identity.kind == FileIdentity::Kind::inode ? "i:" : "s:") + std::to_string(identity.first) + ":" +
         std::to_string(identity.second);
}

std::optional<FileIdentity> IdentityFromText(const Text& text) {
  // The shortest valid text, "i:1:2", has five characters.
  if (text.size() < 5 || text[1] != ':' || (text[0] != 'i' && text[0] != 's')) return std::nullopt;
  FileIdentity identity;
  identity.kind = text[0] == 'i' ? FileIdentity::Kind::inode : FileIdentity::Kind::sizeAndTime;
  const char* begin = text.data() + 2;
  const char* end = text.data() + text.size();
  auto [afterFirst, error] = std::from_chars(begin, end, identity.first);
  // The end is checked before afterFirst is read, since "s:123" leaves it there.
  if (error != std::errc() || afterFirst == end || *afterFirst != ':') return std::nullopt;
  auto [afterSecond, error2] = std::from_chars(afterFirst + 1, end, identity.second);
  if (error2 != std::errc() || afterSecond != end) return std::nullopt;
  return identity;
}

bool IsRecordedFile(const FileStamp& now, const FileIdentity& identity, const std::optional<FileFacts>& facts) {
  if (now.identity != identity) return false;
  // Equal identities of this kind already agree in size and time, so facts could add nothing.
  if (identity.kind == FileIdentity::Kind::sizeAndTime || !facts) return true;
  if (facts->born && now.born) return *facts->born == *now.born;
  return facts->size == now.size && facts->modified == now.modified;
}

std::vector<Text> FactsFields(const FileFacts& facts) {
  return {std::to_string(facts.size), std::to_string(facts.modified),
          facts.born ? std::to_string(*facts.born) : Text("-")};
}

std::optional<FileFacts> FactsFromFields(const Text& size, const Text& modified, const Text& born) {
  const std::optional<std::uint64_t> bytes = NumberOf<std::uint64_t>(size);
  const std::optional<std::int64_t> time = NumberOf<std::int64_t>(modified);
  const std::optional<std::uint64_t> birth = NumberOf<std::uint64_t>(born);
  // A missing birth time is accepted only when written as "-".
  if (!bytes || !time || (!birth && born != "-")) return std::nullopt;
  return FileFacts{*bytes, *time, birth};
}
