// The floor of the benchmark of lirenno-cli: the least any program must do
// to rename a tree of audio files after their tags, without taking the tags
// apart.
//   rename_floor [--plan] DIR LAYOUT [DONE]
// LAYOUT is what make_bench_tree printed: for each extension the byte
// ranges that hold the tag of every file of that kind. Walks the tree, then
// for each file of those kinds reads exactly these ranges, checks with
// lstat that the target name (the name with "r_" before it) is free and
// renames the file; with --plan, the floor of a plan, it stops before the
// rename. Writes the renames made to DONE, for undo_floor.
// Prints nothing; exits 1 when a step failed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ranges = std::vector<std::pair<off_t, size_t>>;
using Layout = std::map<std::string, Ranges>;

Layout ReadLayout(const char* path) {
  Layout layout;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string extension, range;
    fields >> extension;
    while (fields >> range) {
      const size_t plus = range.find('+');
      layout[extension].emplace_back(std::stoll(range.substr(0, plus)), std::stoull(range.substr(plus + 1)));
    }
  }
  return layout;
}

const Ranges* RangesOf(const Layout& layout, const char* name) {
  const char* dot = std::strrchr(name, '.');
  const auto found = dot ? layout.find(dot) : layout.end();
  return found == layout.end() ? nullptr : &found->second;
}

struct Entry {
  std::string folder, name;
  const Ranges* ranges;
};

void Walk(const std::string& folder, const Layout& layout, std::vector<Entry>& entries) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    if (entry->d_type == DT_DIR)
      Walk(folder + "/" + entry->d_name, layout, entries);
    else if (const Ranges* ranges = RangesOf(layout, entry->d_name); entry->d_type == DT_REG && ranges)
      entries.push_back({folder, entry->d_name, ranges});
  }
  closedir(dir);
}

bool ReadRanges(const std::string& path, const Ranges& ranges, std::vector<char>& buffer) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  bool read = true;
  for (const auto& [offset, length] : ranges) {
    if (buffer.size() < length) buffer.resize(length);
    read = read && pread(fd, buffer.data(), length, offset) == static_cast<ssize_t>(length);
  }
  close(fd);
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  const bool plan = argc > 1 && std::strcmp(argv[1], "--plan") == 0;
  if (plan) {
    --argc;
    ++argv;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: rename_floor [--plan] DIR LAYOUT [DONE]\n");
    return 2;
  }
  const Layout layout = ReadLayout(argv[2]);
  if (layout.empty()) {
    std::fprintf(stderr, "rename_floor: no layout in %s\n", argv[2]);
    return 2;
  }
  std::vector<Entry> entries;
  Walk(argv[1], layout, entries);
  int failures = 0;
  std::vector<char> buffer;
  std::string done;
  for (const Entry& e : entries) {
    const std::string from = e.folder + "/" + e.name;
    const std::string to = e.folder + "/r_" + e.name;
    struct stat taken;
    if (!ReadRanges(from, *e.ranges, buffer) || lstat(to.c_str(), &taken) == 0 || errno != ENOENT ||
        (!plan && rename(from.c_str(), to.c_str()) != 0))
      ++failures;
    else
      done += from + '\t' + to + '\n';
  }
  if (argc == 4) std::ofstream(argv[3]) << done;
  return failures == 0 ? 0 : 1;
}
