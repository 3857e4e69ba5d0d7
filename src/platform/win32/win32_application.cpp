#include "platform/win32/win32_application.h"

#include "platform/win32/com_error.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win32_main_window.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_object.h"

namespace guide::win32 {
namespace {

constexpr wchar_t kTaskbarEntryClass[] = L"GuideApplication";

// The system's start-up show request, as the program honours it.
TWindowState RequestedStartState() {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    GetStartupInfoW(&startup);
    if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return TWindowState::wsNormal;
    switch (startup.wShowWindow) {
        case SW_SHOWMAXIMIZED:
            return TWindowState::wsMaximized;
        case SW_SHOWMINNOACTIVE:
            return TWindowState::wsMinimized;
        default:
            return TWindowState::wsNormal;
    }
}

}  // namespace

Win32Application::Win32Application(HINSTANCE instance) : instance_(instance) {}

void Win32Application::Initialize() {
    apartment_.emplace();
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &Win32Application::WindowProcedure;
    windowClass.hInstance = instance_;
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kTaskbarEntryClass;
    if (!RegisterClassExW(&windowClass)) ThrowLastError();
    // Zero-sized: it is seen only as the taskbar entry, once Run shows it.
    const HWND window = CreateWindowExW(0, kTaskbarEntryClass, L"",
                                        WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                        GetSystemMetrics(SM_CXSCREEN) / 2,
                                        GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0, nullptr,
                                        nullptr, instance_, this);
    if (!window) ThrowLastError();
    taskbarEntry_ = UniqueWindow(window);
}

void Win32Application::SetTitle(const std::u16string& title) {
    title_ = title;
    SetWindowTextW(taskbarEntry_.Get(), ToWide(title_).c_str());
}

std::unique_ptr<MainWindow> Win32Application::CreateMainWindow(const std::u16string& caption) {
    auto window = std::make_unique<Win32MainWindow>(instance_, taskbarEntry_.Get(), caption, *this);
    mainWindow_ = window.get();
    return window;
}

MovieControl& Win32Application::CreateBrowserMovieControl(const std::u16string& programFolder,
                                                          Shell& shell,
                                                          TShockwaveFlashFSCommand onFSCommand) {
    return mainWindow_->CreateBrowserMovieControl(programFolder, shell, std::move(onFSCommand));
}

void Win32Application::ShowAsRequested(HWND window) {
    switch (RequestedStartState()) {
        case TWindowState::wsMaximized:
            ShowWindow(window, SW_SHOWMAXIMIZED);
            break;
        case TWindowState::wsMinimized:
            // The whole program goes to the taskbar, its window with it.
            ShowWindow(window, SW_SHOWNOACTIVATE);
            ShowWindow(taskbarEntry_.Get(), SW_SHOWMINNOACTIVE);
            break;
        case TWindowState::wsNormal:
            ShowWindow(window, SW_SHOWNORMAL);
            break;
    }
}

bool Win32Application::InBrowserMode() const noexcept {
    return mainWindow_ && mainWindow_->InBrowserMode();
}

void Win32Application::Run(MainWindow& mainWindow) {
    const HWND window = static_cast<HWND>(mainWindow.Handle());
    windowsShown_ = true;
    SetWindowPos(taskbarEntry_.Get(), nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // In the browser mode the browser's window shows the movie: the taskbar entry alone
    // stands for the program.
    if (!InBrowserMode()) ShowAsRequested(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // The control sees keys first (its navigation, its own accelerators).
        const bool key = message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
        if (key && mainWindow_ && mainWindow_->OfferKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void Win32Application::Terminate() { PostQuitMessage(0); }

void Win32Application::HandleException(std::exception_ptr failure) noexcept {
    try {
        if (const auto text = ExceptionBoxText(failure))
            ShowMessageBox(*text, MB_ICONERROR);
    } catch (...) {
        // Out of memory while reporting: nothing left to show it with.
    }
}

void Win32Application::ShowMessageBox(const std::u16string& text, UINT icon) {
    if (InBrowserMode()) {
        // The browser's window is another program's: the box is owned by the taskbar entry,
        // which waits with it (and brings it back when clicked), and it comes up in front.
        win32::ShowMessageBox(windowsShown_ ? taskbarEntry_.Get() : nullptr, title_, text,
                              icon | MB_TOPMOST | MB_SETFOREGROUND);
        return;
    }
    const HWND owner = windowsShown_ && mainWindow_ ? static_cast<HWND>(mainWindow_->Handle())
                                                    : nullptr;
    win32::ShowMessageBox(owner, title_, text, icon);
}

LRESULT CALLBACK Win32Application::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam) noexcept {
    auto* self = WindowObject<Win32Application>(window, message, lParam);
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return self->HandleMessage(window, message, wParam, lParam);
    } catch (...) {
        self->HandleException(std::current_exception());
        return 0;
    }
}

// The taskbar entry stands for the main window: activating it activates that window, and
// closing it closes that window.
LRESULT Win32Application::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFOCUS: {
            const HWND main = mainWindow_ ? static_cast<HWND>(mainWindow_->Handle()) : nullptr;
            if (main && IsWindowVisible(main) && IsWindowEnabled(main)) SetFocus(main);
            return 0;
        }
        case WM_CLOSE:
            if (mainWindow_) mainWindow_->Close();
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace guide::win32
