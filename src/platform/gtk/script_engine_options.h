#pragma once

namespace guide::gtk {

// Gives the page's script engine the options the player needs, as JSC_<option>=<value> in
// the program's environment, which the web process inherits. A variable the environment
// already holds stands: a user's or a test's own choice. Called before the first web view
// and before any other thread.
void SetScriptEngineOptions();

}  // namespace guide::gtk
