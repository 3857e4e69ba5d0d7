#pragma once

#include <string>

namespace guide {

// Modal boxes with one OK button, centred on the screen and captioned with the application
// title. Each returns when the user has closed the box.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual void ShowPlain(const std::u16string& text) = 0;  // no icon
    virtual void ShowError(const std::u16string& text) = 0;  // error icon
};

}  // namespace guide
