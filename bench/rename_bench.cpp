// Measures the window program against the least a plain Win32 program must do
// for the same work, both under Wine in one run, on two copies of a
// generated tree of tagged files, three of every four MP3 and the fourth Ogg
// Vorbis:
//   rename_bench [files [files per folder]]    (default 10000 in folders of 100)
// Scan: the floor walks the tree once, sorts the paths and fills a plain list
// box; the program scans as after "Ordner wählen" (ScanFolder into a list
// made as the main window's) until its window thread is idle,
// that is until a click would be taken. Run: the floor reads attributes and
// the head of each file (1,500 bytes of an MP3, 2,000 of an Ogg), checks its
// target name and moves it; the program
// runs RenameRun. Prints seconds, microseconds per file, the ratio to the
// floor and the peak working set. The floor runs in a process of its own,
// this program started again with "floor", so that the peak working set is
// the window program's alone.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "filelist/file_list.h"
#include "filelist/folder_choice.h"
#include "rename_run/preview.h"
#include "rename_run/rename_run.h"
#include "runtime/directories.h"
#include "runtime/window_services.h"
#include "runtime/window_thread.h"
#include "tests/support/sample_main_window.h"
#include "ui/tooltips.h"

namespace {

int fileCount = 10000;
int perFolder = 100;

// Every tenth title repeats, so that numbered names occur as well.
std::string Title(int i) { return "Song " + std::to_string(i % 10 == 0 ? 0 : i); }

bool IsOgg(int i) { return i % 4 == 3; }

std::string Mp3(int i) {
  auto frame = [](const char* id, const std::string& text) {
    return std::string(id) + std::string("\0\0\0", 3) + static_cast<char>(text.size() + 1) + std::string(3, '\0') +
           text;
  };
  return std::string("ID3\3\0\0\0\0\x10\0", 10) + frame("TIT2", Title(i)) + frame("TPE1", "Band") + frame("TRCK", "7") +
         std::string(1000, '\xFF');
}

std::string Le32(std::uint32_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF), static_cast<char>(value >> 16 & 0xFF),
          static_cast<char>(value >> 24)};
}

// One page of the stream: its header and a lacing table for body. The
// checksum stays 0, as the program does not look at it.
std::string OggPage(std::uint8_t flags, std::uint32_t sequence, const std::string& body) {
  std::string lacing(body.size() / 255, '\xFF');
  lacing += static_cast<char>(body.size() % 255);
  return std::string("OggS\0", 5) + static_cast<char>(flags) + std::string(8, '\0') + Le32(1) + Le32(sequence) +
         Le32(0) + static_cast<char>(lacing.size()) + lacing + body;
}

// The identification packet on the first page, the comments on the second:
// the title's length at kOggTitleLength and its text at kOggTitle.
constexpr std::size_t kOggTitleLength = 106;
constexpr std::size_t kOggTitle = kOggTitleLength + 10;

std::string Ogg(int i) {
  auto comment = [](const std::string& text) { return Le32(static_cast<std::uint32_t>(text.size())) + text; };
  const std::string identification = std::string("\x01vorbis\0\0\0\0\x02", 12) + Le32(44100) + std::string(12, '\0') +
                                     "\xB8\x01";
  const std::string comments = std::string("\x03vorbis") + comment("bench") + Le32(3) + comment("TITLE=" + Title(i)) +
                               comment("ARTIST=Band") + comment("TRACKNUMBER=7") + "\x01";
  return OggPage(0x02, 0, identification) + OggPage(0, 1, comments) + OggPage(0, 2, std::string(900, '\x55'));
}

void Write(const std::string& path, const std::string& bytes) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
}

