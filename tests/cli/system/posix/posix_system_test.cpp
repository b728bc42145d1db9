// lirenno-cli's file system on Linux, on real names in a temporary folder.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "cli/system/native_system.h"

namespace fs = std::filesystem;

namespace {

// A name is free only when lstat rules it out, or when it cannot be a name:
// then the rename is tried and refused with the system's reason.
TEST(PosixFileSystem, ANameIsTakenUnlessTheSystemRulesItOut) {
  char pattern[] = "/tmp/lirenno-posix-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const Text root = pattern;
  std::ofstream(root + "/song.mp3") << "x";
  fs::create_directory(root + "/folder.mp3");
  fs::create_symlink(root + "/gone.mp3", root + "/dangling.mp3");
  fs::create_symlink(root + "/loop", root + "/loop");
  NativeSystem system;
  SystemFileSystem& files = system.Files();
  const struct {
    Text name;
    bool taken;
  } cases[] = {
      {"song.mp3", true},       {"folder.mp3", true},          {"dangling.mp3", true},
      {"SONG.MP3", false},      {"free.mp3", false},           {"nowhere/a.mp3", false},
      {"song.mp3/a.mp3", false}, {Text(300, 'a') + ".mp3", false}, {"loop/a.mp3", true},
  };
  for (const auto& c : cases) EXPECT_EQ(files.Exists(root + "/" + c.name), c.taken) << c.name;
  fs::remove_all(root);
}

// XDG_CONFIG_HOME counts only as an absolute path, as the base directory
// rules say; else the file lies below HOME.
TEST(PosixSystem, ConfigPathFollowsTheXdgRules) {
  const struct {
    const char* configHome;  // nullptr: not set
    const char* home;
    Text path;
  } cases[] = {
      {"/x/conf", "/home/u", "/x/conf/lirenno/config.toml"},
      {"relative/conf", "/home/u", "/home/u/.config/lirenno/config.toml"},
      {"", "/home/u", "/home/u/.config/lirenno/config.toml"},
      {nullptr, "/home/u", "/home/u/.config/lirenno/config.toml"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  auto set = [](const char* name, const std::optional<Text>& value) {
    value ? setenv(name, value->c_str(), 1) : unsetenv(name);
  };
  auto get = [](const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<Text>(value) : std::nullopt;
  };
  const std::optional<Text> savedConfigHome = get("XDG_CONFIG_HOME"), savedHome = get("HOME");
  NativeSystem system;
  for (const auto& c : cases) {
    set("XDG_CONFIG_HOME", c.configHome ? std::optional<Text>(c.configHome) : std::nullopt);
    set("HOME", c.home ? std::optional<Text>(c.home) : std::nullopt);
    EXPECT_EQ(system.ConfigPath(), c.path) << (c.configHome ? c.configHome : "(unset)");
  }
  set("XDG_CONFIG_HOME", savedConfigHome);
  set("HOME", savedHome);
}

}  // namespace
