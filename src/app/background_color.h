#pragma once

#include <cstdint>
#include <string>

namespace guide {

// The colour a "bgcolor" argument denotes, as the player takes it: 0xRRGGBB, red in the
// high byte. Accepted: "#RRGGBB", "0xRRGGBB" or "$RRGGBB" (one to six hex digits after 0x
// or $), or a decimal number from 0 to 16777215. Anything else throws EConvertError.
std::int32_t ParseBackgroundColor(const std::u16string& text);

}  // namespace guide
