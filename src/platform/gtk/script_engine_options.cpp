#include "platform/gtk/script_engine_options.h"

#include <cstdlib>

namespace guide::gtk {
namespace {

struct Option {
    const char* variable;
    const char* value;
};

// This WebKit's engine now and then runs the player's WebAssembly with wrong values: a valid
// shader called invalid, a memory access out of bounds, a panic in correct code. It comes
// with the code of its baseline compiler while other threads compile and install code
// beside the running player. With the whole module compiled by that compiler before it
// runs, and nothing compiled again afterwards, the player's starts no longer failed, and
// they are as fast.
constexpr Option kOptions[] = {
    {"JSC_useWasmIPInt", "0"},
    {"JSC_useWasmLLInt", "0"},
    {"JSC_useOMGJIT", "0"},
};

}  // namespace

void SetScriptEngineOptions() {
    for (const Option& option : kOptions) ::setenv(option.variable, option.value, 0);
}

}  // namespace guide::gtk
