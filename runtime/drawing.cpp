// Colours, fonts and drawing. All drawing goes into a screen-sized image of
// the main window's client area; painting copies from it, so what was drawn
// survives being covered.
#include "runtime/core/errors.h"
#include "runtime/window_services.h"
#include "runtime/window_state.h"
#include "runtime/window_thread.h"

namespace {

// State shared by the functions below. image is null until CreateImage and again after
// ReleaseImage, so drawing code tests it first; colours and font live on without it and are
// applied when the next image is made.
struct Drawing {
  HDC image = nullptr;
  HBITMAP imageBitmap = nullptr;
  // The bitmap and font the device context started with, selected back by ReleaseImage so that the
  // objects it deletes are no longer in use.
  HGDIOBJ firstBitmap = nullptr;
  HGDIOBJ firstFont = nullptr;
  COLORREF textColour = RGB(0, 0, 0);
  // -1 draws text without a background; other values are taken as a COLORREF.
  int textBackground = -1;
  HFONT drawingFont = nullptr;
  bool drawingFontGiven = false;  // a control uses it: it lives until the end
  int controlFontMode = 0;
  // Fonts whose handles are held elsewhere, by a caller of MakeFont or by a control; only
  // ReleaseFonts deletes them.
  std::vector<HFONT> keptFonts;
};
Drawing drawing;

void ApplyTextColours() {
  SetTextColor(drawing.image, drawing.textColour);
  if (drawing.textBackground == -1) {
    SetBkMode(drawing.image, TRANSPARENT);
  } else {
    SetBkMode(drawing.image, OPAQUE);
    SetBkColor(drawing.image, static_cast<COLORREF>(drawing.textBackground));
  }
}

HFONT NewFont(const Text& face, int height, int width, int bold, int italic, int underline) {
  return CreateFontA(height, width, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic != 0, underline != 0, FALSE,
                     ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                     face.c_str());
}

void ReplaceDrawingFont(HFONT font) {
  // The new font goes in first, because a font must not be deleted while a device context still
  // has it selected.
  if (drawing.image) SelectObject(drawing.image, font);
  if (drawing.drawingFont) {
    if (drawing.drawingFontGiven)
      drawing.keptFonts.push_back(drawing.drawingFont);
    else
      DeleteObject(drawing.drawingFont);
  }
  drawing.drawingFont = font;
  drawing.drawingFontGiven = false;
}

// A name made only of digits names a numeric resource id.
const char* ResourceName(const Text& name) {
  // Five digits at most keep id below 100000, so it cannot overflow; the range check at the end
  // then turns "123" into id 123 but leaves "70000" a name. The result may point into name, which
  // must outlive its use.
  if (name.empty() || name.size() > 5) return name.c_str();
  unsigned id = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return name.c_str();
    id = id * 10 + static_cast<unsigned>(c - '0');
  }
  return id <= 0xFFFF ? MAKEINTRESOURCEA(id) : name.c_str();
}

// Mode 4 inverts what is already there, so the bitmap contributes only its size. Mode -1 never
// gets here: DrawBitmapOnImage handles it itself.
DWORD RasterOperation(int mode) {
  switch (mode) {
    case 1: return SRCAND;
    case 2: return SRCPAINT;
    case 3: return SRCINVERT;
    case 4: return DSTINVERT;
    default: return SRCCOPY;
  }
}

// False when there is no such bitmap resource.
bool DrawBitmapOnImage(HINSTANCE module, const Text& name, int x, int y, int mode) {
  HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(module, ResourceName(name), IMAGE_BITMAP, 0, 0, 0));
  if (!bitmap) return false;
  // Without an image nothing is drawn, yet the result is still true: it reports the resource, not
  // the drawing.
  if (drawing.image) {
    BITMAP size;
    GetObjectA(bitmap, sizeof size, &size);
    HDC source = CreateCompatibleDC(drawing.image);
    HGDIOBJ previous = SelectObject(source, bitmap);
    // Mode -1 skips the pixels that have the colour of the bitmap's bottom left pixel.
    if (mode == -1)
      TransparentBlt(drawing.image, x, y, size.bmWidth, size.bmHeight, source, 0, 0, size.bmWidth,
                     size.bmHeight, GetPixel(source, 0, size.bmHeight - 1));
    else
      BitBlt(drawing.image, x, y, size.bmWidth, size.bmHeight, source, 0, 0, RasterOperation(mode));
    SelectObject(source, previous);
    DeleteDC(source);
    // Only the changed rectangle is invalidated; the WM_PAINT that follows copies it to the window
    // through PaintFromImage.
    RECT drawn{x, y, x + size.bmWidth, y + size.bmHeight};
    InvalidateRect(windowState.mainWindow, &drawn, FALSE);
  }
  DeleteObject(bitmap);
  return true;
}

}  // namespace

