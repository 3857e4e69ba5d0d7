#pragma once

#include <cstdint>
#include <vector>

namespace guide {

// The movie control's persisted settings block, handed to it unchanged on creation: window
// mode "Window", quality "AutoHigh", scale mode "ShowAll", designed at 544 x 401 pixels.
std::vector<std::uint8_t> ControlData();

}  // namespace guide
