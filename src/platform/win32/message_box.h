#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/message_boxes.h"

namespace guide::win32 {

class Win32Application;

// A modal box with one OK button and the given icon (0 for none). With an owner it stays
// above that window and hands activation back to it, and the owner's own owner waits with
// it; without one (before any window of the program is shown) it is task-modal, with its own
// taskbar button, and centred on the screen.
void ShowMessageBox(HWND owner, const std::u16string& caption, const std::u16string& text,
                    UINT icon);

// The program's boxes, shown by the application (its title, its windows).
std::unique_ptr<MessageBoxes> CreateMessageBoxes(Win32Application& application);

}  // namespace guide::win32
