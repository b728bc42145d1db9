// Calls into libraries by name: system functions of both calling
// conventions, our own caller-cleaned test library, and the run-time errors
// of a library or function that is not there.
#include "runtime/library_call.h"

#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/core/errors.h"
#include "tests/support/fake_error_boxes.h"

namespace {

using Arguments = std::vector<std::int32_t>;

constexpr char kTarget[] = "call_target.dll";

// Asks without loading the module or taking a reference, so the check does not change what it
// measures.
bool IsLoaded(const char* module) { return GetModuleHandleA(module) != nullptr; }

// The test library lies beside this program.
std::string TargetPath() {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p = path;
  return p.substr(0, p.find_last_of('\\') + 1) + kTarget;
}

std::string TempFolder() {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  return folder;
}

// The stack pointer as a called function sees it.
__attribute__((noinline)) std::uintptr_t StackHere() {
  // Must not be inlined: the address is that of this function's own frame, which lies just below
  // the caller's stack pointer and so moves with it.
  return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

TEST(LibraryCall, SystemFunctionsGetTheirArgumentsInOrder) {
  char text[] = "Ordner wählen";
  char formatted[64] = {};
  struct Case {
    const char* library;
    const char* function;
    Arguments arguments;
    std::int32_t result;
  };
  // Pointers travel as 32-bit integers, so the buffers must live until the call returns. lstrlenA
  // counts bytes: 13 for twelve letters and a space means that ä takes a single byte, as in code
  // page 1252.
  const Case cases[] = {
      {"KERNEL32", "MulDiv", {100, 3, 4}, 75},
      {"KERNEL32", "lstrlenA", {LibraryArgument(text)}, 13},
      {"KERNEL32", "GetCurrentThreadId", {}, static_cast<std::int32_t>(GetCurrentThreadId())},
      {"USER32", "GetSystemMetrics", {SM_CYCAPTION}, GetSystemMetrics(SM_CYCAPTION)},
      // Leaves its arguments to the caller, as every variadic function does.
      {"USER32",
       "wsprintfA",
       {LibraryArgument(formatted), LibraryArgument("%d-%s-%d"), 12, LibraryArgument("ab"), -3},
       8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CallLibrary(c.library, c.function, c.arguments), c.result) << c.function;
  }
  EXPECT_STREQ(formatted, "12-ab--3");
}

// 56 values and the weighted sum they give.
struct FiftySix {
  Arguments values;
  std::int32_t sum = 0;
  // The values 1, 4, 7 up to 166 under the weights 1 to 56 give 177156. All of them differ, so
  // swapping two changes the sum.
  FiftySix() {
    for (std::int32_t i = 0; i < kMaxLibraryArguments; ++i) {
      values.push_back(i * 3 + 1);
      sum += (i + 1) * (i * 3 + 1);
    }
  }
};

TEST(LibraryCall, AllFiftySixArgumentsArrive) {
  const FiftySix fiftySix;
  EXPECT_EQ(CallLibrary("call_target", "WeightedSum56", fiftySix.values), fiftySix.sum);

  // The caller-cleaned sum takes the count first: 55 values fill the call.
  Arguments counted = {kMaxLibraryArguments - 1};
  // The count uses up one of the 56 places, so the last value, 166 with weight 56, is left out.
  // Its share of 9296 comes off the expected sum, which leaves 167860.
  counted.insert(counted.end(), fiftySix.values.begin(), fiftySix.values.end() - 1);
  std::int32_t sum = fiftySix.sum - kMaxLibraryArguments * fiftySix.values.back();
  EXPECT_EQ(CallLibrary("call_target", "WeightedSum", counted), sum);
}

TEST(LibraryCall, StackIsAsBeforeAfterManyCallsOfEitherConvention) {
  volatile std::uint32_t canary = 0x5EED1234;
  const std::uintptr_t stack = StackHere();
  const FiftySix fiftySix;
  const Arguments sum = {5, 1, 2, 3, 4, 5};
  const Arguments mulDiv = {100, 3, 4};
  // Held for the whole loop, so that the calls find the module loaded. It must be freed
  // afterwards, as the next test expects to start without it.
  HMODULE target = LoadLibraryA(TargetPath().c_str());
  // Mixes functions that remove their arguments with one that leaves them. A slip of one 4-byte
  // argument per round would add up to 40000 bytes.
  for (int i = 0; i < 10000; ++i) {
    ASSERT_EQ(CallLibrary(kTarget, "WeightedSum", sum), 55);
    ASSERT_EQ(CallLibrary(kTarget, "WeightedSum56", fiftySix.values), fiftySix.sum);
    ASSERT_EQ(CallLibrary("KERNEL32", "MulDiv", mulDiv), 75);
  }
  FreeLibrary(target);
  EXPECT_EQ(StackHere(), stack);
  EXPECT_EQ(canary, 0x5EED1234u);
}

// The library's counter starts at 0 with each load, so 1 twice means it went away in between; a
// module that stayed would answer 2.
TEST(LibraryCall, LibraryLoadedForTheCallIsUnloadedAfterIt) {
  ASSERT_FALSE(IsLoaded(kTarget));
  EXPECT_EQ(CallLibrary("call_target", "CountCalls", {}), 1);
  EXPECT_EQ(CallLibrary("call_target", "CountCalls", {}), 1);  // loaded afresh
  EXPECT_FALSE(IsLoaded(kTarget));
}

TEST(LibraryCall, LoadedModuleIsFoundByTheFilePartOfTheName) {
  HMODULE loaded = LoadLibraryA(TargetPath().c_str());
  ASSERT_NE(loaded, nullptr);
  // Neither folder exists: only the loaded module can answer.
  const char* names[] = {"call_target.dll", "call_target", "CALL_TARGET.DLL", "C:\\nowhere\\call_target.dll",
                         "Q:/no/where/call_target.dll", "C:\\no/where\\call_target"};
  // One counter runs through all six calls, which shows that they reach the same module and that
  // none of them unloads it.
  std::int32_t calls = 0;
  for (const char* name : names) {
    EXPECT_EQ(CallLibrary(name, "CountCalls", {}), ++calls) << name;
  }
  EXPECT_EQ(GetModuleHandleA(kTarget), loaded);
  FreeLibrary(loaded);
  EXPECT_FALSE(IsLoaded(kTarget));
}

TEST(LibraryCall, DllIsAddedOnlyWithoutAThreeLetterExtension) {
  struct Case {
    const char* file;     // copy of the test library in the temp folder
    const char* library;  // the name called
    int error;
  };
  // An ending of three letters is left alone, so target.xyz is loaded as it is. After .x the .DLL
  // is added and finds target.x.DLL; after .xy it is added too, and as no target.xy.DLL exists the
  // call ends in 247.
  const Case cases[] = {
      {"lirenno target.xyz", "lirenno target.xyz", 0},
      {"lirenno target.x.DLL", "lirenno target.x", 0},
      {"lirenno target.DLL", "lirenno target", 0},
      {"lirenno target.xyz", "lirenno target.xy", 247},
  };
  const std::string folder = TempFolder();
  for (const Case& c : cases) {
    std::string file = folder + c.file;
    ASSERT_TRUE(CopyFileA(TargetPath().c_str(), file.c_str(), FALSE));
    LibraryCallResult result = CallLibraryHere(folder + c.library, "CountCalls", {});
    EXPECT_EQ(result.error, c.error) << c.library;
    EXPECT_EQ(result.value, c.error == 0 ? 1 : -1) << c.library;
    // Windows refuses to delete a library file that is still loaded, which makes this the check
    // for the unloading.
    EXPECT_TRUE(DeleteFileA(file.c_str())) << "still loaded: " << file;
  }
}

class LibraryCallErrors : public FakeErrorBoxes {};

TEST_F(LibraryCallErrors, MissingLibraryOrFunctionIsAFatalError) {
  const std::string notLoadable = "Fehler beim Laden der DLL: ";
  const std::string missing = "Funktion in DLL nicht vohanden: ";
  struct Case {
    std::string library, function;
    int code;
    std::string detail, caption;
  };
  const Case cases[] = {
      {"NoSuchLibrary", "CountCalls", 247, "NoSuchLibrary", notLoadable + "NoSuchLibrary"},
      {"C:\\Libs\\ProSpeed", "FindBytes", 247, "C:\\Libs\\ProSpeed", notLoadable + "C:\\Libs\\ProSpeed"},
      {"call_target", "countcalls", 248, "countcalls", missing + "countcalls"},  // names are exact
      {"KERNEL32", "NoSuchFunction", 248, "NoSuchFunction", missing + "NoSuchFunction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.library + " " + c.function);
    // CallLibraryHere hands code and detail back in its result; CallLibrary turns the same failure
    // into a run-time error, which the mode then handles.
    LibraryCallResult result = CallLibraryHere(c.library, c.function, {});
    EXPECT_EQ(result.error, c.code);
    EXPECT_EQ(result.detail, c.detail);
    EXPECT_EQ(result.value, -1);

    // Set anew in each round, because the one before ended in mode 0, where the call would throw.
    SetRuntimeErrorMode(-1);
    EXPECT_EQ(CallLibrary(c.library, c.function, {}), -1);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(LastError().code, c.code);
    EXPECT_TRUE(LastError().fatal);

    SetRuntimeErrorMode(0);
    EXPECT_THROW(CallLibrary(c.library, c.function, {}), ProgramEnded);
    ASSERT_EQ(shown().size(), 1u);
    EXPECT_EQ(shown()[0].caption, c.caption);
    shown().clear();
  }
  EXPECT_FALSE(IsLoaded(kTarget));
}

}  // namespace
