// The folder dialog of dialog.dll, called by name as the program calls it
// and driven as a user would: a second thread waits for the dialog, looks
// at what it shows and presses its buttons.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/library_call.h"

namespace {

constexpr char kTitle[] = "Ordner mit MP3 oder Ogg Files wählen:";
constexpr std::size_t kArea = 255;
constexpr std::uint8_t kGuard = 0xCC;

std::string TempFolder() {
  char folder[MAX_PATH];
  GetTempPathA(MAX_PATH, folder);
  return folder;
}

// Folders on drive C:, where the dialog can open at a given folder.
const std::string kBase = TempFolder() + "lirenno dialog";
const std::string kAlben = kBase + "\\Alben";
const std::string kRock = kAlben + "\\Rock";
// A folder below Rock whose name code page 1252 cannot hold.
const std::wstring kOmega = std::wstring(kRock.begin(), kRock.end()) + L"\\\u03A9mega";

// A folder six levels below the base whose path has this length.
std::string DeepFolder(std::size_t length) {
  std::string path = kBase;
  for (char level = '1'; level <= '5'; ++level) path += "\\Ebene " + std::string(1, level) + std::string(32, 'x');
  path += "\\";
  return path + std::string(length - path.size(), 'z');
}

// The base and every folder below it down to path: the test's own folders.
std::vector<std::string> FoldersOf(const std::string& path) {
  std::vector<std::string> folders = {kBase};
  for (std::size_t slash = path.find('\\', kBase.size() + 1); slash != std::string::npos;
       slash = path.find('\\', slash + 1)) {
    folders.push_back(path.substr(0, slash));
  }
  folders.push_back(path);
  return folders;
}

std::string ParentOf(const std::string& path) { return path.substr(0, path.find_last_of('\\')); }
std::string NameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// Under Wine the dialog opens at a folder only once every folder above it has
// been listed since it last changed, as a user's folders have been.
void ListFoldersDownTo(const std::string& path) {
  for (std::size_t slash = path.find('\\'); slash != std::string::npos; slash = path.find('\\', slash + 1)) {
    WIN32_FIND_DATAA entry;
    HANDLE search = FindFirstFileA((path.substr(0, slash) + "\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) continue;
    while (FindNextFileA(search, &entry)) {
    }
    FindClose(search);
  }
}

enum class Press { ok, cancel, parentThenOk, childThenOk };

// What the user saw of the dialog.
struct Seen {
  bool found = false;
  HWND owner = nullptr;
  bool titleShown = false;
  std::vector<std::string> selection;  // the selected folder's name, then its parents'
};

BOOL CALLBACK TakeVisibleDialog(HWND window, LPARAM found) {
  char windowClass[16] = {};
  GetClassNameA(window, windowClass, sizeof windowClass);
  if (std::string(windowClass) != "#32770" || !IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND FindDialog(DWORD thread) {
  for (int tries = 0; tries < 200; ++tries) {
    HWND found = nullptr;
    EnumThreadWindows(thread, TakeVisibleDialog, reinterpret_cast<LPARAM>(&found));
    if (found) return found;
    Sleep(50);
  }
  return nullptr;
}

struct TextSearch {
  const char* text;
  bool found;
};

BOOL CALLBACK LookForText(HWND child, LPARAM search) {
  auto* s = reinterpret_cast<TextSearch*>(search);
  char shown[128] = {};
  GetWindowTextA(child, shown, sizeof shown);
  s->found = std::string(shown) == s->text;
  return !s->found;
}

bool ShowsText(HWND dialog, const char* text) {
  TextSearch search{text, false};
  EnumChildWindows(dialog, LookForText, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string ItemText(HWND tree, HTREEITEM item) {
  char text[MAX_PATH] = {};
  TVITEMA data{};
  data.mask = TVIF_TEXT;
  data.hItem = item;
  data.pszText = text;
  data.cchTextMax = sizeof text;
  SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&data));
  return text;
}

Seen ActAsUser(DWORD thread, Press press) {
  Seen seen;
  HWND dialog = FindDialog(thread);
  if (!dialog) return seen;
  seen.found = true;
  Sleep(2000);  // the tree needs a moment to reach the start folder
  seen.owner = GetWindow(dialog, GW_OWNER);
  seen.titleShown = ShowsText(dialog, kTitle);
  HWND tree = FindWindowExA(dialog, nullptr, WC_TREEVIEWA, nullptr);
  HTREEITEM selected = TreeView_GetSelection(tree);
  for (HTREEITEM item = selected; item; item = TreeView_GetParent(tree, item)) {
    seen.selection.push_back(ItemText(tree, item));
  }
  if (press == Press::childThenOk) {
    TreeView_Expand(tree, selected, TVE_EXPAND);
    Sleep(500);
    TreeView_SelectItem(tree, TreeView_GetChild(tree, selected));
    Sleep(300);
  }
  if (press == Press::parentThenOk) {
    TreeView_SelectItem(tree, TreeView_GetParent(tree, selected));
    Sleep(300);
  }
  SendMessageA(GetDlgItem(dialog, press == Press::cancel ? IDCANCEL : IDOK), BM_CLICK, 0, 0);
  return seen;
}

enum class Com { none, apartment, multithreaded };

DWORD ComFlags(Com com) { return com == Com::apartment ? COINIT_APARTMENTTHREADED : COINIT_MULTITHREADED; }

class ChooseDirEx : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library = LoadLibraryA(LIRENNO_PROGRAM_DIR "\\dialog.dll");
    for (const std::string& path : {kRock, DeepFolder(254), DeepFolder(255)}) {
      for (const std::string& folder : FoldersOf(path)) CreateDirectoryA(folder.c_str(), nullptr);
    }
    CreateDirectoryW(kOmega.c_str(), nullptr);
    for (const std::string& path : {kRock, DeepFolder(254), DeepFolder(255)}) ListFoldersDownTo(path);
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "LirennoOwner";
    RegisterClassA(&windowClass);
    owner = CreateWindowExA(0, "LirennoOwner", "Lirenno", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(owner);
  }
  static void TearDownTestSuite() {
    DestroyWindow(owner);
    RemoveDirectoryW(kOmega.c_str());
    for (const std::string& path : {kRock, DeepFolder(254), DeepFolder(255)}) {
      std::vector<std::string> folders = FoldersOf(path);
      for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) RemoveDirectoryA(folder->c_str());
    }
    FreeLibrary(library);
  }
  void SetUp() override {
    ASSERT_NE(library, nullptr);
    ASSERT_EQ(GetActiveWindow(), owner);
  }

  static inline HMODULE library;
  static inline HWND owner;
};

TEST_F(ChooseDirEx, GivesTheFolderTheUserConfirms) {
  struct Case {
    const char* what;
    std::string start;
    Com com;
    Press press;
    std::string result;
  };
  const Case cases[] = {
      {"OK at the start folder", kRock, Com::none, Press::ok, kRock},
      {"cancel", kRock, Com::none, Press::cancel, ""},
      {"another folder chosen", kRock, Com::apartment, Press::parentThenOk, kAlben},
      // Its name in the code page would be a look-alike: another folder.
      {"folder the code page cannot name", kRock, Com::none, Press::childThenOk, ""},
      {"caller in the multithreaded apartment", kRock, Com::multithreaded, Press::ok, kRock},
      {"no start folder", "", Com::none, Press::cancel, ""},
      {"path that just fits", DeepFolder(254), Com::none, Press::ok, DeepFolder(254)},
      // Cut to fit, it would name another folder: no choice at all.
      {"path one byte too long", DeepFolder(255), Com::none, Press::ok, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.start.empty()) {
      ASSERT_NE(GetFileAttributesA(c.start.c_str()), INVALID_FILE_ATTRIBUTES);
    }
    if (c.com != Com::none) {
      ASSERT_EQ(CoInitializeEx(nullptr, ComFlags(c.com)), S_OK);
    }

    std::vector<std::uint8_t> area(kArea + 16, kGuard);
    std::fill(area.begin(), area.begin() + kArea, 0);
    Seen seen;
    std::thread user([&, thread = GetCurrentThreadId()] { seen = ActAsUser(thread, c.press); });
    const std::int32_t arguments[] = {LibraryArgument(kTitle), LibraryArgument(c.start.c_str()),
                                      LibraryArgument(area.data())};
    CallLibrary("dialog.Dll", "_ChooseDirEx", arguments);
    user.join();

    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.owner, owner);
    EXPECT_TRUE(seen.titleShown);
    if (!c.start.empty()) {
      ASSERT_GE(seen.selection.size(), 3u);
      EXPECT_EQ(seen.selection[0], NameOf(c.start));
      EXPECT_EQ(seen.selection[1], NameOf(ParentOf(c.start)));
      EXPECT_EQ(seen.selection[2], NameOf(ParentOf(ParentOf(c.start))));
    }
    EXPECT_EQ(reinterpret_cast<const char*>(area.data()), c.result);
    for (std::size_t i = c.result.size(); i < kArea; ++i) ASSERT_EQ(area[i], 0) << "byte " << i;
    for (std::size_t i = kArea; i < area.size(); ++i) ASSERT_EQ(area[i], kGuard) << "byte " << i;

    // The thread's COM stays as the caller left it.
    HRESULT again = CoInitializeEx(nullptr, ComFlags(c.com == Com::none ? Com::apartment : c.com));
    EXPECT_EQ(again, c.com == Com::none ? S_OK : S_FALSE);
    CoUninitialize();
    if (c.com != Com::none) CoUninitialize();
  }
}

}  // namespace