void CreateImage() {
  HDC screen = GetDC(nullptr);
  drawing.image = CreateCompatibleDC(screen);
  // Made from the screen's context, not the new one: a fresh memory context holds a monochrome
  // bitmap, and a bitmap compatible with it would be monochrome too.
  drawing.imageBitmap = CreateCompatibleBitmap(screen, windowState.screenWidth, windowState.screenHeight);
  ReleaseDC(nullptr, screen);
  drawing.firstBitmap = SelectObject(drawing.image, drawing.imageBitmap);
  drawing.firstFont = GetCurrentObject(drawing.image, OBJ_FONT);
  RECT all{0, 0, windowState.screenWidth, windowState.screenHeight};
  FillRect(drawing.image, &all, GetSysColorBrush(COLOR_WINDOW));
  // Colours and a font chosen before this image existed take effect here.
  ApplyTextColours();
  if (drawing.drawingFont) SelectObject(drawing.image, drawing.drawingFont);
}

void PaintFromImage(HWND window) {
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint run even without an image, since they validate the window; otherwise
  // WM_PAINT would keep coming.
  HDC screen = BeginPaint(window, &paint);
  if (drawing.image) {
    const RECT& r = paint.rcPaint;
    BitBlt(screen, r.left, r.top, r.right - r.left, r.bottom - r.top, drawing.image, r.left, r.top, SRCCOPY);
  }
  EndPaint(window, &paint);
}

void ReleaseImage() {
  if (!drawing.image) return;
  SelectObject(drawing.image, drawing.firstBitmap);
  SelectObject(drawing.image, drawing.firstFont);
  DeleteObject(drawing.imageBitmap);
  DeleteDC(drawing.image);
  drawing.image = nullptr;
  drawing.imageBitmap = nullptr;
}

void ReleaseFonts() {
  // The current font joins the kept ones so that one loop deletes them all. No control or image
  // may still be using them by then.
  if (drawing.drawingFont) drawing.keptFonts.push_back(drawing.drawingFont);
  drawing.drawingFont = nullptr;
  for (HFONT font : drawing.keptFonts) DeleteObject(font);
  drawing.keptFonts.clear();
}

void ApplyControlFont(HWND window) {
  if (drawing.controlFontMode != 1 || !drawing.drawingFont) return;
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(drawing.drawingFont), TRUE);
  // WM_SETFONT passes the handle without handing over ownership, so the mark makes
  // ReplaceDrawingFont keep this font instead of deleting it under the control.
  drawing.drawingFontGiven = true;
}

// Colours are always 24-bit COLORREF values here, the mode the program
// chooses first; there is no other colour mode to switch to.
void SetColourMode(int) {}

int RgbColour(int red, int green, int blue) {
  // Values above 254 become 255, the rest keep their low byte, so negative ones wrap: (300, 16,
  // -1) gives 255 + 256 * 16 + 65536 * 255 = 16716031.
  auto component = [](int value) { return value > 254 ? 255 : value & 0xFF; };
  return component(red) + 256 * component(green) + 65536 * component(blue);
}

HFONT MakeFont(const Text& face, int height, int width, int bold, int italic, int underline) {
  HFONT font = NewFont(face, height, width, bold, italic, underline);
  // Recorded for ReleaseFonts, so the caller must not delete the handle.
  if (font) RunOnWindowThread([font] { drawing.keptFonts.push_back(font); });
  return font;
}

void SetDrawingFont(const Text& face, int height, int width, int bold, int italic, int underline) {
  if (!MainWindow()) {
    FatalError(237);
    return;
  }
  HFONT font = NewFont(face, height, width, bold, italic, underline);
  RunOnWindowThread([font] { ReplaceDrawingFont(font); });
}

void SetTextColours(int foreground, int background) {
  RunOnWindowThread([=] {
    drawing.textColour = static_cast<COLORREF>(foreground);
    drawing.textBackground = background;
    // Without an image the values are only stored, and CreateImage applies them.
    if (drawing.image) ApplyTextColours();
  });
}

void ClearWindow(int colour) {
  RunOnWindowThread([colour] {
    if (!drawing.image) return;
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour));
    RECT all{0, 0, windowState.screenWidth, windowState.screenHeight};
    FillRect(drawing.image, &all, brush);
    DeleteObject(brush);
    RedrawWindow(windowState.mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  });
}

void DrawBitmapResource(HINSTANCE module, const Text& name, int x, int y, int mode) {
  bool found = false;
  // found is captured by reference and read on the next line, so this relies on RunOnWindowThread
  // returning only after the lambda has run.
  RunOnWindowThread([&] { found = DrawBitmapOnImage(module, name, x, y, mode); });
  if (!found) Warning(228, name);
}

void SetControlFontMode(int mode) {
  // Affects only later calls of ApplyControlFont; windows that already received a font keep it.
  RunOnWindowThread([mode] { drawing.controlFontMode = mode; });
}
