#pragma once

#include <optional>

#include "platform/main_window.h"

namespace guide::gtk {

// Whether the window manager is to be asked for a window state. It answers later, and its
// answers come in the order of the requests, but one may come after the next request has
// been made: "true", "false", "true" quickly may see the answer to the first "true" between
// the others. So the state it last told is not enough to tell a request that can be left
// out: the state last asked for has to agree with it too. A state the user chose by hand
// (a maximised window minimised) shows in what the window manager tells.
class WindowStateRequests {
public:
    // Whether `wanted` needs a request; the request is then taken as made.
    bool Ask(TWindowState wanted);
    // The window's state as the window manager tells it.
    void Told(bool maximized, bool minimized);

private:
    bool Shows(TWindowState state) const;

    bool maximized_ = false;
    bool minimized_ = false;
    std::optional<TWindowState> asked_;
};

}  // namespace guide::gtk
