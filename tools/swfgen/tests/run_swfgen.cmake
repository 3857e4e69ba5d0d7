# Runs guide-swfgen as its users do and checks its exit status, that its standard error
# matches a pattern, and that it wrote the movie, or, when it fails, left the file that was
# there before untouched.
#   -DTOOL= -DSTATUS= -DPATTERN= -DOUTPUT= -DWRITTEN=TRUE|FALSE -DARGUMENTS=a|b
string(REPLACE "|" ";" ARGUMENTS "${ARGUMENTS}")
set(before "a file that was there before\n")
if(WRITTEN)
  file(REMOVE "${OUTPUT}")
else()
  file(WRITE "${OUTPUT}" "${before}")
endif()
execute_process(COMMAND ${TOOL} ${ARGUMENTS}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}; error output:\n${err}")
endif()
if(NOT err MATCHES "${PATTERN}")
  message(FATAL_ERROR "error output does not match \"${PATTERN}\":\n${err}")
endif()
if(EXISTS "${OUTPUT}.partial")
  message(FATAL_ERROR "a partial movie is left in ${OUTPUT}.partial")
endif()
if(WRITTEN)
  file(READ "${OUTPUT}" head LIMIT 3 HEX)
  if(NOT head STREQUAL "465753")  # "FWS"
    message(FATAL_ERROR "no movie written to ${OUTPUT}")
  endif()
else()
  file(READ "${OUTPUT}" after)
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "${OUTPUT} was overwritten although the run failed")
  endif()
endif()
message(STATUS "exit status ${status}; error output:\n${err}")
