#pragma once

#include "links/link_actions.h"
#include "platform/application.h"
#include "platform/services.h"

namespace guide {

inline constexpr char16_t kApplicationTitle[] = u"Учебное пособие Зорвента";

// The program's start-up: initialise, title, main window with its creation handler, message
// loop. Returns the process exit code once the loop has ended, or at once when start-up
// failed.
// A platform with a document search of its own passes it; otherwise links with a search text
// go to the word processor through automation.
int RunGuide(Application& application, PlatformServices& platform,
             DocumentSearch* documentSearch = nullptr);

}  // namespace guide