void WriteTree(const std::string& root) {
  CreateDirectoryA(root.c_str(), nullptr);
  for (int i = 0; i < fileCount; ++i) {
    const std::string folder = root + "\\f" + std::to_string(i / perFolder);
    if (i % perFolder == 0) CreateDirectoryA(folder.c_str(), nullptr);
    const std::string name = folder + "\\track" + std::to_string(i);
    if (IsOgg(i))
      Write(name + ".ogg", Ogg(i));
    else
      Write(name + ".mp3", Mp3(i));
  }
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

// The floor's walk: one listing per folder, the audio files by their ending.
void Walk(const std::string& folder, std::vector<std::string>& files) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::string name = entry.cFileName;
    if (name == "." || name == "..") continue;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      Walk(folder + "\\" + name, files);
    } else if (name.size() > 4) {
      const std::string ending = name.substr(name.size() - 4);
      if (lstrcmpiA(ending.c_str(), ".mp3") == 0 || lstrcmpiA(ending.c_str(), ".ogg") == 0)
        files.push_back(folder + "\\" + name);
    }
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

std::vector<std::string> FloorScan(const std::string& root, HWND plainList) {
  std::vector<std::string> files;
  Walk(root, files);
  std::sort(files.begin(), files.end(),
            [](const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) < 0; });
  RunOnWindowThread([&] {
    SendMessageA(plainList, WM_SETREDRAW, FALSE, 0);
    SendMessageA(plainList, LB_INITSTORAGE, files.size(), files.size() * 64);
    for (const std::string& file : files)
      SendMessageA(plainList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(file.c_str()));
    SendMessageA(plainList, WM_SETREDRAW, TRUE, 0);
    UpdateWindow(plainList);
  });
  return files;
}

