# Runs one libFuzzer program for a bounded time and writes its report: one
# case, failed when the fuzzer found an input that breaks the program.
#   cmake -DFUZZER=program -DNAME=name -DSECONDS=n "-DSEEDS=folder;..." -DWORK_DIR=build [-DDICT=file]
#         [-DMAX_LEN=bytes] -P run-fuzzer.cmake
# The seed folders are only read; new inputs go to a corpus in the build tree,
# crashing ones to fuzz-artifacts/. An input that takes longer than 10 s
# counts as a hang.
set(corpus "${WORK_DIR}/fuzz-corpus/${NAME}")
set(artifacts "${WORK_DIR}/fuzz-artifacts")
file(MAKE_DIRECTORY "${corpus}" "${artifacts}" "${WORK_DIR}/test-reports")

set(options -max_total_time=${SECONDS} -timeout=10)
if(DICT)
  list(APPEND options "-dict=${DICT}")
endif()
if(MAX_LEN)
  list(APPEND options "-max_len=${MAX_LEN}")
endif()

execute_process(COMMAND "${FUZZER}" ${options} "-artifact_prefix=${artifacts}/${NAME}-"
                        "${corpus}" ${SEEDS}
                RESULT_VARIABLE result)

if(result STREQUAL "0")
  set(failure "")
else()
  set(failure "      <failure message=\"${NAME} ended with: ${result}\"/>\n")
endif()
file(WRITE "${WORK_DIR}/test-reports/${NAME}.xml"
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
     "<testsuites tests=\"1\">\n"
     "  <testsuite name=\"${NAME}\" tests=\"1\">\n"
     "    <testcase name=\"run\" classname=\"${NAME}\" result=\"completed\">\n"
     "${failure}"
     "    </testcase>\n"
     "  </testsuite>\n"
     "</testsuites>\n")
if(failure)
  message(FATAL_ERROR "${NAME} ended with: ${result}; the input is in ${artifacts}")
endif()
