#pragma once

#include <windows.h>

#include <memory>

#include "platform/main_window.h"
#include "platform/shell.h"
#include "platform/win32/browser_movie_control.h"
#include "platform/win32/hosted_movie_control.h"
#include "platform/win32/owners.h"

namespace guide::win32 {

class Win32Application;

// The program's main window: a sizeable top-level window, owned by the application's
// taskbar entry, whose client area the movie control fills.
class Win32MainWindow final : public MainWindow {
public:
    Win32MainWindow(HINSTANCE instance, HWND taskbarEntry, const std::u16string& caption,
                    Win32Application& application);
    ~Win32MainWindow() override;

    std::u16string Caption() const override;
    void SetCaption(const std::u16string& caption) override;
    void SetWindowState(TWindowState state) override;
    void Close() override;
    NativeWindow Handle() const override;
    MovieControl& CreateMovieControl(const std::vector<std::uint8_t>& controlData,
                                     TShockwaveFlashFSCommand onFSCommand) override;
    void DestroyMovieControl() override;

    // The browser mode: the movie plays in the user's browser and this window, never shown,
    // steers it: its caption is the page's title, its maximised state the page's full
    // screen. Its timer polls the page's server.
    MovieControl& CreateBrowserMovieControl(const std::u16string& programFolder, Shell& shell,
                                            TShockwaveFlashFSCommand onFSCommand);
    bool InBrowserMode() const noexcept { return browser_ != nullptr; }

    // Offers a keyboard message to the movie control before it is translated and
    // dispatched: true when the control has taken it.
    bool OfferKey(MSG& message) noexcept;

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) noexcept;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    TWindowState WindowState() const;

    Win32Application& application_;
    HWND taskbarEntry_;
    UniqueWindow window_;
    std::unique_ptr<HostedMovieControl> control_;
    std::unique_ptr<BrowserMovieControl> browser_;
};

}  // namespace guide::win32
