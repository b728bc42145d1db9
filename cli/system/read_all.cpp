/*
 * Gathers pieces in one growing buffer until a read places nothing.
 */
#include "cli/system/read_all.h"

Result<Text> ReadAll(const ReadPiece& read) {
  Text bytes;
  for (;;) {
    const std::size_t have = bytes.size();
    bytes.resize(have + 65536);
    const Result<std::size_t> got = read(std::span<char>(bytes).subspan(have));
    if (!got) return Failure{got.reason()};
    // Cut to what came, so short reads leave no gap.
    bytes.resize(have + *got);
    if (*got == 0) return bytes;
  }
}
