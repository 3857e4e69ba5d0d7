#pragma once

#include <memory>
#include <string>

#include "platform/registry.h"
#include "platform/shell.h"

namespace guide::win32 {

std::unique_ptr<Registry> CreateRegistry();
std::unique_ptr<Shell> CreateShell();

// The running executable's folder, up to and including the last backslash.
std::u16string ProgramFolder();

}  // namespace guide::win32
