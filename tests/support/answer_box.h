#pragma once
// Answers the message boxes of a process from another thread, as a user
// would: find the box by its caption, read it, press a button.
#include <windows.h>

#include <functional>
#include <vector>

#include "text/text.h"

// A message box as another thread sees it.
struct SeenBox {
  HWND box = nullptr;
  DWORD threadId = 0;
  HWND owner = nullptr;
  Text body;
  HICON icon = nullptr;      // the system icon it shows, such as LoadIcon(nullptr, IDI_ERROR)
  std::vector<int> buttons;  // ids of the push buttons, in z-order
};
// Waits for the box with this caption in the process, then presses button.
SeenBox AnswerBox(const Text& caption, DWORD processId, int button);

// Outcome of running an action on another thread while this thread shows a
// message box for it to answer.
SeenBox AnswerBoxWhile(const Text& caption, int button, const std::function<void()>& showing);
