# Shipped executables go out stripped. Their debug information stays beside them in
# <file>.debug, which the executable names (a GNU debug link), for reading crash addresses.
function(guide_strip_shipped target)
  if(MSVC OR NOT CMAKE_OBJCOPY)
    return()
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --only-keep-debug $<TARGET_FILE:${target}> $<TARGET_FILE:${target}>.debug
    COMMAND ${CMAKE_OBJCOPY} --strip-all --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            $<TARGET_FILE:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()

set(GUIDE_PRODUCT_NAME "Учебное пособие Зорвента")

# guide_version_resource(<target> <description>): the Windows executable's version resource,
# naming the product, the project's version and what the file is.
function(guide_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  # Four numbers, as Windows shows them: 1.0.0 is 1.0.0.0.
  string(REPLACE "." ";" parts "${PROJECT_VERSION}")
  list(LENGTH parts count)
  while(count LESS 4)
    list(APPEND parts 0)
    math(EXPR count "${count} + 1")
  endwhile()
  list(JOIN parts "," version_numbers)
  list(JOIN parts "." version_text)
  set(resource ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.rc.in ${resource} @ONLY)
  target_sources(${target} PRIVATE ${resource})
endfunction()