void FloorRun(const std::vector<std::string>& files) {
  std::vector<char> head(2000);
  for (const std::string& file : files) {
    if (GetFileAttributesA(file.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
    const std::string extension = file.substr(file.size() - 4);
    const bool ogg = extension == ".ogg";
    HANDLE handle = CreateFileA(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    DWORD read = 0;
    ReadFile(handle, head.data(), ogg ? 2000 : 1500, &read, nullptr);
    CloseHandle(handle);
    // The title's text, where the generator wrote it.
    const std::string title =
        ogg ? std::string(head.data() + kOggTitle, static_cast<unsigned char>(head[kOggTitleLength]) - 6)
            : std::string(head.data() + 21, static_cast<std::size_t>(static_cast<unsigned char>(head[17]) - 1));
    const std::string base = file.substr(0, file.rfind('\\') + 1) + "07 Band - " + title;
    std::string target = base + extension;
    for (int n = 1; GetFileAttributesA(target.c_str()) != INVALID_FILE_ATTRIBUTES; ++n)
      target = base + " (" + std::to_string(n) + ")" + extension;
    MoveFileA(file.c_str(), target.c_str());
  }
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

template <typename Work>
double Timed(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return Seconds(start);
}

void Report(const char* stage, double seconds) {
  std::printf("%-34s %8.2f s %10.1f us/file\n", stage, seconds, seconds * 1e6 / fileCount);
  std::fflush(stdout);
}

void Compare(const char* stage, double program, double floor) {
  Report(stage, program);
  std::printf("%-34s %8.2f\n", "  ratio to the floor", program / floor);
  std::fflush(stdout);
}

void ReportMemory(const char* when) {
  PROCESS_MEMORY_COUNTERS counters{};
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  std::printf("%-34s %8.1f MB\n", when, counters.PeakWorkingSetSize / 1048576.0);
  std::fflush(stdout);
}

std::string floorRoot, root, floorResult;

void SetPaths() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  floorRoot = std::string(temp) + "lirenno-bench-floor";
  root = std::string(temp) + "lirenno-bench";
  floorResult = std::string(temp) + "lirenno-bench-floor.txt";
}

// The floor's process: its seconds for the scan and the run go to floorResult.
void FloorMain() {
  ConnectProgramThread();
  OpenSampleMainWindow();
  HWND plainList = CreateControl("LISTBOX", "", WS_CHILD | WS_VSCROLL | LBS_HASSTRINGS, 0, 0, 290, 127, MainWindow(),
                                 0, GetModuleHandleA(nullptr), 0);
  std::vector<std::string> files;
  const double scan = Timed([&] { files = FloorScan(floorRoot, plainList); });
  const double run = Timed([&] { FloorRun(files); });
  if (FILE* result = std::fopen(floorResult.c_str(), "w")) {
    std::fprintf(result, "%.6f %.6f\n", scan, run);
    std::fclose(result);
  }
}

// Runs the floor's process; its seconds for the scan and the run.
std::pair<double, double> RunFloor() {
  DeleteFileA(floorResult.c_str());
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  char line[MAX_PATH + 64];
  std::snprintf(line, sizeof line, "\"%s\" %d %d floor", self, fileCount, perFolder);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::pair<double, double> seconds{0, 0};
  if (!CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    return seconds;
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  if (FILE* result = std::fopen(floorResult.c_str(), "r")) {
    if (std::fscanf(result, "%lf %lf", &seconds.first, &seconds.second) != 2) seconds = {0, 0};
    std::fclose(result);
  }
  DeleteFileA(floorResult.c_str());
  return seconds;
}

void Run() {
  ConnectProgramThread();
  const Text format = "%4 %2 - %1";
  OpenSampleMainWindow();
  const HINSTANCE module = GetModuleHandleA(nullptr);
  // The main window's list as the program makes it, with its font and its
  // tooltip.
  struct {
    HWND window, fileList, formatEdit, previewLabel;
  } window{MainWindow(),
           CreateControl("LISTBOX", "",
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                             LBS_SORT | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                         100, 3, 290, 127, MainWindow(), 0, module, 0),
           CreateControl("EDIT", format, WS_CHILD, 0, 0, 10, 10, MainWindow(), 0, module, 0),
           CreateLabel(MainWindow(), "", 0, 0, 10, 10)};
  SendMessageA(window.fileList, WM_SETFONT, reinterpret_cast<WPARAM>(MakeFont("MS Sans Serif", 13, 0, 0, 0, 0)), TRUE);
  const Tooltips tips = CreateTooltips(window.window, 0, 0);
  AddTooltip(tips, window.fileList, "");
  const Text preview = RefreshPreview(window.formatEdit, window.previewLabel);

  RemoveTree(floorRoot);
  RemoveTree(root);
  Report("writing the two trees", Timed([&] {
           WriteTree(floorRoot);
           WriteTree(root);
         }));
  LoadLibraryA(LIRENNO_PROGRAM_DIR "\\ProSpeed.dll");
  ReportMemory("peak working set before the scan");

  const auto [floorScan, floorRun] = RunFloor();
  Report("floor: walk and list", floorScan);
  Report("floor: rename", floorRun);
  ChangeDirectory(root);
  const double scan = Timed([&] {
    ScanFolder(window.fileList);
    // Runs once the window thread has nothing else to do.
    RunStepsOnWindowThread([] { return false; });
  });
  Compare("program: scan and list, until idle", scan, floorScan);
  std::printf("%-34s %8d\n", "  entries listed", EntryCount(window.fileList));
  ReportMemory("peak working set, list filled");

  std::thread user(AnswerBoxes);
  const double run = Timed([&] { RenameRun(window.fileList, format, preview, root + "\\notag.txt", root); });
  user.join();
  Compare("program: rename run", run, floorRun);
  std::vector<std::string> left;
  Walk(root, left);
  std::printf("%-34s %8d\n", "  files left unrenamed",
              static_cast<int>(std::count_if(left.begin(), left.end(), [](const std::string& file) {
                return file.find("\\track") != std::string::npos;
              })));
  ReportMemory("peak working set after the run");
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  ChangeDirectory(temp);
  RemoveTree(floorRoot);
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
  SetPaths();
  return RunWindowSystem(argc > 3 && std::string(argv[3]) == "floor" ? FloorMain : Run);
}
