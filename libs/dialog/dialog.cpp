// dialog.dll: the folder-choice dialog, called by name as
//   _ChooseDirEx(title, startFolder, result)   (stdcall, exported undecorated)
// with the addresses of the zero-terminated title and start folder and of a
// 255-byte result area, passed as 32-bit integers. The modal dialog of the
// shell, restricted to file-system folders and owned by the calling thread's
// active window, shows the title above its folder tree and opens at the
// start folder (at its default place when that is empty or 0). On
// confirmation the chosen path, zero-terminated, is written to the area and
// the result is 1; otherwise the area is left empty (its first byte 0) and
// the result is 0. A path that does not fit the area, or that the code page
// cannot hold, counts as no choice: it would name another folder. Without a
// result area nothing is shown.
#include <windows.h>
#include <shlobj.h>

#include <cstdint>
#include <cstring>

#include "win32/wide_text.h"

namespace {

constexpr std::size_t kResultArea = 255;

template <typename T>
T* At(std::int32_t address) {
  return reinterpret_cast<T*>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(address)));
}

int CALLBACK OpenAtStartFolder(HWND dialog, UINT message, LPARAM, LPARAM startFolder) {
  if (message == BFFM_INITIALIZED && startFolder != 0) {
    SendMessageA(dialog, BFFM_SETSELECTIONA, TRUE, startFolder);
  }
  return 0;
}

// The chosen folder's path, when it fits the result area with its zero
// byte. A character that the code page cannot hold would come back as a
// look-alike or "?": another folder, or none. The code page is the system's
// own: this is an ANSI function, whose title and start folder the shell
// reads in that code page too (the program's code page 1252 wherever the
// program's texts show right).
std::optional<Text> ChosenPath(PIDLIST_ABSOLUTE chosen) {
  wchar_t wide[MAX_PATH];
  if (!SHGetPathFromIDListW(chosen, wide)) return std::nullopt;
  std::optional<Text> path = FromWideExactly(wide, CP_ACP);
  if (!path || path->size() >= kResultArea) return std::nullopt;
  return path;
}

}  // namespace

extern "C" std::int32_t __stdcall _ChooseDirEx(std::int32_t title, std::int32_t startFolder,
                                               std::int32_t result) {
  if (result == 0) return 0;
  char* area = At<char>(result);

  // The shell's dialog wants a single-threaded apartment. A thread that
  // already has one keeps it (the call only counts up); a thread in the
  // multithreaded apartment cannot change it and is served as it is.
  HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);

  char displayName[MAX_PATH];
  BROWSEINFOA info{};
  info.hwndOwner = GetActiveWindow();
  info.pszDisplayName = displayName;
  info.lpszTitle = At<const char>(title);
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = OpenAtStartFolder;
  if (startFolder != 0 && *At<const char>(startFolder) != 0) info.lParam = startFolder;

  bool chosen = false;
  if (PIDLIST_ABSOLUTE folder = SHBrowseForFolderA(&info)) {
    const std::optional<Text> path = ChosenPath(folder);
    chosen = path.has_value();
    if (chosen) std::memcpy(area, path->c_str(), path->size() + 1);
    CoTaskMemFree(folder);
  }
  if (!chosen) area[0] = 0;

  if (SUCCEEDED(com)) CoUninitialize();
  return chosen ? 1 : 0;
}
