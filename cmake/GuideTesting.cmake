# What every test folder shares: GoogleTest, and the Wine set-up of Windows test programs.

set(GUIDE_CMAKE_DIR ${CMAKE_CURRENT_LIST_DIR})

if(CMAKE_CROSSCOMPILING)
  # Debian ships GoogleTest as sources for other targets; build it with our toolchain.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set(GTEST_MAIN_TARGET gtest_main)
else()
  find_package(GTest REQUIRED)
  set(GTEST_MAIN_TARGET GTest::gtest_main)
endif()

# Test programs run where they were built for, or under the build's emulator (Wine).
if(NOT CMAKE_CROSSCOMPILING OR CMAKE_CROSSCOMPILING_EMULATOR)
  set(GUIDE_TESTS_RUN_HERE TRUE)
else()
  set(GUIDE_TESTS_RUN_HERE FALSE)
endif()

# Under Wine every test runs in a prefix of the build's own, made once before them, through
# the build's emulator (scripts/wine.sh), which picks the Wine and the kind of prefix.
set(GUIDE_WINE_ENVIRONMENT "")
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(GUIDE_WINE_ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix")
  # The Wine the tests run under, for the few answers of Wine's own that differ between its
  # versions ("wine-10.0 ..."); the emulated root's Wine is another than the host's.
  execute_process(COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --version
    OUTPUT_VARIABLE GUIDE_WINE_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  # The prefix proves that it runs the build's programs: Wine without its 32-bit half makes
  # a prefix that runs no 32-bit one.
  add_test(NAME wine_prefix COMMAND ${CMAKE_COMMAND}
    "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" "-DPREFIX=${CMAKE_BINARY_DIR}/wine-prefix"
    -P ${GUIDE_CMAKE_DIR}/MakeWinePrefix.cmake)
  set_tests_properties(wine_prefix PROPERTIES
    FIXTURES_SETUP wine ENVIRONMENT "${GUIDE_WINE_ENVIRONMENT}")
endif()

# Registers a GoogleTest program. Under Wine it passes only when it has said that its tests
# passed: a Wine that cannot run the program may still return 0.
function(guide_add_gtest name target)
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND}
      "-DEMULATOR=${CMAKE_CROSSCOMPILING_EMULATOR}" "-DPROGRAM=$<TARGET_FILE:${target}>"
      -P ${GUIDE_CMAKE_DIR}/RunGTest.cmake)
  else()
    add_test(NAME ${name} COMMAND ${target})
  endif()
endfunction()

# A folder as the test programs' own platform reads it: under Wine, through drive Z:.
function(guide_platform_path out path)
  if(WIN32)
    string(REPLACE "/" "\\" path "Z:${path}")
  endif()
  set(${out} "${path}" PARENT_SCOPE)
endfunction()

# Gives a registered test its environment (and under Wine, its prefix).
function(guide_test_environment test)
  set(environment ${GUIDE_WINE_ENVIRONMENT} ${ARGN})
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}")
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set_tests_properties(${test} PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine-prefix)
  endif()
endfunction()
