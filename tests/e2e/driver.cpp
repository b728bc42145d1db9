/*
 * Starts the program as a child process and works it through its window handles and, where those
 * do not suffice, its process handle. Reads go out as sent messages with a time limit; clicks and
 * keys go into the system's input queue or straight to a control. Waits for an effect run through
 * WaitUntil, and an action that can get lost is repeated from inside the polled condition. Where
 * the program must find data at an address of its own, a RemoteBlock carries it there and back.
 * The idle check looks at /proc through shell commands, so it first needs the Unix process number.
 */
#include "tests/e2e/driver.h"

#include <commctrl.h>

#include <algorithm>

#include "tests/e2e/font_probe.h"
#include "tests/support/wine_unix.h"

namespace {

// Below the logo, left of the list: no control lies there.
constexpr POINT kEmptyClientPoint = {50, 100};
// The program answers a wake-up within milliseconds; a text that is this
// late does not come without another one.
constexpr DWORD kLateMs = 200;

// A message to a window of another process, given up when that process
// hangs: 0 then.
LRESULT SendA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // A caller cannot tell a message given up from an answer of 0: WindowText then gives an empty
  // text and ListEntries an empty list.
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kPatienceMs, &result)) return 0;
  return static_cast<LRESULT>(result);
}

// Used for the list box, whose entries come as UTF-16 and are brought to code page 1252 by Narrow.
LRESULT SendW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kPatienceMs, &result)) return 0;
  return static_cast<LRESULT>(result);
}

// "BUTTON" matches "Button", and the invariant locale keeps the user's settings out of the
// comparison. Equality is CSTR_EQUAL, since 0 means that the call failed.
bool SameClass(HWND window, const Text& className) {
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, ClassOf(window).c_str(), -1, className.c_str(), -1) ==
         CSTR_EQUAL;
}

DWORD ProcessOf(HWND window) {
  DWORD id = 0;
  GetWindowThreadProcessId(window, &id);
  return id;
}

// The windows that an enumeration passes and that pass a test.
struct WindowSearch {
  // Borrowed. The enumeration returns only after its last callback, so a function on the caller's
  // stack lives long enough.
  const std::function<bool(HWND)>* wanted;
  std::vector<HWND> found;
};

// TRUE keeps the enumeration going after a match, so found holds all matches in the order they
// were passed.
BOOL CALLBACK TakeWanted(HWND window, LPARAM data) {
  auto* search = reinterpret_cast<WindowSearch*>(data);
  if ((*search->wanted)(window)) search->found.push_back(window);
  return TRUE;
}

// The visible top-level windows of a process that pass a test.
std::vector<HWND> TopWindowsOf(DWORD processId, const std::function<bool(HWND)>& wanted) {
  // The order of the tests matters: wanted may query the window, and this way it runs only on
  // visible windows of the one process.
  const std::function<bool(HWND)> mine = [&](HWND window) {
    return ProcessOf(window) == processId && IsWindowVisible(window) && wanted(window);
  };
  WindowSearch search{&mine, {}};
  EnumWindows(TakeWanted, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// EnumChildWindows also descends into children of children. The first match in its order wins,
// null when there is none.
HWND FirstChild(HWND parent, const std::function<bool(HWND)>& wanted) {
  WindowSearch search{&wanted, {}};
  EnumChildWindows(parent, TakeWanted, reinterpret_cast<LPARAM>(&search));
  return search.found.empty() ? nullptr : search.found.front();
}

// Focus and capture belong to a thread's input state, so the thread that owns the window is asked.
// A failed call gives zeros, which callers read as no focus and no capture.
GUITHREADINFO GuiThreadOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) info = {};
  return info;
}

// Code page 1252 takes one byte a character, so the doubled buffer has room, and the returned
// length cuts it. For an empty text the conversion returns 0, which leaves the result empty.
Text Narrow(const std::wstring& wide) {
  Text text(wide.size() * 2, '\0');
  text.resize(WideCharToMultiByte(1252, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                                  static_cast<int>(text.size()), nullptr, nullptr));
  return text;
}

