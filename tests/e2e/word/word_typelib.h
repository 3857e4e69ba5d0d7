#pragma once

#include <windows.h>

namespace word {

// Builds a type library that describes the application and range interfaces as dispatch
// interfaces, and registers it: only then does COM marshal them when a client asks for them
// by id from another process.
HRESULT RegisterInterfaces();

}  // namespace word
