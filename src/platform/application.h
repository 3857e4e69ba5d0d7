#pragma once

#include <exception>
#include <memory>
#include <string>

#include "platform/main_window.h"

namespace guide {

// The application object: one per program, living on the GUI thread.
class Application {
public:
    virtual ~Application() = default;

    // Prepares the GUI thread, joining it to a single-threaded COM apartment.
    virtual void Initialize() = 0;

    // The program's taskbar entry and the caption of every message box.
    virtual void SetTitle(const std::u16string& title) = 0;

    // The first window created is the main window; it stays hidden until Run.
    virtual std::unique_ptr<MainWindow> CreateMainWindow(const std::u16string& caption) = 0;

    // Shows the main window as the system's start-up request asks and runs the message loop
    // until an end request arrives.
    virtual void Run(MainWindow& mainWindow) = 0;

    // Posts the end request to the message loop.
    virtual void Terminate() = 0;

    // Shows a failure that reached one of the program's boundaries.
    virtual void HandleException(std::exception_ptr failure) noexcept = 0;
};

}  // namespace guide
