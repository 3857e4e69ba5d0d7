#include "platform/win32/message_box.h"

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_application.h"

namespace guide::win32 {
namespace {

class Win32MessageBoxes final : public MessageBoxes {
public:
    explicit Win32MessageBoxes(Win32Application& application) : application_(application) {}

    void ShowPlain(const std::u16string& text) override { application_.ShowMessageBox(text, 0); }
    void ShowError(const std::u16string& text) override {
        application_.ShowMessageBox(text, MB_ICONERROR);
    }

private:
    Win32Application& application_;
};

}  // namespace

void ShowMessageBox(HWND owner, const std::u16string& caption, const std::u16string& text,
                    UINT icon) {
    // The box disables its owner; the taskbar entry that owns the owner waits too, as it
    // would for a task-modal box, so the program cannot be closed from under the box. A
    // box opened inside another finds it disabled already and leaves it so.
    const HWND family = owner ? GetWindow(owner, GW_OWNER) : nullptr;
    const bool disabledHere = family && !EnableWindow(family, FALSE);
    MessageBoxW(owner, ToWide(text).c_str(), ToWide(caption).c_str(),
                MB_OK | (owner ? MB_APPLMODAL : MB_TASKMODAL) | icon);
    if (disabledHere) EnableWindow(family, TRUE);
}

std::unique_ptr<MessageBoxes> CreateMessageBoxes(Win32Application& application) {
    return std::make_unique<Win32MessageBoxes>(application);
}

}  // namespace guide::win32
