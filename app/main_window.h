#pragma once
// The main window's state: its controls, fonts and tooltips, made at start
// and handed by the input loop to the parts that need a control or a value.
#include <windows.h>

#include "text/text.h"
#include "ui/tooltips.h"

struct MainWindowState {
  HWND window = nullptr;
  HWND fileList = nullptr;
  HWND formatEdit = nullptr;  // its text is the name format in force
  HWND formatCaption = nullptr;
  HWND previewCaption = nullptr;
  HWND previewLabel = nullptr;
  HWND renameButton = nullptr;
  HWND clearButton = nullptr;
  HWND folderButton = nullptr;
  HWND webButton = nullptr;
  HWND aboutButton = nullptr;
  int captionExtra = 0;  // title-bar height minus 19, added to fixed window heights
  HFONT listFont = nullptr;
  HFONT captionFont = nullptr;
  Tooltips tooltips;
  Text lastTipEntry;  // the selected list entry's text as the list's tooltip saw it last
};

// Creates and shows the main window with its controls and tooltips, format
// in the edit box.
MainWindowState OpenMainWindow(const Text& format);
