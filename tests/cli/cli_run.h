#pragma once
// lirenno-cli run as a user runs it, on trees of real tagged files in a
// fresh temporary folder: the fixture of the tests of the built tool.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "cli/journal/journal.h"
#include "cli/journal/record_lines.h"
#include "tests/support/journal_text.h"
#include "text/text.h"

namespace fs = std::filesystem;

inline Text U8(std::u8string_view s) { return Text(s.begin(), s.end()); }

inline const Text kNames = Text(LIRENNO_OWN_FIXTURE_DIR) + "/names/";
inline const Text kOgg = Text(LIRENNO_OWN_FIXTURE_DIR) + "/ogg/";
// The names the fixtures get, out of the test macros, which quote their
// arguments in the execution character set.
inline const Text kCzechName = U8(u8"/Dvořák - Rusalka, Měsíčku.mp3");
inline const Text kPolishName = U8(u8"/Česká - Łódź nocą.ogg");
inline const Text kPolishName2 = U8(u8"/Česká - Łódź nocą (2).ogg");

struct Ran {
  int status = -1;
  Text out;
  Text err;
};

inline Text ReadFile(const Text& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline Text Base64Of(const Text& bytes) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  Text out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = 0;
    for (std::size_t k = 0; k < 3; ++k)
      group = group << 8 | (i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    for (std::size_t k = 0; k < 4; ++k) out += i + k <= bytes.size() ? kDigits[group >> (18 - 6 * k) & 63] : '=';
  }
  return out;
}

inline std::vector<Text> Lines(const Text& text) {
  std::vector<Text> lines;
  std::istringstream in(text);
  for (Text line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The records of a journal whose lines check.
inline std::vector<std::vector<Text>> Records(const Text& journal) {
  std::vector<std::vector<Text>> records;
  for (const Text& line : Lines(journal))
    if (std::optional<std::vector<Text>> fields = RecordFields(line)) records.push_back(std::move(*fields));
  return records;
}

class CliRun : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lirenno-cli-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
    music_ = root_ + "/music";
    fs::create_directories(music_);
    setenv("XDG_STATE_HOME", (root_ + "/state").c_str(), 1);
  }
  void TearDown() override {
    for (const Text& path : immutable_) std::system(("chattr -i '" + path + "'").c_str());
    fs::remove_all(root_);
  }

  // Runs the tool (or another program); started, it may be killed by the
  // caller through pid.
  pid_t Start(const std::vector<Text>& args, const char* program = LIRENNO_CLI) {
    std::vector<char*> argv{const_cast<char*>(program)};
    for (const Text& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      const int out = open((root_ + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int err = open((root_ + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 1);
      dup2(err, 2);
      execvp(program, argv.data());
      _exit(127);
    }
    return pid;
  }
  Ran Finish(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), ReadFile(root_ + "/out"),
            ReadFile(root_ + "/err")};
  }
  Ran Run(const std::vector<Text>& args, const char* program = LIRENNO_CLI) { return Finish(Start(args, program)); }

  Text Copy(const Text& fixture, const Text& relative) {
    const Text target = music_ + "/" + relative;
    fs::create_directories(fs::path(target).parent_path());
    fs::copy_file(fixture, target);
    return target;
  }

  // Every entry below the music folder: its bytes, or where a link points.
  std::map<Text, Text> Snapshot() {
    std::map<Text, Text> tree;
    for (const auto& entry : fs::recursive_directory_iterator(music_)) {
      const Text relative = fs::relative(entry.path(), music_).string();
      if (entry.is_symlink())
        tree[relative] = "link " + fs::read_symlink(entry.path()).string();
      else if (entry.is_regular_file())
        tree[relative] = ReadFile(entry.path().string());
      else
        tree[relative] = entry.is_directory() ? "folder" : "other";
    }
    return tree;
  }

  Text root_;
  Text music_;
  std::vector<Text> immutable_;
};

// "rename A -> B" of the plan's lines, "rename A -> B: renamed" of apply's.
inline std::vector<Text> Renames(const Text& out, const Text& ending) {
  std::vector<Text> renames;
  for (const Text& line : Lines(out))
    if (line.starts_with("rename ")) renames.push_back(line.substr(0, line.size() - ending.size()));
  return renames;
}

