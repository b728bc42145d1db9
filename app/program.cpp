/*
 * Defines the storage behind the header's extern declarations, once for the whole program. Handles
 * start null and captionExtra at zero, so they hold nothing usable until assigned.
 */
#include "app/program.h"

Text formatText;
Text lastFolder;
Text chosenFolder;
Text startFolder;
Text configPath;
Text noTagPath;
int captionExtra = 0;
HFONT listFont = nullptr;
HFONT captionFont = nullptr;
HMODULE proSpeedLibrary = nullptr;
HMODULE dialogLibrary = nullptr;
HWND mainWindow = nullptr;
HWND fileList = nullptr;
HWND formatEdit = nullptr;
HWND formatCaption = nullptr;
HWND previewCaption = nullptr;
HWND previewLabel = nullptr;
HWND renameButton = nullptr;
HWND clearButton = nullptr;
HWND folderButton = nullptr;
HWND webButton = nullptr;
HWND aboutButton = nullptr;
