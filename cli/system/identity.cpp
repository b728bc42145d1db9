#include "cli/system/identity.h"

#include <charconv>

Text IdentityText(const FileIdentity& identity) {
  return Text(identity.kind == FileIdentity::Kind::inode ? "i:" : "s:") + std::to_string(identity.first) + ":" +
         std::to_string(identity.second);
}

std::optional<FileIdentity> IdentityFromText(const Text& text) {
  if (text.size() < 5 || text[1] != ':' || (text[0] != 'i' && text[0] != 's')) return std::nullopt;
  FileIdentity identity;
  identity.kind = text[0] == 'i' ? FileIdentity::Kind::inode : FileIdentity::Kind::sizeAndTime;
  const char* begin = text.data() + 2;
  const char* end = text.data() + text.size();
  auto [afterFirst, error] = std::from_chars(begin, end, identity.first);
  if (error != std::errc() || afterFirst == end || *afterFirst != ':') return std::nullopt;
  auto [afterSecond, error2] = std::from_chars(afterFirst + 1, end, identity.second);
  if (error2 != std::errc() || afterSecond != end) return std::nullopt;
  return identity;
}
