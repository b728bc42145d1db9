#include "runtime/core/errors.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace {

const char kNoLineNumber[] = "Zeilennummer nicht verfügbar.";

std::atomic<int> errorMode{1};
// Code and class in one word, so that a reader never sees half of a record.
std::atomic<std::uint32_t> lastError{0};

int ShowNothing(const Text&, const Text&, unsigned) { return kButtonOk; }
void Abort() { std::abort(); }
ErrorBoxes boxes{ShowNothing, Abort};

[[noreturn]] void EndAfterBox() {
  boxes.end();
  std::abort();
}

[[noreturn]] void ShowFatal(const Text& caption) {
  boxes.show(caption, kNoLineNumber, kBoxOk | kBoxIconError);
  EndAfterBox();
}

void Record(int code, bool fatal) {
  lastError.exchange(static_cast<std::uint32_t>(code) << 1 | (fatal ? 1u : 0u));
}

}  // namespace

int ErrorMode() { return errorMode; }
void SetRuntimeErrorMode(int mode) { errorMode = mode; }
void SetErrorBoxes(const ErrorBoxes& b) { boxes = b; }

ErrorRecord LastError() {
  std::uint32_t word = lastError.load();
  return {static_cast<int>(word >> 1), (word & 1u) != 0};
}

Text ErrorMessage(int code) {
  switch (code) {
    case 209: return "Datei nicht gefunden: ";
    case 210: return "Dateinummer nicht im erlaubten Bereich!";
    case 223: return "Negative Fenstergröße!";
    case 228: return "Bitmap nicht ladbar: ";
    case 237: return "Der Befehl setzt ein Fenster vorraus!";
    case 247: return "Fehler beim Laden der DLL: ";
    case 248: return "Funktion in DLL nicht vohanden: ";
    case 300: return "Datei kann nicht gelesen werden: ";
    default: return "Laufzeitfehler " + std::to_string(code);
  }
}

void FatalError(int code, const Text& detail) {
  Record(code, true);
  if (errorMode == -1) return;
  ShowFatal(ErrorMessage(code) + detail);
}

void Warning(int code, const Text& detail) {
  Record(code, false);
  switch (errorMode.load()) {
    case -1:
    case 0: return;
    case 2: ShowFatal(ErrorMessage(code) + detail);
    default:
      if (boxes.show(ErrorMessage(code) + detail, kNoLineNumber, kBoxOkCancel | kBoxIconWarning) == kButtonOk) return;
      ShowFatal("Programm abgebrochen!");
  }
}
