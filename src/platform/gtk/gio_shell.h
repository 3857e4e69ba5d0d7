#pragma once

#include <memory>

#include "platform/gtk/native_paths.h"
#include "platform/shell.h"

namespace guide::gtk {

// The shell over GIO's default applications: a web address goes to the browser, a file to
// the application for its type, started in the link's folder, and "explore" shows a folder
// in the file manager. As on Windows, what the shell fails at is never reported to the
// program; here it is noted on standard error.
std::unique_ptr<Shell> CreateShell(const NativePaths& paths);

}  // namespace guide::gtk
