#pragma once

#include <glib.h>

#include <chrono>

namespace guide::gtk {

// A nested main loop that runs until Finish or until the time is up; the program's other
// events, the movie's commands among them, are handled meanwhile.
class NestedWait {
public:
    NestedWait() : loop_(g_main_loop_new(nullptr, FALSE)) {}
    ~NestedWait() {
        StopTimer();
        g_main_loop_unref(loop_);
    }
    NestedWait(const NestedWait&) = delete;
    NestedWait& operator=(const NestedWait&) = delete;

    // Until Finish, however long that takes.
    void Run() {
        if (!finished_) g_main_loop_run(loop_);
    }

    // True when Finish came before the time was up.
    bool Run(std::chrono::milliseconds limit) {
        if (finished_) return true;
        Restart(limit);
        g_main_loop_run(loop_);
        StopTimer();
        return finished_;
    }

    // The time left becomes limit, counted from now.
    void Restart(std::chrono::milliseconds limit) {
        StopTimer();
        timer_ = g_timeout_add(static_cast<guint>(limit.count()), OnTimeUp, this);
    }

    void Finish() {
        finished_ = true;
        g_main_loop_quit(loop_);
    }

private:
    static gboolean OnTimeUp(gpointer self) {
        auto* wait = static_cast<NestedWait*>(self);
        wait->timer_ = 0;
        g_main_loop_quit(wait->loop_);
        return G_SOURCE_REMOVE;
    }

    void StopTimer() {
        if (timer_) g_source_remove(timer_);
        timer_ = 0;
    }

    GMainLoop* loop_;
    guint timer_ = 0;
    bool finished_ = false;
};

// Waits in a nested main loop until the descriptor can be read or is closed: the window is
// drawn and the movie plays on meanwhile, and its commands are handled, nested in the one
// that waits, as they are while a message box is open.
void WaitReadableInMainLoop(int descriptor);

}  // namespace guide::gtk
