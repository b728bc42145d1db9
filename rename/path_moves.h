#pragma once
// The moves of a plan: for each path a rename touched, the real path of the
// file it holds now, or none where a rename took the file away. A plan of a
// whole collection holds two a file, so they are kept compact: the names in
// one arena, each folder once, an index open-addressed by hash; a plain map
// of strings costs some four times as much.
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/text.h"

// What a plan's moves say of a path: untouched by them, or the real path of
// the file it holds now, none where a rename took the file away.
struct PlannedPath {
  bool touched = false;
  std::optional<Text> real;  // when touched
};

class PathMoves {
 public:
  PlannedPath Find(std::string_view key) const;
  void Set(std::string_view key, std::optional<std::string_view> real);

 private:
  // A path as a folder of folders_ and a name in a piece of names_.
  struct Spelling {
    std::uint32_t folder;
    std::uint32_t length;
    std::uint32_t piece;
    std::uint32_t at;
  };
  static constexpr std::uint32_t kGone = UINT32_MAX;
  struct Move {
    std::uint32_t key;   // in spellings_
    std::uint32_t real;  // in spellings_, or kGone
    std::uint32_t hash;  // of the key, for the index to grow without reading the keys
  };

  std::uint32_t Spell(std::string_view path);
  bool Spells(const Spelling& spelling, std::string_view path) const;
  Text Spelled(std::uint32_t spelling) const;
  // The slot of key in the index, or the empty one where it would go.
  std::size_t SlotOf(std::string_view key, std::uint32_t hash) const;
  void Grow();

  std::string_view NameOf(const Spelling& spelling) const;

  // All grow in pieces, never copied to a larger block: a copy would hold
  // the old and the new block at once.
  std::vector<Text> names_;
  std::unordered_map<Text, std::uint32_t> folderIds_;
  std::vector<const Text*> folders_;  // the keys of folderIds_, by id
  std::deque<Spelling> spellings_;
  std::deque<Move> moves_;
  std::vector<std::uint32_t> slots_;  // a move's index + 1; 0: empty
};
