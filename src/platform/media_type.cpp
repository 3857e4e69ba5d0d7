/*
 * Picks the type by the name's ending, case-sensitively: "player.js" gives text/javascript, while
 * "MOVIE.SWF", like an unknown ending, gives application/octet-stream.
 */
#include "platform/media_type.h"

namespace guide {

const char* MediaTypeOf(std::string_view name) {
    if (name.ends_with(".html")) return "text/html; charset=utf-8";
    if (name.ends_with(".js")) return "text/javascript";
    if (name.ends_with(".wasm")) return "application/wasm";
    if (name.ends_with(".swf")) return "application/x-shockwave-flash";
    if (name.ends_with(".map") || name.ends_with(".json")) return "application/json";
    return "application/octet-stream";
}

}  // namespace guide
