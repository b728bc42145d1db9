#include "filelist/folder_choice.h"

#include <windows.h>

#include "app/program.h"
#include "runtime/directories.h"
#include "runtime/library_call.h"
#include "runtime/memory_area.h"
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

void ScanFolder() {
  ScanFiles("*.ogg", true);
  ScanFiles("*.mp3", true);
  FillListBox(fileList);
  ClearPendingList();
  RemoveAdjacentDuplicates();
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
