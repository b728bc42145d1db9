# Options for the project's own targets: warnings on, and every text literal
# compiled to code page 1252 bytes, the program's only code page. clang, which
# builds only the fuzz programs, knows no execution character set but UTF-8;
# there the few non-ASCII literals (message texts) stay UTF-8.
function(lirenno_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(NOT LIRENNO_FUZZ)
    target_compile_options(${target} PRIVATE -fexec-charset=CP1252)
  endif()
endfunction()

function(lirenno_library name)
  add_library(${name} STATIC ${ARGN})
  lirenno_options(${name})
endfunction()

# A library of platform-free code, built in every configuration; the layer
# check (cmake/layers.cmake) holds it to that.
function(lirenno_platform_free_library name)
  lirenno_library(${name} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY LIRENNO_PLATFORM_FREE_TARGETS ${name})
endfunction()

# A folder in the form the programs see paths, escaped for a C string: a
# Unix path natively, a Wine drive path (Z:) on Windows.
function(lirenno_program_path out path)
  get_filename_component(real "${path}" REALPATH)
  if(WIN32)
    string(REPLACE "/" "\\\\" real "${real}")
    set(real "Z:${real}")
  endif()
  set(${out} "${real}" PARENT_SCOPE)
endfunction()

# Where the test programs find the shared audio fixtures, and the folder of
# lirenno.exe and its two libraries.
get_filename_component(_fixtures "${LIRENNO_SHARED_DIR}/fixtures" REALPATH)
lirenno_program_path(LIRENNO_FIXTURE_DIR "${_fixtures}")
lirenno_program_path(LIRENNO_PROGRAM_DIR "${CMAKE_BINARY_DIR}/app")
# The fixtures of the repository's own (tests/fixtures), made by the scripts there.
lirenno_program_path(LIRENNO_OWN_FIXTURE_DIR "${CMAKE_SOURCE_DIR}/tests/fixtures")

# lirenno_test(name SOURCES ... [LIBS ...] [DISPLAY])
# One test program, run by CTest as one test; it writes a gtest report into
# test-reports/ so that scripts/test can count the single cases. DISPLAY marks
# programs that create windows: they share one screen and run one at a time.
function(lirenno_test name)
  cmake_parse_arguments(T "DISPLAY" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  lirenno_options(${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE "LIRENNO_FIXTURE_DIR=\"${LIRENNO_FIXTURE_DIR}\""
                                             "LIRENNO_PROGRAM_DIR=\"${LIRENNO_PROGRAM_DIR}\""
                                             "LIRENNO_OWN_FIXTURE_DIR=\"${LIRENNO_OWN_FIXTURE_DIR}\"")
  add_test(NAME ${name}
           COMMAND ${name} --gtest_output=xml:test-reports/${name}.xml
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  if(T_DISPLAY)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
  endif()
endfunction()

# lirenno_fuzzer(name SOURCES ... [LIBS ...] [DICT file] [SEEDS folder...] [ONLY_SEEDS] [MAX_LEN bytes])
# A libFuzzer program over the one main of tests/support/fuzz_main.cpp, run
# by CTest for LIRENNO_FUZZ_SECONDS from the audio fixtures (not with
# ONLY_SEEDS) and the SEEDS folders as seed corpus, with the dictionary DICT
# when given (both relative to the calling folder). MAX_LEN bounds the
# inputs it makes (libFuzzer's default: the largest seed), for a reader
# whose time grows with its input: its seeds are cut there. Like a test
# program it writes a report into test-reports/, one case for the whole
# run, so that scripts/test counts it; scripts/fuzz runs it as CTest does.
function(lirenno_fuzzer name)
  cmake_parse_arguments(F "ONLY_SEEDS" "DICT;MAX_LEN" "SOURCES;LIBS;SEEDS" ${ARGN})
  if(F_DICT)
    set(F_DICT "${CMAKE_CURRENT_SOURCE_DIR}/${F_DICT}")
  endif()
  set(seeds "")
  if(NOT F_ONLY_SEEDS)
    set(seeds "${_fixtures}/audio")
  endif()
  foreach(folder ${F_SEEDS})
    cmake_path(ABSOLUTE_PATH folder BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    list(APPEND seeds "${folder}")
  endforeach()
  add_executable(${name} ${F_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/fuzz_main.cpp)
  lirenno_options(${name})
  target_link_libraries(${name} PRIVATE ${F_LIBS} text)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_test(NAME ${name}
           COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${name}> -DNAME=${name}
                   -DSECONDS=${LIRENNO_FUZZ_SECONDS} "-DSEEDS=${seeds}" -DWORK_DIR=${CMAKE_BINARY_DIR} "-DDICT=${F_DICT}"
                   "-DMAX_LEN=${F_MAX_LEN}"
                   -P ${CMAKE_SOURCE_DIR}/cmake/run-fuzzer.cmake
           WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
