// The document search waits for its helper's answer with the main loop running, so that the
// window is drawn and the movie plays on meanwhile.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/gtk/nested_wait.h"
#include "platform/libreoffice/helper_process.h"

namespace guide::gtk {
namespace {

TEST(WaitReadableInMainLoop, EventsAreHandledWhileTheAnswerIsAwaited) {
    bool timerFired = false;
    g_timeout_add(
        20,
        [](gpointer fired) -> gboolean {
            *static_cast<bool*>(fired) = true;
            return G_SOURCE_REMOVE;
        },
        &timerFired);
    const auto answer =
        RunAndReadOutput({"/bin/sh", "-c", "sleep 0.3; printf 'first '; sleep 0.1; printf second"},
                         WaitReadableInMainLoop);
    EXPECT_EQ(answer, "first second");
    EXPECT_TRUE(timerFired);
}

// However long the office takes to start, only the helper's answer ends the wait: the main
// loop is given no time limit of the wait's own. What is looked at is the time-out that each
// poll of the main loop is given (none is -1), never how long anything took; nothing else is
// scheduled meanwhile.
GPollFunc realPoll = nullptr;
std::vector<gint> pollTimeouts;

TEST(WaitReadableInMainLoop, OnlyTheAnswerEndsTheWait) {
    GMainContext* context = g_main_context_default();
    realPoll = g_main_context_get_poll_func(context);
    g_main_context_set_poll_func(context, [](GPollFD* descriptors, guint count, gint timeout) {
        pollTimeouts.push_back(timeout);
        return realPoll(descriptors, count, timeout);
    });
    const auto answer = RunAndReadOutput({"/bin/sh", "-c", "printf found"}, WaitReadableInMainLoop);
    g_main_context_set_poll_func(context, realPoll);
    EXPECT_EQ(answer, "found");
    ASSERT_FALSE(pollTimeouts.empty());
    for (const gint timeout : pollTimeouts) EXPECT_EQ(timeout, -1);
}

// Runs `action` once on the main loop, `delay` from now; the source's id, to remove it early.
template <typename Action>
guint After(std::chrono::milliseconds delay, Action& action) {
    return g_timeout_add(
        static_cast<guint>(delay.count()),
        [](gpointer action) -> gboolean {
            (*static_cast<Action*>(action))();
            return G_SOURCE_REMOVE;
        },
        &action);
}

// A restart replaces the time left: the first limit no longer ends the wait, the new one does.
// What is compared is which timer comes first, never how long anything took.
TEST(NestedWait, ARestartReplacesTheTimeLeft) {
    using namespace std::chrono_literals;
    NestedWait extended;
    auto extend = [&] { extended.Restart(10min); };
    auto finish = [&] { extended.Finish(); };
    After(0ms, extend);
    After(2s, finish);
    EXPECT_TRUE(extended.Run(1s)) << "the first limit ended the wait";

    NestedWait shortened;
    auto shorten = [&] { shortened.Restart(100ms); };
    auto lateFinish = [&] { shortened.Finish(); };
    After(0ms, shorten);
    const guint late = After(5min, lateFinish);
    EXPECT_FALSE(shortened.Run(10min)) << "the restarted limit did not end the wait";
    g_source_remove(late);
}

}  // namespace
}  // namespace guide::gtk
