# Writes OUTPUT, a C++ source defining guide::page::PageFile over the bytes of FILES (a list
# of paths, each served under its file name), as they are at build time.
#   cmake -DOUTPUT=page_files.cpp "-DFILES=a;b" -P embed_page_files.cmake
set(table "")
set(arrays "")
set(index 0)
foreach(path IN LISTS FILES)
  get_filename_component(name ${path} NAME)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  # 32 escaped bytes to a line: "\x3c\x21...".
  set(lines "")
  foreach(offset RANGE 0 ${digits} 64)
    string(SUBSTRING "${hex}" ${offset} 64 line)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" line "${line}")
    if(NOT line STREQUAL "")
      string(APPEND lines "\n    \"${line}\"")
    endif()
  endforeach()
  if(lines STREQUAL "")
    set(lines " \"\"")
  endif()
  string(APPEND arrays "constexpr std::string_view kFile${index}{${lines},\n    ${size}};\n")
  string(APPEND table "    {\"${name}\", kFile${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()

file(CONFIGURE OUTPUT ${OUTPUT} CONTENT [=[
// Generated at build time by embed_page_files.cmake from the page's files: do not edit.
#include "platform/page/page_files.h"

#include <utility>

namespace guide::page {
namespace {

@arrays@
constexpr std::pair<std::string_view, std::string_view> kFiles[] = {
@table@};

}  // namespace

std::optional<std::string_view> PageFile(std::string_view name) {
    for (const auto& [fileName, bytes] : kFiles) {
        if (fileName == name) return bytes;
    }
    return std::nullopt;
}

}  // namespace guide::page
]=] @ONLY)
