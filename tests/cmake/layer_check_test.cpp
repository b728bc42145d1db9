// The configure-time check of the layers, run on small trees of its own: a
// platform-free folder that reaches for a system, a front end or a layer
// above it, or a folder of sources in no layer, fails the configure and
// names the place.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
  int status;
  std::string output;
};

class LayerCheck : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/lirenno-layers-XXXXXX";
    // mkdtemp puts the unique name into the array itself, so the pattern must be writable and
    // root_ can only be set after the call.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root_ = pattern;
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative) << text;
  }

  // Both output streams go to a log file inside root_, which is read back once the command has
  // ended. A command that did not exit normally, such as one ended by a signal, gives -1, so it
  // can never pass for a success.
  Outcome Shell(const std::string& command) {
    const std::string log = (root_ / "log").string();
    const int status = std::system((command + " >" + log + " 2>&1").c_str());
    std::ifstream in(log);
    std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
  }

  Outcome CheckSources() {
    return Shell("cmake -DLIRENNO_ROOT=" + root_.string() + " -P " LIRENNO_SOURCE_DIR "/cmake/layers.cmake");
  }

  // A project of one platform-free library, configured.
  Outcome Configure(const std::string& library) {
    // The check is called last, after the targets and links in the given CMake code are declared.
    // Opening the file truncates it, so each call replaces the project of the call before.
    Write("CMakeLists.txt", "cmake_minimum_required(VERSION 3.25)\nproject(layers LANGUAGES CXX)\n"
                            "include(" LIRENNO_SOURCE_DIR "/cmake/lirenno.cmake)\n"
                            "include(" LIRENNO_SOURCE_DIR "/cmake/layers.cmake)\n" +
                                library + "\nlirenno_check_platform_free_targets()\n");
    return Shell("cmake -S " + root_.string() + " -B " + (root_ / "build").string());
  }

  fs::path root_;
};

TEST_F(LayerCheck, PlatformFreeFoldersIncludeNoSystemAndNoFrontEnd) {
  const struct {
    const char* file;
    const char* line;
  } refused[] = {
      {"text/a.cpp", "#include <windows.h>"},
      {"tags/a.h", "#include \"runtime/window_services.h\""},
      {"rename/a.cpp", "  #  include <unistd.h>"},
      {"cli/run/a.cpp", "#ifdef _WIN32"},
      {"runtime/core/a.cpp", "#include <sys/stat.h>"},
      {"app/core/a.h", "#include <shlobj.h>"},
      {"cli/command/a.h", "#include \"cli/system/windows/system.h\""},
      {"tags/a.h", "#include \"rename/engine.h\""},
      {"cli/journal/a.cpp", "#include \"cli/run/walk.h\""},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.file);
    // A file left from the case before could fail the check by itself, and the nonzero status
    // would then prove nothing about this case.
    fs::remove_all(root_);
    fs::create_directories(root_);
    Write(c.file, std::string("#pragma once\n") + c.line + "\n");
    const Outcome run = CheckSources();
    EXPECT_NE(run.status, 0);
    // The line must be quoted with its leading blanks: for rename/a.cpp three blanks stand between
    // the colon and the #, one from the separator and two from the line.
    EXPECT_NE(run.output.find(std::string(c.file) + ": " + c.line), std::string::npos) << run.output;
  }
}

TEST_F(LayerCheck, AFolderOfSourcesInNoLayerFails) {
  for (const char* file : {"cli/extra/a.cpp", "cli/a.h", "tags/mp4/a.h"}) {
    SCOPED_TRACE(file);
    fs::remove_all(root_);
    fs::create_directories(root_);
    Write(file, "#pragma once\n");
    const Outcome run = CheckSources();
    EXPECT_NE(run.status, 0);
    // For cli/a.h this is "cli": having layers below it does not make a folder a layer itself.
    const std::string folder = fs::path(file).parent_path().string();
    EXPECT_NE(run.output.find(folder + " is in no layer"), std::string::npos) << run.output;
  }
}

TEST_F(LayerCheck, TheFrontEndsAndIncludesDownwardPass) {
  Write("text/a.cpp", "#include <span>\n#include \"text/text.h\"\n");
  Write("rename/a.cpp", "#include \"tags/tag_reader.h\"\n#include \"text/text.h\"\n");
  Write("cli/run/a.cpp", "#include \"cli/journal/journal.h\"\n#include \"cli/run/walk.h\"\n");
  // The same include is refused in runtime/core above, so the folder decides and not the header.
  Write("cli/system/windows/system.cpp", "#include <windows.h>\n#ifdef _WIN32\n#endif\n");
  Write("runtime/files.cpp", "#include <windows.h>\n");
  const Outcome run = CheckSources();
  EXPECT_EQ(run.status, 0) << run.output;
}

TEST_F(LayerCheck, APlatformFreeLibraryLinksOnlyPlatformFreeLibraries) {
  Write("text/a.cpp", "int A() { return 1; }\n");
  Write("runtime/b.cpp", "int B() { return 2; }\n");
  const struct {
    const char* library;
    const char* named;
  } cases[] = {
      {"lirenno_platform_free_library(a text/a.cpp)\ntarget_link_libraries(a PUBLIC user32)", "a links user32"},
      {"add_library(b STATIC runtime/b.cpp)\nlirenno_platform_free_library(a text/a.cpp)\n"
       "target_link_libraries(a PRIVATE b)",
       "a links b"},
      {"lirenno_platform_free_library(a text/a.cpp runtime/b.cpp)", "a builds runtime/b.cpp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.library);
    // Only the build folder goes, so that no cache of the case before is reused; the two sources
    // serve all cases.
    fs::remove_all(root_ / "build");
    const Outcome run = Configure(c.library);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
  }
  fs::remove_all(root_ / "build");
  // The same sources pass here, which shows that the refusals above come from the links and the
  // source named, not from the project around them.
  const Outcome run = Configure("lirenno_platform_free_library(a text/a.cpp)");
  EXPECT_EQ(run.status, 0) << run.output;
}

}  // namespace
