# 64-bit Windows: built for the tests and for users who want it; its tests run under Wine's
# 64-bit loader (scripts/wine.sh).
set(MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-x86_64)
