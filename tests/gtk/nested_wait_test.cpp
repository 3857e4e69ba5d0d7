// The document search waits for its helper's answer with the main loop running, so that the
// window is drawn and the movie plays on meanwhile.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace guide::gtk
