#include "platform/win32/message_box.h"

#include "platform/win32/wide_text.h"

namespace guide::win32 {
namespace {

class Win32MessageBoxes final : public MessageBoxes {
public:
    explicit Win32MessageBoxes(const std::u16string& title) : title_(title) {}

    void ShowPlain(const std::u16string& text) override { ShowMessageBox(title_, text, 0); }
    void ShowError(const std::u16string& text) override {
        ShowMessageBox(title_, text, MB_ICONERROR);
    }

private:
    const std::u16string& title_;
};

}  // namespace

void ShowMessageBox(const std::u16string& caption, const std::u16string& text, UINT icon) {
    MessageBoxW(nullptr, ToWide(text).c_str(), ToWide(caption).c_str(),
                MB_OK | MB_TASKMODAL | icon);
}

std::unique_ptr<MessageBoxes> CreateMessageBoxes(const std::u16string& title) {
    return std::make_unique<Win32MessageBoxes>(title);
}

}  // namespace guide::win32
