# The layers of the house. Code in the platform-free folders builds and runs
# on every system: it includes no system header of Windows or POSIX, no header
# of a folder that is not platform-free, tests no _WIN32, and its libraries
# link only platform-free libraries. The platform-free folders stand in
# order, each over the ones before it: a file includes headers of its own
# folder and of folders before it, never of one after it. Every folder of
# sources is in one of the two lists, so that none slips out of the checks.
# The checks run at every configure and fail it; the first also as a
# script, for its own test:
#   cmake -DLIRENNO_ROOT=folder -P cmake/layers.cmake
set(LIRENNO_PLATFORM_FREE_FOLDERS
    text tags rename runtime/core app/core rename_run/core libs/prospeed/core
    cli/system cli/output cli/journal cli/run cli/command)
set(LIRENNO_SYSTEM_FOLDERS
    win32 runtime app rename_run filelist ui libs/prospeed libs/dialog cli/system/posix cli/system/windows)
# Where sources lie; tests/ and bench/ mirror them and are not layers.
set(_lirenno_source_roots text tags rename cli win32 runtime app rename_run filelist ui libs)

# System headers of Windows and of POSIX, by their names.
set(_lirenno_system_header
    "^(win[a-z0-9_]*|windef|shlobj|shellapi|commctrl|objbase|ole2|psapi|io|direct|tchar|mmsystem|unistd|fcntl|dirent|pthread|sys/[a-z0-9_/]*)\\.h$")

function(_lirenno_is_platform_free_folder folder out)
  list(FIND LIRENNO_PLATFORM_FREE_FOLDERS "${folder}" at)
  if(at EQUAL -1)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()

# Fails with every folder of sources below root that no list knows, and
# every offending line of the platform-free folders.
function(lirenno_check_platform_free_sources root)
  set(problems "")
  foreach(source_root IN LISTS _lirenno_source_roots)
    file(GLOB_RECURSE sources LIST_DIRECTORIES false "${root}/${source_root}/*.h" "${root}/${source_root}/*.cpp")
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH name "${root}" "${source}")
      get_filename_component(folder "${name}" DIRECTORY)
      list(FIND LIRENNO_PLATFORM_FREE_FOLDERS "${folder}" free_at)
      list(FIND LIRENNO_SYSTEM_FOLDERS "${folder}" system_at)
      if(free_at EQUAL -1 AND system_at EQUAL -1)
        list(APPEND problems "${folder} is in no layer of cmake/layers.cmake")
      endif()
    endforeach()
  endforeach()
  foreach(folder IN LISTS LIRENNO_PLATFORM_FREE_FOLDERS)
    list(FIND LIRENNO_PLATFORM_FREE_FOLDERS "${folder}" folder_at)
    file(GLOB files LIST_DIRECTORIES false "${root}/${folder}/*.h" "${root}/${folder}/*.cpp"
         "${root}/${folder}/*.inc")
    foreach(file IN LISTS files)
      file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*(include|if|ifdef|ifndef|elif)")
      file(RELATIVE_PATH name "${root}" "${file}")
      foreach(line IN LISTS lines)
        if(line MATCHES "_WIN32")
          list(APPEND problems "${name}: ${line}")
        elseif(line MATCHES "include[ \t]*<([^>]+)>")
          if(CMAKE_MATCH_1 MATCHES "${_lirenno_system_header}")
            list(APPEND problems "${name}: ${line}")
          endif()
        elseif(line MATCHES "include[ \t]*\"([^\"]+)\"")
          get_filename_component(included "${CMAKE_MATCH_1}" DIRECTORY)
          list(FIND LIRENNO_PLATFORM_FREE_FOLDERS "${included}" included_at)
          if(included_at EQUAL -1 OR included_at GREATER folder_at)
            list(APPEND problems "${name}: ${line}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(problems)
    list(REMOVE_DUPLICATES problems)
    list(JOIN problems "\n  " shown)
    message(FATAL_ERROR "Platform-free code reaches for a system, a front end or a layer above it:\n  ${shown}")
  endif()
endfunction()

# Fails when a platform-free library links anything but platform-free
# libraries (and the standard library's threads), or has sources elsewhere.
function(lirenno_check_platform_free_targets)
  get_property(targets GLOBAL PROPERTY LIRENNO_PLATFORM_FREE_TARGETS)
  set(problems "")
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${source_dir}")
      file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}" "${path}")
      get_filename_component(folder "${path}" DIRECTORY)
      _lirenno_is_platform_free_folder("${folder}" free)
      if(NOT free)
        list(APPEND problems "${target} builds ${path}")
      endif()
    endforeach()
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(NOT link OR link STREQUAL "Threads::Threads")
        continue()
      endif()
      list(FIND targets "${link}" at)
      if(at EQUAL -1)
        list(APPEND problems "${target} links ${link}")
      endif()
    endforeach()
  endforeach()
  if(problems)
    list(JOIN problems "\n  " shown)
    message(FATAL_ERROR "Platform-free libraries reach for a system or a front end:\n  ${shown}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  lirenno_check_platform_free_sources("${LIRENNO_ROOT}")
endif()
