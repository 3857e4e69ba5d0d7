#pragma once

#include <memory>

#include "platform/automation.h"

namespace guide::win32 {

// Late-bound automation through IDispatch, in the calling thread's COM apartment.
std::unique_ptr<Automation> CreateAutomation();

}  // namespace guide::win32