// A block of memory in another process, for the messages and threads that
// take addresses there.
class RemoteBlock {
 public:
  // A failed allocation leaves address_ null, which ready() reports before anything is written.
  // The process handle is borrowed and has to stay open until the block is gone.
  RemoteBlock(HANDLE process, SIZE_T size)
      : process_(process), address_(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
  ~RemoteBlock() {
    // MEM_RELEASE frees the whole reservation and demands a size of 0.
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
  }
  // A copy would release the same address a second time.
  RemoteBlock(const RemoteBlock&) = delete;
  RemoteBlock& operator=(const RemoteBlock&) = delete;

  bool ready() const { return address_ != nullptr; }
  // The pointer means something only in the other process: pass it on, never dereference it here.
  char* At(SIZE_T offset) const { return static_cast<char*>(address_) + offset; }
  // A copy that stops partway counts as a failure, here and in Read.
  bool Write(SIZE_T offset, const void* bytes, SIZE_T size) const {
    SIZE_T done = 0;
    return WriteProcessMemory(process_, At(offset), bytes, size, &done) && done == size;
  }
  bool Read(SIZE_T offset, void* bytes, SIZE_T size) const {
    SIZE_T done = 0;
    return ReadProcessMemory(process_, At(offset), bytes, size, &done) && done == size;
  }

 private:
  HANDLE process_;
  void* address_;
};

// Runs start(parameter) on a new thread of the process; the thread's exit
// code, none when it did not run to its end.
std::optional<DWORD> RunInProcess(HANDLE process, LPTHREAD_START_ROUTINE start, void* parameter) {
  HANDLE thread = CreateRemoteThread(process, nullptr, 0, start, parameter, 0, nullptr);
  if (!thread) return std::nullopt;
  DWORD code = 0;
  // The code is fetched only after the wait has succeeded, because a thread still running would
  // report STILL_ACTIVE as if it were its result.
  const bool ended = WaitForSingleObject(thread, kPatienceMs) == WAIT_OBJECT_0 && GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  if (!ended) return std::nullopt;
  return code;
}

// LoadLibraryA and FreeLibrary can serve as thread starts in a 32-bit process: they take one
// pointer-sized argument and return 32 bits. The step through void* makes the cast between the
// function types explicit.
LPTHREAD_START_ROUTINE ThreadStart(HMODULE module, const char* function) {
  return reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(GetProcAddress(module, function)));
}

// Gives the folder of the test's executable without a closing backslash: "Z:\out\test.exe" becomes
// "Z:\out".
Text OwnFolder() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  Text folder = path;
  return folder.substr(0, folder.find_last_of('\\'));
}

// The title has to match exactly, so another visible window of the process is not taken for the
// main one.
HWND MainWindowOf(DWORD processId) {
  std::vector<HWND> found = TopWindowsOf(processId, [](HWND window) {
    char title[64] = {};
    GetWindowTextA(window, title, sizeof title);
    return Text(title) == kMainTitle;
  });
  return found.empty() ? nullptr : found.front();
}

// Absolute mouse input counts from 0 to 65535 across the primary screen, not in pixels. On a
// screen 1024 wide, x = 1023 becomes 65535 and x = 512 becomes 512 * 65535 / 1023 = 32799. Button
// events carry the position too, so a press lands there wherever the pointer was.
INPUT MouseInput(POINT screen, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = screen.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
  input.mi.dy = screen.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  return input;
}

