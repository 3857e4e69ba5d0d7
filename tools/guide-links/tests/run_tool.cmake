# Runs guide-links (through the emulator where there is one) and checks its exit status and
# that its output, standard output then standard error, matches a pattern.
#   -DEMULATOR= -DTOOL= -DSTATUS= -DPATTERN= -DARGUMENTS=a|b|c
string(REPLACE "|" ";" ARGUMENTS "${ARGUMENTS}")
set(command ${TOOL})
if(EMULATOR)
  set(command ${EMULATOR} ${TOOL})
endif()
execute_process(COMMAND ${command} ${ARGUMENTS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(output "${out}${err}")
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; output:\n${output}")
endif()
if(NOT output MATCHES "${PATTERN}")
  message(FATAL_ERROR "output does not match \"${PATTERN}\":\n${output}")
endif()
message(STATUS "exit status ${status}; output:\n${output}")
