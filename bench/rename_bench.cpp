// Measures the folder scan and the rename run on a generated tree of tagged
// MP3 files, as the program runs them (window thread, list box, ProSpeed.dll):
//   rename_bench [files [files per folder]]    (default 10000 in folders of 100)
// Prints seconds and microseconds per file for each stage.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "rename/preview.h"
#include "rename/rename_run.h"
#include "runtime/directories.h"
#include "runtime/window_services.h"
#include "runtime/window_thread.h"
#include "tests/support/sample_main_window.h"
#include "ui/file_list.h"

namespace {

int fileCount = 10000;
int perFolder = 100;

std::string Mp3(int i) {
  auto frame = [](const char* id, const std::string& text) {
    return std::string(id) + std::string("\0\0\0", 3) + static_cast<char>(text.size() + 1) + std::string(3, '\0') + text;
  };
  // Every tenth title repeats, so that numbered names occur as well.
  const std::string title = "Song " + std::to_string(i % 10 == 0 ? 0 : i);
  return std::string("ID3\3\0\0\0\0\x10\0", 10) + frame("TIT2", title) + frame("TPE1", "Band") + frame("TRCK", "7") +
         std::string(1000, '\xFF');
}

void Write(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(folder + "\\" + name);
      else
        DeleteFileA((folder + "\\" + name).c_str());
    } while (FindNextFileA(find, &entry));
    FindClose(find);
  }
  RemoveDirectoryA(folder.c_str());
}

// Presses OK in the two boxes of the run, the question and the report, as
// they appear.
void AnswerBoxes() {
  for (int answered = 0; answered < 2; Sleep(5)) {
    HWND box = FindWindowA("#32770", nullptr);
    if (box && IsWindowVisible(box)) {
      SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
      while (IsWindow(box)) Sleep(5);
      ++answered;
    }
  }
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Report(const char* stage, double seconds) {
  std::printf("%-28s %8.2f s %10.1f us/file\n", stage, seconds, seconds * 1e6 / fileCount);
  std::fflush(stdout);
}

void Run() {
  ConnectProgramThread();
  OpenSampleMainWindow();
  const HINSTANCE module = GetModuleHandleA(nullptr);
  HWND fileList = CreateControl("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_SORT | LBS_HASSTRINGS, 100, 3,
                                290, 127, MainWindow(), 0, module, 0);
  const Text format = "%4 %2 - %1";
  HWND formatEdit = CreateControl("EDIT", format, WS_CHILD, 0, 0, 10, 10, MainWindow(), 0, module, 0);
  HWND previewLabel = CreateLabel(MainWindow(), "", 0, 0, 10, 10);
  RefreshPreview(formatEdit, previewLabel);

  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string root = std::string(temp) + "lirenno-bench";
  RemoveTree(root);
  CreateDirectoryA(root.c_str(), nullptr);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < fileCount; ++i) {
    const std::string folder = root + "\\f" + std::to_string(i / perFolder);
    if (i % perFolder == 0) CreateDirectoryA(folder.c_str(), nullptr);
    Write(folder + "\\track" + std::to_string(i) + ".mp3", Mp3(i));
  }
  Report("writing the tree", Seconds(start));

  LoadLibraryA(LIRENNO_PROGRAM_DIR "\\ProSpeed.dll");
  ChangeDirectory(root);
  // The steps of ScanFolder, one by one.
  start = std::chrono::steady_clock::now();
  ScanFiles({"*.ogg", "*.mp3"}, true);
  Report("folder scan", Seconds(start));
  start = std::chrono::steady_clock::now();
  FillFromPending(fileList);
  Report("filling the list box", Seconds(start));
  start = std::chrono::steady_clock::now();
  RemoveAdjacentDuplicates(fileList);
  Report("removing duplicates", Seconds(start));

  std::thread user(AnswerBoxes);
  start = std::chrono::steady_clock::now();
  RenameRun(fileList, format, root + "\\notag.txt", root);
  Report("rename run", Seconds(start));
  user.join();
  RemoveTree(root);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) fileCount = std::atoi(argv[1]);
  if (argc > 2) perFolder = std::atoi(argv[2]);
  if (fileCount < 1 || perFolder < 1) {
    std::fprintf(stderr, "usage: rename_bench [files [files per folder]]\n");
    return 2;
  }
  return RunWindowSystem(Run);
}
