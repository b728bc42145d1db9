/*
 * Lets the user pick a folder, makes it the current directory and gathers its audio files into the
 * list box. ScanFolder takes no path: it works on the directory that EnterFolder set, so it
 * belongs after an EnterFolder that returned true. Nothing else is carried from one step to the
 * next.
 */
#include "filelist/folder_choice.h"

#include <windows.h>

#include "filelist/file_list.h"
#include "runtime/core/memory_area.h"
#include "runtime/directories.h"
#include "runtime/io_result.h"
#include "runtime/library_call.h"
#include "runtime/window_services.h"
#include "text/numbers.h"

Text ChooseFolder(const Text& title, const Text& initialFolder) {
  MemoryArea area;
  // The size _ChooseDirEx assumes for its result area; the two must change together.
  AllocArea(area, 255);
  const std::int32_t arguments[] = {LibraryArgument(title.c_str()), LibraryArgument(initialFolder.c_str()),
                                    LibraryArgument(AreaAddress(area))};
  CallLibrary("dialog.Dll", "_ChooseDirEx", arguments);
  // Copied out before the area is freed. An empty string already tells that nothing was chosen, so
  // the call's own result is not needed.
  Text result = CStringAt(AreaAddress(area), 0);
  FreeArea(area);
  return result;
}

bool EnterFolder(const Text& folder) {
  ChangeDirectory(folder);
  if (LastIoResult() == 0) return true;
  ShowMessage("Der Ordner\r" + folder + "\rkann nicht geöffnet werden.", "Fehler", MB_OK | MB_ICONERROR);
  return false;
}

Text LeftOutText(std::int32_t count) {
  if (count == 1)
    return "1 Eintrag konnte nicht in die Liste aufgenommen werden: sein Name enthält Zeichen, die Windows "
           "hier nicht darstellen kann, und es gibt keinen kurzen Namen für ihn.";
  return IntToText(count) +
         " Einträge konnten nicht in die Liste aufgenommen werden: ihre Namen enthalten Zeichen, die Windows "
         "hier nicht darstellen kann, und es gibt keinen kurzen Namen für sie.";
}

void ScanFolder(HWND list) {
  const std::int32_t leftOut = ScanFiles({"*.ogg", "*.mp3"}, true);
  FillFromPending(list);
  // Relies on the sorted list: a path listed before and found again stands next to its twin.
  RemoveAdjacentDuplicates(list);
  if (leftOut > 0) ShowMessage(LeftOutText(leftOut), "Hinweis:", MB_OK | MB_ICONWARNING);
}
