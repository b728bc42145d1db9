#include "rename/path_moves.h"

#include <algorithm>
#include <functional>

namespace {

// The names are kept in pieces of this size; a longer name has one of its own.
constexpr std::size_t kNamePiece = 1 << 20;

std::uint32_t HashOf(std::string_view key) { return static_cast<std::uint32_t>(std::hash<std::string_view>()(key)); }

// Where a path is split into its folder, held once, and its name: after
// its last separator of either kind. Any split would be exact; this one
// shares the folders.
std::size_t NameStart(std::string_view path) {
  const std::size_t cut = path.find_last_of("/\\");
  return cut == std::string_view::npos ? 0 : cut + 1;
}

}  // namespace

PlannedPath PathMoves::Find(std::string_view key) const {
  if (slots_.empty()) return {};
  const std::uint32_t slot = slots_[SlotOf(key, HashOf(key))];
  if (slot == 0) return {};
  const Move& move = moves_[slot - 1];
  if (move.real == kGone) return {true, std::nullopt};
  return {true, Spelled(move.real)};
}

void PathMoves::Set(std::string_view key, std::optional<std::string_view> real) {
  // The real name of a rename's target is most often the key set just
  // before: the old name, where names are compared as they are spelled.
  std::uint32_t realSpelling = kGone;
  if (real) {
    const bool spelledLast = !spellings_.empty() && Spells(spellings_.back(), *real);
    realSpelling = spelledLast ? static_cast<std::uint32_t>(spellings_.size() - 1) : Spell(*real);
  }
  if ((moves_.size() + 1) * 2 > slots_.size()) Grow();
  const std::uint32_t hash = HashOf(key);
  const std::size_t slot = SlotOf(key, hash);
  if (slots_[slot] != 0) {
    moves_[slots_[slot] - 1].real = realSpelling;
    return;
  }
  moves_.push_back({Spell(key), realSpelling, hash});
  slots_[slot] = static_cast<std::uint32_t>(moves_.size());
}

std::uint32_t PathMoves::Spell(std::string_view path) {
  const std::size_t start = NameStart(path);
  const auto [folder, added] =
      folderIds_.try_emplace(Text(path.substr(0, start)), static_cast<std::uint32_t>(folders_.size()));
  if (added) folders_.push_back(&folder->first);
  const std::string_view name = path.substr(start);
  if (names_.empty() || names_.back().size() + name.size() > names_.back().capacity()) {
    names_.emplace_back();
    names_.back().reserve(std::max(kNamePiece, name.size()));
  }
  Text& piece = names_.back();
  spellings_.push_back({folder->second, static_cast<std::uint32_t>(name.size()),
                        static_cast<std::uint32_t>(names_.size() - 1), static_cast<std::uint32_t>(piece.size())});
  piece.append(name);
  return static_cast<std::uint32_t>(spellings_.size() - 1);
}

bool PathMoves::Spells(const Spelling& spelling, std::string_view path) const {
  const Text& folder = *folders_[spelling.folder];
  return path.size() == folder.size() + spelling.length && path.starts_with(folder) &&
         path.substr(folder.size()) == NameOf(spelling);
}

std::string_view PathMoves::NameOf(const Spelling& spelling) const {
  return std::string_view(names_[spelling.piece]).substr(spelling.at, spelling.length);
}

Text PathMoves::Spelled(std::uint32_t spelling) const {
  const Spelling& s = spellings_[spelling];
  Text path = *folders_[s.folder];
  path += NameOf(s);
  return path;
}

std::size_t PathMoves::SlotOf(std::string_view key, std::uint32_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    const std::uint32_t held = slots_[slot];
    if (held == 0) return slot;
    const Move& move = moves_[held - 1];
    if (move.hash == hash && Spells(spellings_[move.key], key)) return slot;
  }
}

void PathMoves::Grow() {
  // A power of two, at most half full: the probes stay short.
  std::vector<std::uint32_t> slots(slots_.empty() ? 64 : slots_.size() * 2, 0);
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = 0; i < moves_.size(); ++i) {
    std::size_t slot = moves_[i].hash & mask;
    while (slots[slot] != 0) slot = (slot + 1) & mask;
    slots[slot] = static_cast<std::uint32_t>(i + 1);
  }
  slots_ = std::move(slots);
}
