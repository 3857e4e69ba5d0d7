#pragma once

#include <windows.h>
#include <oaidl.h>

#include <memory>
#include <string_view>

#include "platform/automation.h"

namespace guide::win32 {

// The object through the interface that `interfaceId` ("{...}") names, which must be a
// dispatch or dual interface; throws "Interface not supported" when the object refuses it.
std::unique_ptr<AutomationObject> QueryDispatchObject(IUnknown& object,
                                                      std::u16string_view interfaceId);

}  // namespace guide::win32
