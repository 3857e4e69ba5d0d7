#include "platform/win32/win32_main_window.h"

#include "platform/win32/com_error.h"
#include "platform/win32/win32_application.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_object.h"

namespace guide::win32 {
namespace {

constexpr wchar_t kMainWindowClass[] = L"GuideMainWindow";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

// The client area as designed at 96 pixels per inch.
constexpr int kDesignedWidth = 544;
constexpr int kDesignedHeight = 401;
constexpr int kDesignedDpi = 96;

// Often enough that the movie's commands feel immediate.
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollInterval = 15;

void RegisterMainWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    if (GetClassInfoExW(instance, kMainWindowClass, &windowClass)) return;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kMainWindowClass;
    if (!RegisterClassExW(&windowClass)) ThrowLastError();
}

int SystemDpi() {
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : kDesignedDpi;
}

// The designed client area at the system's DPI, with the frame around it, centred on the
// screen.
RECT CentredFrame() {
    const int dpi = SystemDpi();
    RECT frame{0, 0, MulDiv(kDesignedWidth, dpi, kDesignedDpi),
               MulDiv(kDesignedHeight, dpi, kDesignedDpi)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return RECT{left, top, left + width, top + height};
}

}  // namespace

Win32MainWindow::Win32MainWindow(HINSTANCE instance, HWND taskbarEntry,
                                 const std::u16string& caption, Win32Application& application)
    : application_(application), taskbarEntry_(taskbarEntry) {
    RegisterMainWindowClass(instance, &Win32MainWindow::WindowProcedure);
    const RECT frame = CentredFrame();
    const HWND window = CreateWindowExW(0, kMainWindowClass, ToWide(caption).c_str(), kStyle,
                                        frame.left, frame.top, frame.right - frame.left,
                                        frame.bottom - frame.top, taskbarEntry, nullptr,
                                        instance, this);
    if (!window) ThrowLastError();
    window_ = UniqueWindow(window);
}

Win32MainWindow::~Win32MainWindow() {
    DestroyMovieControl();
    application_.MainWindowDestroyed();
    // Destroyed while every member is alive; the messages it is sent on the way go to the
    // default procedure, for window_ no longer holds it.
    window_ = UniqueWindow();
}

std::u16string Win32MainWindow::Caption() const {
    std::wstring text(GetWindowTextLengthW(window_.Get()) + 1, L'\0');
    text.resize(GetWindowTextW(window_.Get(), text.data(), static_cast<int>(text.size())));
    return FromWide(text);
}

void Win32MainWindow::SetCaption(const std::u16string& caption) {
    if (!SetWindowTextW(window_.Get(), ToWide(caption).c_str())) ThrowLastError();
    if (browser_) browser_->SetTitle(caption);
}

TWindowState Win32MainWindow::WindowState() const {
    if (IsIconic(taskbarEntry_) || IsIconic(window_.Get())) return TWindowState::wsMinimized;
    return IsZoomed(window_.Get()) ? TWindowState::wsMaximized : TWindowState::wsNormal;
}

void Win32MainWindow::SetWindowState(TWindowState state) {
    if (browser_) {
        browser_->SetFullscreen(state == TWindowState::wsMaximized);
        return;
    }
    if (state == WindowState()) return;
    const HWND active = GetActiveWindow();
    // A minimised program is brought back from the taskbar first.
    if (IsIconic(taskbarEntry_)) ShowWindow(taskbarEntry_, SW_RESTORE);
    switch (state) {
        case TWindowState::wsMaximized:
            ShowWindow(window_.Get(), SW_SHOWMAXIMIZED);
            break;
        case TWindowState::wsMinimized:
            ShowWindow(taskbarEntry_, SW_MINIMIZE);
            break;
        case TWindowState::wsNormal:
            ShowWindow(window_.Get(), SW_SHOWNORMAL);
            break;
    }
    // An open box disables this window, yet showing the window activates it: the box gets
    // the activation back, so that it still answers the keyboard and, once closed, hands
    // the activation and the keyboard back to this window and its control.
    if (!IsWindowEnabled(window_.Get()) && active && active != window_.Get()) SetActiveWindow(active);
}

void Win32MainWindow::Close() { SendMessageW(window_.Get(), WM_CLOSE, 0, 0); }

NativeWindow Win32MainWindow::Handle() const { return window_.Get(); }

MovieControl& Win32MainWindow::CreateMovieControl(const std::vector<std::uint8_t>& controlData,
                                                  TShockwaveFlashFSCommand onFSCommand) {
    control_ = std::make_unique<HostedMovieControl>(window_.Get(), controlData,
                                                    std::move(onFSCommand), application_);
    return *control_;
}

MovieControl& Win32MainWindow::CreateBrowserMovieControl(const std::u16string& programFolder,
                                                         Shell& shell,
                                                         TShockwaveFlashFSCommand onFSCommand) {
    browser_ = std::make_unique<BrowserMovieControl>(programFolder, shell, window_.Get(),
                                                     std::move(onFSCommand), application_);
    if (!SetTimer(window_.Get(), kPollTimer, kPollInterval, nullptr)) ThrowLastError();
    return *browser_;
}

void Win32MainWindow::DestroyMovieControl() {
    control_.reset();
    if (browser_) {
        KillTimer(window_.Get(), kPollTimer);
        browser_.reset();
    }
}

bool Win32MainWindow::OfferKey(MSG& message) noexcept {
    return control_ && control_->OfferKey(message);
}

LRESULT CALLBACK Win32MainWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) noexcept {
    auto* self = WindowObject<Win32MainWindow>(window, message, lParam);
    // Messages before creation has stored the object, and after it is gone.
    if (!self || !self->window_.Get()) return DefWindowProcW(window, message, wParam, lParam);
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (...) {
        self->application_.HandleException(std::current_exception());
        return 0;
    }
}

LRESULT Win32MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            if (control_) {
                RECT area{};
                GetClientRect(window_.Get(), &area);
                control_->Resize(area);
            }
            return 0;
        case WM_ACTIVATE:
            if (control_) control_->FrameActivated(LOWORD(wParam) != WA_INACTIVE);
            break;  // activation still sets the focus, and the control takes it from there
        case WM_SETFOCUS:
            if (control_) control_->Focus();
            return 0;
        case WM_TIMER:
            if (wParam == kPollTimer && browser_) {
                browser_->Tick();
                return 0;
            }
            break;
        case WM_SYSCOMMAND:
            // An owned window would be minimised onto the desktop: the whole program goes
            // to its taskbar entry instead.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                ShowWindow(taskbarEntry_, SW_MINIMIZE);
                return 0;
            }
            break;
        case WM_CLOSE:
            // Never refused; the window stays until the message loop has ended.
            application_.Terminate();
            return 0;
        case WM_DESTROY:
            SetWindowLongPtrW(window_.Get(), GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return DefWindowProcW(window_.Get(), message, wParam, lParam);
}

}  // namespace guide::win32
