#pragma once

#include <memory>

#include "platform/message_boxes.h"

namespace guide::gtk {

class GtkGuideApplication;

// Line breaks as the Windows boxes show them: CR LF, LF CR, a lone CR or a lone LF each
// make one.
std::u16string WithNativeLineBreaks(const std::u16string& text);

// GtkMessageDialog boxes: modal, captioned with the application title, one OK button,
// centred on the screen.
std::unique_ptr<MessageBoxes> CreateMessageBoxes(GtkGuideApplication& application);

}  // namespace guide::gtk
