#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/movie_control.h"
#include "platform/native_window.h"

namespace guide {

// The movie control is registered but could not be created: start-up cannot go on.
class EControlCreateError : public Exception {
public:
    using Exception::Exception;
};

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };

// The program's only window. It hosts the movie control, which it owns and closes before
// it goes itself.
class MainWindow {
public:
    virtual ~MainWindow() = default;

    virtual std::u16string Caption() const = 0;
    virtual void SetCaption(const std::u16string& caption) = 0;

    // Nothing happens when the window already has that state; otherwise it is shown in the
    // new state and activated.
    virtual void SetWindowState(TWindowState state) = 0;

    // Closing is never refused; closing the main window posts the application's end request.
    virtual void Close() = 0;

    virtual NativeWindow Handle() const = 0;

    // Creates the movie control filling the client area, hands it its persisted settings
    // before anything else, and connects its command event to the handler. Throws
    // EControlCreateError when the control cannot be created.
    virtual MovieControl& CreateMovieControl(const std::vector<std::uint8_t>& controlData,
                                             TShockwaveFlashFSCommand onFSCommand) = 0;

    // Disconnects, deactivates and closes the movie control, if there is one: it calls
    // nothing back afterwards.
    virtual void DestroyMovieControl() = 0;
};

}  // namespace guide
