#pragma once

#include <webkit2/webkit2.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace guide::gtk {

// Answers to requests for the program's own URI scheme: real responses that carry their
// headers, so that the page's fetch() sees the Content-Type (the player compiles its
// WebAssembly while it arrives only when that says application/wasm).

// By the name's ending: the page, its script, the player's WebAssembly, the movie.
const char* MimeTypeOf(std::string_view name);

// The file's bytes, read into memory whole and handed over from there.
void RespondWithFile(WebKitURISchemeRequest* request, const std::filesystem::path& path,
                     const char* mimeType);
// One of the resources compiled into the program.
void RespondWithResource(WebKitURISchemeRequest* request, const std::string& resourcePath,
                         const char* mimeType);
void RespondNotFound(WebKitURISchemeRequest* request);

}  // namespace guide::gtk
