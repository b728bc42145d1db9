# What `cmake --install` puts where, and the release packages CPack makes of
# it. Natively: lirenno-cli in bin/ with its manual page, completions and
# Debian's documents (unix-files.cmake), packed as a .deb and a .tar.gz (from
# the release build). On Windows: the window program with its two DLLs and
# lirenno-cli.exe in one folder, since the program loads the DLLs from its
# own, packed as one ZIP (from the win32 build).
include(GNUInstallDirs)

set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lirenno-Projekt")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  install(TARGETS lirenno lirenno-cli RUNTIME DESTINATION .)
  # As files: installed as targets they would bring their import libraries.
  install(FILES $<TARGET_FILE:ProSpeed> $<TARGET_FILE:dialog> DESTINATION .)
  set(CPACK_PACKAGE_NAME Lirenno)
  set(CPACK_SYSTEM_NAME win32)
  set(CPACK_GENERATOR ZIP)
else()
  install(TARGETS lirenno-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  include(${CMAKE_CURRENT_LIST_DIR}/unix-files.cmake)
  set(CPACK_PACKAGE_NAME lirenno-cli)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "rename audio files after the tags inside them")
  # Lines of at most 80 characters, as Debian wants them.
  string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
         "lirenno-cli plans, applies and undoes renames of audio files after their"
         "title, artist, album and track number. It writes each rename into a journal"
         "before it makes it, so that a run can be taken back, even one cut short."
         ""
         "It reads MP3 (ID3v2, APEv2, ID3v1), Ogg Vorbis, Ogg Opus, Ogg Speex, FLAC in"
         "Ogg, FLAC, MP4 (M4A, M4B), WMA, WAV, AIFF, WavPack, Musepack and Monkey's"
         "Audio files.")
  set(CPACK_GENERATOR DEB TGZ)
  # A stand-in address until the project names one.
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lirenno-Projekt <lirenno@example.org>")
  set(CPACK_DEBIAN_PACKAGE_SECTION sound)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
endif()

include(CPack)
