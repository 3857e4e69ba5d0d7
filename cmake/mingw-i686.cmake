# The shipping 32-bit Windows program; its tests run under Wine's 32-bit half (scripts/wine.sh
# says which Wine and which prefix).
set(MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-i686)
