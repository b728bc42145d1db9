// The floor of the benchmark of lirenno-cli: the least any program must do
// to rename a tree of audio files after their tags, without the tags.
//   rename_floor DIR
// Walks the tree, then for each .mp3 and .ogg file reads its first 2 KB,
// checks with lstat that the target name (the name with "r_" before it) is
// free and renames the file. Prints nothing; exits 1 when a step failed.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool IsAudio(const char* name) {
  const size_t size = std::strlen(name);
  return size > 4 && (std::strcmp(name + size - 4, ".mp3") == 0 || std::strcmp(name + size - 4, ".ogg") == 0);
}

struct Entry {
  std::string folder, name;
};

void Walk(const std::string& folder, std::vector<Entry>& entries) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    if (entry->d_type == DT_DIR)
      Walk(folder + "/" + entry->d_name, entries);
    else if (entry->d_type == DT_REG && IsAudio(entry->d_name))
      entries.push_back({folder, entry->d_name});
  }
  closedir(dir);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: rename_floor DIR\n");
    return 2;
  }
  std::vector<Entry> entries;
  Walk(argv[1], entries);
  int failures = 0;
  char head[2048];
  for (const Entry& e : entries) {
    const std::string from = e.folder + "/" + e.name;
    const std::string to = e.folder + "/r_" + e.name;
    const int fd = open(from.c_str(), O_RDONLY);
    const bool read = fd >= 0 && ::read(fd, head, sizeof head) > 0;
    if (fd >= 0) close(fd);
    struct stat taken;
    if (!read || lstat(to.c_str(), &taken) == 0 || errno != ENOENT || rename(from.c_str(), to.c_str()) != 0) ++failures;
  }
  return failures == 0 ? 0 : 1;
}
