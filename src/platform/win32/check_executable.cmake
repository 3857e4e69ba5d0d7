# Checks a built guide.exe from its headers: a GUI program of the expected format that
# needs no DLL beyond the system's, so that it runs from a plain copy of its folder.
# Usage: cmake -DOBJDUMP=<objdump> -DEXECUTABLE=<guide.exe> -DFORMAT=<pei-i386|pei-x86-64> -P <this>
cmake_minimum_required(VERSION 3.25)

# bcrypt (the browser mode's secret), ws2_32 and mswsock (its loopback server's sockets) are
# the system's own too.
set(system_dlls advapi32.dll bcrypt.dll comctl32.dll gdi32.dll kernel32.dll msvcrt.dll
    mswsock.dll ole32.dll oleaut32.dll shell32.dll user32.dll ws2_32.dll)

execute_process(COMMAND ${OBJDUMP} -p ${EXECUTABLE}
                OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${EXECUTABLE}")
endif()
if(NOT headers MATCHES "file format ${FORMAT}\n")
  message(FATAL_ERROR "${EXECUTABLE} is not in the ${FORMAT} format")
endif()
if(NOT headers MATCHES "Subsystem[ \t]+00000002")
  message(FATAL_ERROR "${EXECUTABLE} is not a GUI (subsystem 2) program")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "${EXECUTABLE} lists no imports")
endif()
foreach(import IN LISTS imports)
  string(REPLACE "DLL Name: " "" dll "${import}")
  string(TOLOWER "${dll}" dll)
  if(NOT dll IN_LIST system_dlls)
    message(FATAL_ERROR "${EXECUTABLE} needs ${dll}, which is not a system DLL")
  endif()
endforeach()
message(STATUS "${EXECUTABLE}: ${FORMAT}, GUI, imports only system DLLs")
