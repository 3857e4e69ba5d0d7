/*
 * Shows modal message boxes and waits for the user's answer. Both kinds go through Show, which
 * asks the application for the owner window and title at each call, so boxes created before the
 * main window still find it later.
 */
#include "platform/gtk/gtk_message_boxes.h"

#include <gtk/gtk.h>

#include "platform/gtk/gtk_application.h"
#include "platform/text.h"

namespace guide::gtk {
namespace {

bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

class GtkMessageBoxes final : public MessageBoxes {
public:
    explicit GtkMessageBoxes(GtkGuideApplication& application) : application_(application) {}

    void ShowPlain(const std::u16string& text) override { Show(GTK_MESSAGE_OTHER, text); }
    void ShowError(const std::u16string& text) override { Show(GTK_MESSAGE_ERROR, text); }

private:
    void Show(GtkMessageType type, const std::u16string& text) {
        GtkWindow* owner = application_.MainGtkWindow();
        // The text goes in through "%s", so a percent sign in it is not read as a format.
        GtkWidget* box = gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, type, GTK_BUTTONS_OK,
                                                "%s",
                                                Utf16ToUtf8(WithNativeLineBreaks(text)).c_str());
        gtk_window_set_title(GTK_WINDOW(box), Utf16ToUtf8(application_.Title()).c_str());
        gtk_window_set_position(GTK_WINDOW(box), GTK_WIN_POS_CENTER);
        // Runs a nested loop until the box is answered, but leaves destroying it to the caller.
        gtk_dialog_run(GTK_DIALOG(box));
        gtk_widget_destroy(box);
    }

    GtkGuideApplication& application_;
};

}  // namespace

std::u16string WithNativeLineBreaks(const std::u16string& text) {
    std::u16string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsLineEnd(text[i])) {
            result += text[i];
            continue;
        }
        result += u'\n';
        // Two different line ends in a row make one break, two equal ones make two: "a\r\nb"
        // becomes "a\nb", while "a\n\nb" keeps both.
        if (i + 1 < text.size() && IsLineEnd(text[i + 1]) && text[i + 1] != text[i]) ++i;
    }
    return result;
}

std::unique_ptr<MessageBoxes> CreateMessageBoxes(GtkGuideApplication& application) {
    return std::make_unique<GtkMessageBoxes>(application);
}

}  // namespace guide::gtk
