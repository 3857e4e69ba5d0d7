/*
 * Drops a window state request only when it matches both the flags last told and the request last
 * made.
 */
#include "platform/gtk/window_state_requests.h"

namespace guide::gtk {

bool WindowStateRequests::Ask(TWindowState wanted) {
    // Before the first request, value_or yields `wanted` itself, so the told flags decide alone.
    if (Shows(wanted) && asked_.value_or(wanted) == wanted) return false;
    asked_ = wanted;
    return true;
}

void WindowStateRequests::Told(bool maximized, bool minimized) {
    maximized_ = maximized;
    minimized_ = minimized;
}

bool WindowStateRequests::Shows(TWindowState state) const {
    switch (state) {
    case TWindowState::wsMaximized: return maximized_ && !minimized_;
    case TWindowState::wsMinimized: return minimized_;
    case TWindowState::wsNormal: return !maximized_ && !minimized_;
    }
    return false;
}

}  // namespace guide::gtk
