#include "filelist/folder_choice.h"

#include <windows.h>

#include "app/program.h"
#include "runtime/directories.h"
#include "runtime/io_result.h"
#include "runtime/library_call.h"
#include "runtime/memory_area.h"
#include "runtime/numbers.h"
#include "runtime/pending_list.h"
#include "runtime/window_services.h"
#include "runtime/window_thread.h"

Text ChooseFolder(const Text& title, const Text& initialFolder) {
  MemoryArea area;
  AllocArea(area, 255);
  const std::int32_t arguments[] = {LibraryArgument(title.c_str()), LibraryArgument(initialFolder.c_str()),
                                    LibraryArgument(AreaAddress(area))};
  CallLibrary("dialog.Dll", "_ChooseDirEx", arguments);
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

void ScanFolder() {
  const std::int32_t leftOut = ScanFiles({"*.ogg", "*.mp3"}, true);
  FillListBox(fileList);
  ClearPendingList();
  RemoveAdjacentDuplicates();
  if (leftOut > 0) ShowMessage(LeftOutText(leftOut), "Hinweis:", MB_OK | MB_ICONWARNING);
}

void RemoveAdjacentDuplicates() {
  // On the list's own thread: from here each of the three list messages per
  // entry would be a round trip between the threads.
  RunOnWindowThread([] {
    for (int i = 0; i != static_cast<int>(SendMessageA(fileList, LB_GETCOUNT, 0, 0)); ++i) {
      if (TextEqual(ListItemText(fileList, i), ListItemText(fileList, i + 1))) {
        SendMessageA(fileList, LB_DELETESTRING, i, 0);
        --i;
      }
    }
  });
}
