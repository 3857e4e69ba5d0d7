#pragma once

#include <optional>
#include <string>

#include "platform/shell.h"

namespace guide::win32 {

// The executable that Edge's App Paths key names (either registry view), or nothing.
std::optional<std::u16string> EdgeExecutable();

// Opens the address in Edge's app mode where the system has Edge, else in the default
// browser, through the shell.
void OpenInBrowser(Shell& shell, NativeWindow owner, const std::u16string& address);

}  // namespace guide::win32
