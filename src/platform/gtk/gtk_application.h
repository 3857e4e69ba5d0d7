#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/application.h"
#include "platform/gtk/native_paths.h"
#include "platform/message_boxes.h"

namespace guide::gtk {

// The application object over GTK: its message loop is gtk_main, its end request
// gtk_main_quit, which nested loops (message boxes, waits for the player) leave standing
// until the outermost loop reads it.
class GtkGuideApplication final : public Application {
public:
    // The movie and the files of the guide are found through paths.
    explicit GtkGuideApplication(const NativePaths& paths) : paths_(paths) {}

    void Initialize() override;
    void SetTitle(const std::u16string& title) override;
    std::unique_ptr<MainWindow> CreateMainWindow(const std::u16string& caption) override;
    void Run(MainWindow& mainWindow) override;
    void Terminate() override;
    void HandleException(std::exception_ptr failure) noexcept override;

    const std::u16string& Title() const noexcept { return title_; }
    const NativePaths& Paths() const noexcept { return paths_; }
    // The window message boxes stand over, once there is one.
    GtkWindow* MainGtkWindow() const noexcept { return mainWindow_; }
    void MainWindowDestroyed() noexcept { mainWindow_ = nullptr; }

    // Set once the boxes exist: the exception handler shows its error box through them.
    void SetMessageBoxes(MessageBoxes& boxes) noexcept { boxes_ = &boxes; }

private:
    const NativePaths& paths_;
    std::u16string title_;
    GtkWindow* mainWindow_ = nullptr;
    MessageBoxes* boxes_ = nullptr;
    bool running_ = false;
    bool endRequested_ = false;
};

}  // namespace guide::gtk
