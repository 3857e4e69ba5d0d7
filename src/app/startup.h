#pragma once

#include "platform/application.h"
#include "platform/services.h"

namespace guide {

inline constexpr char16_t kApplicationTitle[] = u"Учебное пособие Зорвента";

// The program's start-up: initialise, title, main window with its creation handler, message
// loop. Returns the process exit code once the loop has ended, or at once when start-up
// failed.
int RunGuide(Application& application, PlatformServices& platform);

}  // namespace guide
