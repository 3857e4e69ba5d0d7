#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/message_boxes.h"

namespace guide::win32 {

// A modal box with one OK button and the given icon (0 for none), centred on the screen.
// It has no owner, since it may come before any window of the program is visible, and
// it is task-modal so that the program's windows wait while it is open.
void ShowMessageBox(const std::u16string& caption, const std::u16string& text, UINT icon);

// The program's boxes, captioned with the application title as it is when they are shown.
std::unique_ptr<MessageBoxes> CreateMessageBoxes(const std::u16string& title);

}  // namespace guide::win32