// The newest lirenno.exe that works in this folder, by its Unix path; its
// process number, empty when none runs.
Text UnixProcessIn(const Text& unixFolder) {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  // The answer comes back through a file, and this process's number in its name keeps test
  // processes running side by side apart.
  const Text found = Text(temp) + "lirenno-process-" + std::to_string(GetCurrentProcessId());
  // pwd -P resolves symbolic links, because the cwd links in /proc show the resolved path. A
  // matching process prints its start time (field 22 of stat) and its number; the numeric sort
  // puts the latest start last. From "500 71" and "900 64" the result is 64.
  const Text command = "folder=$(cd '" + unixFolder +
                       "' && pwd -P) && for d in /proc/[0-9]*; do [ \"$(readlink $d/cwd)\" = \"$folder\" ] && "
                       "case $(tr '\\0' '\\n' < $d/cmdline | head -n 1) in *lirenno.exe) true ;; *) false ;; esac && "
                       "echo $(cut -d ' ' -f 22 $d/stat) ${d#/proc/}; done | sort -n | tail -n 1 | cut -d ' ' -f 2 > '" +
                       UnixPath(found) + "'";
  Text id;
  HANDLE file = INVALID_HANDLE_VALUE;
  // The status is that of the last command in the pipeline, so a search without a match also gives
  // 0. The file is then empty, and so is the id.
  if (RunUnixCommand(command) == 0 &&
      (file = CreateFileA(found.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)) !=
          INVALID_HANDLE_VALUE) {
    // One byte is left unread, so the zeros behind the digits end the loop below even without a
    // line end.
    char digits[16] = {};
    DWORD got = 0;
    ReadFile(file, digits, sizeof digits - 1, &got, nullptr);
    CloseHandle(file);
    for (const char* c = digits; *c >= '0' && *c <= '9'; ++c) id += *c;
  }
  DeleteFileA(found.c_str());
  return id;
}

}  // namespace

void MoveMouse(POINT screen) {
  INPUT input = MouseInput(screen, 0);
  SendInput(1, &input, sizeof input);
}

// Sent in one call, the three events enter the queue together, with no other input between press
// and release.
void ClickScreen(POINT screen) {
  INPUT input[3] = {MouseInput(screen, 0), MouseInput(screen, MOUSEEVENTF_LEFTDOWN),
                    MouseInput(screen, MOUSEEVENTF_LEFTUP)};
  SendInput(3, input, sizeof(INPUT));
}

// The characters go in as Unicode units in wScan, with no virtual key. The byte 0x96, a dash in
// code page 1252, is sent as U+2013.
void PressKeys(const Text& text) {
  for (char c : text) {
    wchar_t wide = 0;
    MultiByteToWideChar(1252, 0, &c, 1, &wide, 1);
    INPUT keys[2] = {};
    for (int i = 0; i < 2; ++i) {
      keys[i].type = INPUT_KEYBOARD;
      keys[i].ki.wScan = wide;
      keys[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
    }
    SendInput(2, keys, sizeof(INPUT));
  }
}

// The condition is tested before the clock, so it runs at least once even with a time limit of 0.
// Its own running time is not cut short. The unsigned difference survives the counter's wrap: from
// 0xFFFFFFF0 to 0x10 it gives 32 ms.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const DWORD start = GetTickCount();
  for (;;) {
    if (condition()) return true;
    if (GetTickCount() - start >= timeoutMs) return false;
    Sleep(10);
  }
}

Program::Program(const Text& programFolder, const Text& startFolder) {
  const Text path = programFolder + "\\lirenno.exe";
  // The quotes keep a path with spaces together as one argument.
  Text commandLine = "\"" + path + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, startFolder.c_str(),
                      &startup, &process_)) {
    // Null handles make running() false and leave the destructor nothing to close.
    process_ = {};
    return;
  }
  // Ends early when the process dies before it shows a window. Then, as after a timeout, main_
  // stays null and started() is false.
  WaitUntil([this] {
    main_ = MainWindowOf(process_.dwProcessId);
    return main_ || !running();
  });
  unixStart_ = UnixPath(startFolder);
}

bool Program::WaitUntilIdle(DWORD timeoutMs) {
  // Looked up on first use and kept; a failed look-up leaves it empty, so the next call tries
  // again.
  if (unixId_.empty()) unixId_ = UnixProcessIn(unixStart_);
  if (unixId_.empty()) return false;
  // Blocked in read (3 on i386) on a pipe whose both ends the process holds:
  // the thread's own wait pipe, which the server writes to wake it. The
  // switch counts tell that no thread ran between the two looks.
  const Text look =
      "look() { for t in task/*; do set -- $(cat $t/syscall); [ \"$1\" = 3 ] || return 1; "
      "link=$(readlink fd/$(($2))); case $link in pipe:*) ;; *) return 1 ;; esac; "
      "[ $(ls -l fd | grep -cF \"$link\") -ge 2 ] || return 1; grep ctxt $t/status; done; }; ";
  // Any failing step gives a non-zero status, and WaitUntil looks again. A thread whose switch
  // count went from 40 to 41 between the looks has run, so the texts differ and the program does
  // not count as idle.
  const Text command = "cd /proc/" + unixId_ + " || exit 2; " + look +
                       "first=$(look) && second=$(look) && [ \"$first\" = \"$second\" ]";
  return WaitUntil([&] { return running() && RunUnixCommand(command) == 0; }, timeoutMs);
}

