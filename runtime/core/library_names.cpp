/*
 * Derives library names by string work alone, without looking at the disk.
 */
#include "runtime/core/library_names.h"

Text LibraryFilePart(const Text& library) {
  std::size_t slash = library.find_last_of("\\/");
  return slash == Text::npos ? library : library.substr(slash + 1);
}

Text LibraryLoadName(const Text& library) {
  // The size is tested first because size() - 4 would wrap around for shorter names.
  bool hasExtension = library.size() >= 4 && library[library.size() - 4] == '.';
  return hasExtension ? library : library + ".DLL";
}
