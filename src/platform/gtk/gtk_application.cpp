/*
 * Runs the program's life on GTK: start-up, the main window, the message loop and the display of
 * failures. running_ and endRequested_ tie Run and Terminate together: an end request before Run
 * makes it skip the loop, one during the loop ends it.
 */
#include "platform/gtk/gtk_application.h"

#include <cstdio>

#include "platform/exception.h"
#include "platform/gtk/gtk_main_window.h"
#include "platform/text.h"

namespace guide::gtk {

void GtkGuideApplication::Initialize() {
    // gtk_init would end the process when there is no display; the checking form lets the failure
    // be thrown.
    if (!gtk_init_check(nullptr, nullptr)) throw Exception(u"Нет доступа к дисплею");
}

void GtkGuideApplication::SetTitle(const std::u16string& title) {
    title_ = title;
    g_set_application_name(Utf16ToUtf8(title).c_str());
}

std::unique_ptr<MainWindow> GtkGuideApplication::CreateMainWindow(const std::u16string& caption) {
    auto window = std::make_unique<GtkMainWindow>(*this, caption);
    if (!mainWindow_) mainWindow_ = window->Widget();
    return window;
}

void GtkGuideApplication::Run(MainWindow& mainWindow) {
    auto& window = static_cast<GtkMainWindow&>(mainWindow);
    window.Show();
    if (!endRequested_) {
        running_ = true;
        gtk_main();
        running_ = false;
    }
    // The loop has ended: the window leaves the screen now, not after its web view has gone.
    window.Hide();
}

void GtkGuideApplication::Terminate() {
    if (endRequested_) return;
    endRequested_ = true;
    if (running_) gtk_main_quit();
}

void GtkGuideApplication::HandleException(std::exception_ptr failure) noexcept {
    try {
        const auto text = ExceptionBoxText(failure);
        if (!text) return;
        // Without boxes or a display, as after a failed Initialize, the text goes to standard
        // error.
        if (boxes_ && gdk_display_get_default()) {
            boxes_->ShowError(*text);
        } else {
            std::fprintf(stderr, "%s\n", Utf16ToUtf8(*text).c_str());
        }
    } catch (...) {
        // The function is noexcept, so an exception escaping from here would end the program.
        std::fprintf(stderr, "guide: a failure could not be shown\n");
    }
}

}  // namespace guide::gtk
