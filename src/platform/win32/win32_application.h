#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "platform/application.h"
#include "platform/shell.h"
#include "platform/win32/owners.h"

namespace guide::win32 {

// The application object over Win32. Its own hidden-caption window carries the title and
// is the program's taskbar entry; the main window is owned by it and so has none.
class Win32MainWindow;

class Win32Application final : public Application {
public:
    explicit Win32Application(HINSTANCE instance);

    void Initialize() override;
    void SetTitle(const std::u16string& title) override;
    std::unique_ptr<MainWindow> CreateMainWindow(const std::u16string& caption) override;
    void Run(MainWindow& mainWindow) override;
    void Terminate() override;
    void HandleException(std::exception_ptr failure) noexcept override;

    // A box with the application title as its caption, owned by the main window once the
    // windows are shown (it stays above that window, and activation comes back to it);
    // before that, a box of its own on the taskbar.
    void ShowMessageBox(const std::u16string& text, UINT icon);

    // The browser mode's movie control, on the main window.
    MovieControl& CreateBrowserMovieControl(const std::u16string& programFolder, Shell& shell,
                                            TShockwaveFlashFSCommand onFSCommand);

    // The main window tells when it goes, so that the taskbar entry stops standing for it.
    void MainWindowDestroyed() noexcept { mainWindow_ = nullptr; }

private:
    bool InBrowserMode() const noexcept;
    void ShowAsRequested(HWND window);
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept;
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_;
    std::optional<OleApartment> apartment_;
    std::u16string title_;
    UniqueWindow taskbarEntry_;
    Win32MainWindow* mainWindow_ = nullptr;
    bool windowsShown_ = false;
};

}  // namespace guide::win32
