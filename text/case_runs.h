#pragma once
// The form of the generated case tables (make_unicode_tables.py): runs of
// characters that map by one distance, and their look-up.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

// Every step-th character from first to last maps to itself plus delta.
struct FoldingRun {
  char32_t first;
  char32_t last;
  std::int32_t delta;
  std::uint8_t step;
};

// c by the runs, which are sorted by first; c itself where none holds it.
template <std::size_t N>
char32_t MappedByRuns(const FoldingRun (&runs)[N], char32_t c) {
  const FoldingRun* at = std::upper_bound(std::begin(runs), std::end(runs), c,
                                          [](char32_t x, const FoldingRun& run) { return x < run.first; });
  if (at == std::begin(runs)) return c;
  const FoldingRun& run = *(at - 1);
  if (c > run.last || (c - run.first) % run.step != 0) return c;
  return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
}