// Kill needs the process handle, so the handles are closed after it.
Program::~Program() {
  Kill();
  if (process_.hThread) CloseHandle(process_.hThread);
  if (process_.hProcess) CloseHandle(process_.hProcess);
}

// A process handle is signalled once the process has ended; a wait of 0 ms just asks, and
// WAIT_TIMEOUT means that it still runs.
bool Program::running() const {
  return process_.hProcess && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Program::Close() {
  if (!started()) return std::nullopt;
  // A press that the program took ends it within milliseconds.
  DWORD pressed = GetTickCount() - kLateMs;
  WaitUntil([this, &pressed] {
    if (!running()) return true;
    // pressed starts kLateMs in the past, so the first round presses at once and later ones keep
    // 200 ms apart. The press is posted, so a busy program does not hold up the loop.
    if (GetTickCount() - pressed >= kLateMs) {
      PostMessageA(main_, WM_SYSCOMMAND, SC_CLOSE, 0);
      pressed = GetTickCount();
    }
    return false;
  });
  // The polling has used up the time, so this only collects the code, or none if the process still
  // runs.
  return WaitForExit(0);
}

std::optional<DWORD> Program::WaitForExit(DWORD timeoutMs) {
  DWORD code = 0;
  if (!process_.hProcess || WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(process_.hProcess, &code))
    return std::nullopt;
  return code;
}

void Program::Kill() {
  if (!running()) return;
  TerminateProcess(process_.hProcess, 1);
  // TerminateProcess returns before the process is gone. Without this wait, a following start or
  // clean-up could meet files it still holds open.
  WaitForSingleObject(process_.hProcess, kPatienceMs);
}

Text ClassOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// WM_GETTEXT is sent because GetWindowText does not fetch a control's text from another process.
// The extra byte takes the terminator, and the clamp cuts it off and copes with a text that
// changed between the two messages.
Text WindowText(HWND window) {
  const LRESULT length = SendA(window, WM_GETTEXTLENGTH, 0, 0);
  Text text(length + 1, '\0');
  const LRESULT got = SendA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::clamp<LRESULT>(got, 0, length));
  return text;
}

