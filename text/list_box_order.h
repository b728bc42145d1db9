#pragma once
// The order of the window program's sorted file list, in which lirenno-cli
// takes files too, so that both programs number names that come out alike in
// the same order. The list box sorts as lstrcmpiA compares: a word sort, in
// which the letters count first, as their base letter in either case; then
// their accents; hyphens, apostrophes and control characters only where the
// texts are equal otherwise. "silence-44-s.mp3" thus comes before
// "silence-44-s-v1.mp3", as "." comes before "v".
#include <string_view>

// Code page 1252 texts as Wine's lstrcmpiA compares them in the default
// locale (alike in English and German): below 0, 0 or above 0. Texts that
// differ only in letter case, or by soft hyphens and zero bytes, are equal.
int ListBoxCompare(std::string_view a, std::string_view b);

// A path in two pieces compared as if joined, so that a folder's path need not
// be copied for each of its files: the folder with its last separator, and the
// name. No character may span the two.
struct PathPieces {
  std::string_view folder;
  std::string_view name;
};

// UTF-8 paths in the order of ListBoxCompare. A character that code page 1252
// holds weighs as its byte there, and "/" as "\", the window program's
// separator; every other character (names should be in NFC) weighs after all
// of those, by its simple case folding, and a byte that is no UTF-8 after
// every character, by its value. Within one folder, the names alone compare
// as the whole paths do.
int ListBoxComparePaths(PathPieces a, PathPieces b);
