/*
 * Picks the candidate with the smallest edit distance, computed with a single row of the table.
 */
#include "text/closest.h"

#include <algorithm>

Text Closest(const Text& word, const std::vector<Text>& words) {
  // Edit distance, small words only: a suggestion is for a typo.
  auto distance = [](const Text& a, const Text& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
      std::size_t diagonal = row[0];
      row[0] = i;
      for (std::size_t j = 1; j <= b.size(); ++j) {
        const std::size_t above = row[j];
        // diagonal keeps the previous row's value at j - 1, which row[j - 1] has already lost.
        row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
        diagonal = above;
      }
    }
    return row[b.size()];
  };
  Text best;
  // Starting at 3 admits at most two edits; among equals the first candidate stays.
  std::size_t bestDistance = 3;
  for (const Text& candidate : words) {
    const std::size_t d = distance(word, candidate);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidate;
    }
  }
  return best;
}
