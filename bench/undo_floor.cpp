// The floor of the benchmark of lirenno-cli's undo: the least any program
// must do to take a run's renames back: read the list of them and rename
// each file back, the last first.
//   undo_floor DONE
// DONE is what rename_floor wrote: "OLD<tab>NEW" a line. Prints nothing;
// exits 1 when a rename failed.
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: undo_floor DONE\n");
    return 2;
  }
  std::vector<std::pair<std::string, std::string>> renames;
  std::ifstream in(argv[1]);
  for (std::string line; std::getline(in, line);) {
    const std::size_t tab = line.find('\t');
    renames.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  int failures = 0;
  for (auto it = renames.rbegin(); it != renames.rend(); ++it)
    if (std::rename(it->second.c_str(), it->first.c_str()) != 0) ++failures;
  return failures == 0 ? 0 : 1;
}
