# Makes the tests' Wine prefix and checks that it runs the build's programs.
#   -DEMULATOR= -DPREFIX= (WINEPREFIX in the environment)
# A prefix that cannot (made while Wine's 32-bit half could not start) is made afresh.
if(EXISTS ${PREFIX})
  execute_process(COMMAND ${EMULATOR} --check-prefix RESULT_VARIABLE fit ERROR_QUIET)
  if(NOT fit STREQUAL "0")
    file(REMOVE_RECURSE ${PREFIX})
  endif()
endif()
execute_process(COMMAND ${EMULATOR} wineboot --init RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "wineboot ended with status ${status}")
endif()
# The registry reaches the disk when the server ends.
execute_process(COMMAND ${EMULATOR} --server -w)
execute_process(COMMAND ${EMULATOR} --check-prefix RESULT_VARIABLE fit)
if(NOT fit STREQUAL "0")
  message(FATAL_ERROR "${PREFIX} cannot run this build's programs")
endif()
