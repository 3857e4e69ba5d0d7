# Runs a GoogleTest program through its emulator and passes when it ended with status 0
# and its summary says how many tests passed, with none failed.
#   -DEMULATOR= -DPROGRAM=
execute_process(COMMAND ${EMULATOR} ${PROGRAM} RESULT_VARIABLE status OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}")
endif()
if(NOT output MATCHES "\n\\[  PASSED  \\] [1-9][0-9]* tests?\\.")
  message(FATAL_ERROR "the program ran no test: no \"[  PASSED  ]\" line in its output")
endif()
if(output MATCHES "\n\\[  FAILED  \\]")
  message(FATAL_ERROR "failed tests in the output")
endif()
