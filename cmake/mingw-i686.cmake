# The shipping 32-bit Windows program; its tests run under Wine's 32-bit loader, in a 32-bit
# prefix (WINEARCH=win32, set by GuideTesting.cmake).
set(MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine)
