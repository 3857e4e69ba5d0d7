# Makes the tests' Wine prefix and checks that it has the architecture asked for.
#   -DEMULATOR= -DPREFIX= -DARCH=win32|win64 (WINEPREFIX and WINEARCH in the environment)
execute_process(COMMAND ${EMULATOR} wineboot --init RESULT_VARIABLE status)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "wineboot ended with status ${status}")
endif()
# The registry reaches the disk when the server ends.
execute_process(COMMAND /usr/lib/wine/wineserver -w)
file(READ ${PREFIX}/system.reg registry LIMIT 200)
if(NOT registry MATCHES "\n#arch=${ARCH}\n")
  message(FATAL_ERROR "${PREFIX} is no ${ARCH} prefix")
endif()
