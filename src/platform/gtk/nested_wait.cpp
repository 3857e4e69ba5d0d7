/*
 * Runs a nested main loop until the descriptor is readable, hung up or in error; its source
 * removes itself after firing once.
 */
#include "platform/gtk/nested_wait.h"

#include <glib-unix.h>

namespace guide::gtk {

void WaitReadableInMainLoop(int descriptor) {
    NestedWait wait;
    g_unix_fd_add(
        descriptor, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR),
        [](gint, GIOCondition, gpointer wait) -> gboolean {
            static_cast<NestedWait*>(wait)->Finish();
            return G_SOURCE_REMOVE;
        },
        &wait);
    wait.Run();
}

}  // namespace guide::gtk
