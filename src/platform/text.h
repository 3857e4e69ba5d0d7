#pragma once

#include <string>
#include <string_view>

namespace guide {

// Conversions at the edges where a library speaks UTF-8 (libxml2, std::exception::what).
// Malformed input becomes U+FFFD rather than failing: these texts are only ever shown.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

std::u16string DecimalText(long long value);

// A word processor's or the system's message as the boxes show it: such texts end in a full
// stop and a line break, and the box adds its own full stop. Any trailing mix of control
// characters, blanks and full stops goes.
std::u16string WithoutTrailingStops(std::u16string message);

}  // namespace guide
