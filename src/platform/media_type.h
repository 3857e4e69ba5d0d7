#pragma once

#include <string_view>

namespace guide {

// The Content-Type a served file goes out with, by its name's ending: the page, its scripts,
// the player's WebAssembly (which the player compiles while it arrives only when it is
// labelled so), the movie.
const char* MediaTypeOf(std::string_view name);

}  // namespace guide
