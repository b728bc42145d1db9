#pragma once
// The values that the parts of the program share, set up by ProgramMain.
#include <windows.h>

#include "runtime/text.h"

inline constexpr char kProgramTitle[] = "Lirenno 1.28";
// Where the web-site button and the about window's link lead.
inline constexpr char kWebSite[] = "https://lirenno.example.org/";

extern Text formatText;    // the name format in force, kept equal to formatEdit
extern Text lastFolder;    // the folder chosen last, kept in config.dat
extern Text chosenFolder;  // the latest folder dialog result
extern Text startFolder;   // the current directory at start
extern Text configPath;
extern Text noTagPath;

extern int captionExtra;  // title-bar height minus 19, added to fixed window heights
extern HFONT listFont;
extern HFONT captionFont;

extern HMODULE proSpeedLibrary;
extern HMODULE dialogLibrary;

extern HWND mainWindow;
extern HWND fileList;
extern HWND formatEdit;
extern HWND formatCaption;
extern HWND previewCaption;
extern HWND previewLabel;
extern HWND renameButton;
extern HWND clearButton;
extern HWND folderButton;
extern HWND webButton;
extern HWND aboutButton;
