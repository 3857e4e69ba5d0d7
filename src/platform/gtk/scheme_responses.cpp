/*
 * Answers the web view's requests for the program's own scheme from a file, from a compiled-in
 * resource, or with an error. Both kinds of content become a GBytes and pass through Respond,
 * while errors pass through Fail, so each request is finished once.
 */
#include "platform/gtk/scheme_responses.h"

#include <libsoup/soup.h>

namespace guide::gtk {
namespace {

// Borrows bytes: the stream takes its own reference, so callers release theirs straight
// afterwards.
void Respond(WebKitURISchemeRequest* request, GBytes* bytes, const char* mimeType) {
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    const auto length = static_cast<gint64>(g_bytes_get_size(bytes));
    WebKitURISchemeResponse* response = webkit_uri_scheme_response_new(stream, length);
    // The response holds the stream from here on.
    g_object_unref(stream);
    webkit_uri_scheme_response_set_status(response, SOUP_STATUS_OK, nullptr);
    webkit_uri_scheme_response_set_content_type(response, mimeType);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", mimeType);
    soup_message_headers_set_content_length(headers, length);
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes them
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
}

// Takes over the error and frees it, as WebKit does not.
void Fail(WebKitURISchemeRequest* request, GError* error) {
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

}  // namespace

// Endings are compared with their letter case, so "a.JS" gets the general type. A bare ending such
// as ".swf" works as a name too.
const char* MimeTypeOf(std::string_view name) {
    if (name.ends_with(".html")) return "text/html";
    if (name.ends_with(".js")) return "text/javascript";
    // Browsers compile WebAssembly while it streams in only under this type.
    if (name.ends_with(".wasm")) return "application/wasm";
    if (name.ends_with(".swf")) return "application/x-shockwave-flash";
    return "application/octet-stream";
}

void RespondWithFile(WebKitURISchemeRequest* request, const std::filesystem::path& path,
                     const char* mimeType) {
    // Read whole, in one piece: the web view then takes its small pieces from memory rather
    // than each from the file through a thread of GIO's.
    gchar* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    // On failure contents stays null, so only the error needs freeing.
    if (!g_file_get_contents(path.c_str(), &contents, &length, &error)) return Fail(request, error);
    // Takes the buffer without copying it and frees it with the last reference.
    GBytes* bytes = g_bytes_new_take(contents, length);
    Respond(request, bytes, mimeType);
    g_bytes_unref(bytes);
}

void RespondWithResource(WebKitURISchemeRequest* request, const std::string& resourcePath,
                         const char* mimeType) {
    GError* error = nullptr;
    GBytes* bytes =
        g_resources_lookup_data(resourcePath.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, &error);
    if (!bytes) return Fail(request, error);
    Respond(request, bytes, mimeType);
    g_bytes_unref(bytes);
}

void RespondNotFound(WebKitURISchemeRequest* request) {
    Fail(request, g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "Not found"));
}

}  // namespace guide::gtk