// Both corners are converted as two points. Without a parent they stay in screen coordinates.
RECT PlaceOf(HWND window) {
  RECT place{};
  GetWindowRect(window, &place);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

std::vector<Text> ListEntries(HWND listBox) {
  std::vector<Text> entries;
  // An error gives a negative count and so no rounds. The entries are read one by one, so a list
  // that is being filled can come back incomplete; poll for the expected list.
  const LRESULT count = SendW(listBox, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendW(listBox, LB_GETTEXTLEN, i, 0);
    if (length < 0) break;  // the list has lost entries meanwhile
    std::wstring entry(length + 1, L'\0');
    const LRESULT got = SendW(listBox, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
    // An entry lost since its length was read gives LB_ERR, a negative number that the clamp turns
    // into an empty text.
    entry.resize(std::clamp<LRESULT>(got, 0, length));
    entries.push_back(Narrow(entry));
  }
  return entries;
}

std::optional<LOGFONTA> ControlFont(const Program& program, HWND control) {
  // Loaded here just to measure where its function lies, then loaded in the program, where a
  // thread runs that function on a query in shared reach of both sides.
  const Text probe = OwnFolder() + "\\font_probe.dll";
  HMODULE local = LoadLibraryA(probe.c_str());
  if (!local) return std::nullopt;
  // In the program the probe lies elsewhere, its function at the same
  // distance from the module's start.
  const auto distance =
      reinterpret_cast<char*>(ThreadStart(local, kFontProbeFunction)) - reinterpret_cast<char*>(local);
  FreeLibrary(local);

  // The block holds the library's path at 0 and the query behind it at 260, a multiple of 4, as
  // its fields need.
  constexpr SIZE_T kQueryAt = MAX_PATH;
  RemoteBlock block(program.process(), kQueryAt + sizeof(FontQuery));
  if (!block.ready() || !block.Write(0, probe.c_str(), probe.size() + 1)) return std::nullopt;
  // The system libraries lie at the same addresses in every process.
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  // The thread's exit code is LoadLibraryA's result: the module's address in the program, or 0
  // when loading failed.
  const std::optional<DWORD> module = RunInProcess(program.process(), ThreadStart(kernel, "LoadLibraryA"), block.At(0));
  if (!module || !*module) return std::nullopt;

  std::optional<LOGFONTA> font;
  FontQuery query{control, {}, 0};
  auto* readFont = reinterpret_cast<LPTHREAD_START_ROUTINE>(static_cast<DWORD_PTR>(*module) + distance);
  // RunInProcess tells only that the thread ended; whether there was a font is in query.found,
  // read back afterwards.
  if (block.Write(kQueryAt, &query, sizeof query) && RunInProcess(program.process(), readFont, block.At(kQueryAt)) &&
      block.Read(kQueryAt, &query, sizeof query) && query.found)
    font = query.font;
  // Done with or without a font, so repeated calls leave no library loaded behind them.
  RunInProcess(program.process(), ThreadStart(kernel, "FreeLibrary"), reinterpret_cast<void*>(*module));
  return font;
}

HWND WaitForControl(HWND parent, const Text& className, const Text& text) {
  HWND found = nullptr;
  WaitUntil([&] {
    found = FirstChild(parent, [&](HWND child) { return SameClass(child, className) && WindowText(child) == text; });
    return found != nullptr;
  });
  return found;
}

HWND WaitForControlAt(HWND parent, const Text& className, POINT point) {
  HWND found = nullptr;
  WaitUntil([&] {
    // Yields the parent itself where no child lies, and null outside of it. A null window has an
    // empty class name, so SameClass turns it down as well.
    found = ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE);
    if (found == parent || !SameClass(found, className)) found = nullptr;
    return found != nullptr;
  });
  return found;
}

HWND FocusOf(HWND window) { return GuiThreadOf(window).hwndFocus; }

bool FocusByClick(HWND control) {
  HWND top = GetAncestor(control, GA_ROOT);
  // The request may be refused or take effect late, so it is repeated until the window is in
  // front. PressKeys needs this, as its keys go to whichever window is in front.
  if (!WaitUntil([top] {
        SetForegroundWindow(top);
        return GetForegroundWindow() == top;
      }))
    return false;
  // A click into a control that has the focus already shows nothing to wait
  // for: it could be handled after the caret is set, and coming soon after
  // the last one, as a double click that selects a word.
  if (FocusOf(control) == control) return true;
  RECT place;
  GetWindowRect(control, &place);
  ClickScreen({(place.left + place.right) / 2, (place.top + place.bottom) / 2});
  // The button's release ends the capture that its press took.
  return WaitUntil([control] {
    const GUITHREADINFO gui = GuiThreadOf(control);
    return gui.hwndFocus == control && !gui.hwndCapture;
  });
}

// Returns when the button has answered or kPatienceMs has passed; the pointer does not move.
void Click(HWND button) { SendA(button, BM_CLICK, 0, 0); }

bool ClickUntil(HWND button, const std::function<bool()>& shown) {
  // Far more than the program takes to begin a command.
  constexpr DWORD kClickAgainMs = 2000;
  // Set back by the full interval, so the first round clicks at once unless the effect already
  // shows.
  DWORD clicked = GetTickCount() - kClickAgainMs;
  return WaitUntil([&] {
    if (shown()) return true;
    if (GetTickCount() - clicked >= kClickAgainMs) {
      Click(button);
      clicked = GetTickCount();
    }
    return false;
  });
}

void WakeUp(HWND main) {
  const LPARAM at = MAKELPARAM(kEmptyClientPoint.x, kEmptyClientPoint.y);
  PostMessageA(main, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageA(main, WM_LBUTTONUP, 0, at);
}

bool Type(HWND edit, const Text& text, Typing typing) {
  if (typing == Typing::keys && !FocusByClick(edit)) return false;
  Text shown = WindowText(edit);
  // Start and end both at the text's length put the caret behind the last character. This follows
  // the focusing click, which may have set it in the middle.
  SendA(edit, EM_SETSEL, shown.size(), shown.size());
  for (char c : text) {
    // The unsigned cast below keeps a byte such as 0x96 at 150 instead of extending its sign.
    if (typing == Typing::keys)
      PressKeys(Text(1, c));
    else
      PostMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 1);
    shown += c;
    // A lost or misplaced character ends the typing here, since the text can no longer match.
    if (!WaitUntil([&] { return WindowText(edit) == shown; })) return false;
  }
  return true;
}

bool WaitForText(HWND main, HWND control, const Text& expected) {
  // Starts at the present, so the program has 200 ms to show the text by itself before the first
  // wake-up.
  DWORD woken = GetTickCount();
  return WaitUntil([&] {
    if (WindowText(control) == expected) return true;
    if (GetTickCount() - woken >= kLateMs) {
      WakeUp(main);
      woken = GetTickCount();
    }
    return false;
  });
}

std::vector<HWND> Dialogs(const Program& program) {
  // "#32770" is the system's window class for dialog boxes, message boxes included.
  return TopWindowsOf(program.id(), [](HWND window) { return ClassOf(window) == "#32770"; });
}

HWND WaitForFolderDialog(const Program& program, DWORD timeoutMs) {
  HWND found = nullptr;
  WaitUntil(
      [&] {
        for (HWND dialog : Dialogs(program)) {
          // The tree view tells the folder dialog from a message box, which has none.
          if (FindWindowExA(dialog, nullptr, WC_TREEVIEWA, nullptr)) found = dialog;
        }
        return found != nullptr;
      },
      timeoutMs);
  return found;
}

std::vector<Text> DialogTexts(HWND dialog) {
  std::vector<Text> texts;
  for (HWND child = FindWindowExA(dialog, nullptr, "Static", nullptr); child;
       child = FindWindowExA(dialog, child, "Static", nullptr)) {
    Text text = WindowText(child);
    if (!text.empty()) texts.push_back(text);
  }
  return texts;
}

std::vector<Text> FolderSelection(const Program& program, HWND dialog) {
  HWND tree = FindWindowExA(dialog, nullptr, WC_TREEVIEWA, nullptr);
  RemoteBlock block(program.process(), sizeof(TVITEMA) + MAX_PATH);
  if (!tree || !block.ready()) return {};
  std::vector<Text> names;
  // Climbs from the selected item through its parents until there is none, hence the nearest
  // folder first.
  for (LRESULT item = SendA(tree, TVM_GETNEXTITEM, TVGN_CARET, 0); item;
       item = SendA(tree, TVM_GETNEXTITEM, TVGN_PARENT, item)) {
    TVITEMA asked{};
    asked.mask = TVIF_TEXT;
    asked.hItem = reinterpret_cast<HTREEITEM>(item);
    // The system does not translate this message's pointers between processes, so the text address
    // has to be one in the program, right behind the structure.
    asked.pszText = block.At(sizeof asked);
    asked.cchTextMax = MAX_PATH;
    char name[MAX_PATH] = {};
    // One failed step drops the names read so far, so a caller never gets part of a path.
    if (!block.Write(0, &asked, sizeof asked) || !SendA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(block.At(0))) ||
        !block.Read(sizeof asked, name, sizeof name))
      return {};
    name[MAX_PATH - 1] = '\0';
    names.push_back(name);
  }
  return names;
}

// True says that the button was there and was clicked, not that the dialog has closed.
bool PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return false;
  Click(button);
  return true;
}
