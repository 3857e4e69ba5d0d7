/*
 * Opens addresses, files and folders through GIO. Execute first looks the text up as an existing
 * path; what is not found goes to OpenAddress if it has a scheme and the verb is "open". Of what
 * is found, "explore" shows a folder by its URI and the other verbs go to OpenFile. A launch that
 * GIO refuses ends in NoteFailure, and the caller learns nothing of it.
 */
#include "platform/gtk/gio_shell.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <system_error>

#include "platform/text.h"

namespace guide::gtk {
namespace {

// Takes over the error and frees it, so callers must not use it afterwards; a null one prints "not
// found".
void NoteFailure(const std::string& what, GError* error) {
    std::fprintf(stderr, "guide: %s: %s\n", what.c_str(), error ? error->message : "not found");
    if (error) g_error_free(error);
}

// Runs in the started program before it takes over: its working folder.
void EnterFolder(gpointer folder) {
    // _exit ends the child at once, without the exit handlers it inherited, so the program never
    // starts in the wrong folder.
    if (chdir(static_cast<const char*>(folder)) != 0) _exit(127);
}

void OpenAddress(const std::string& address) {
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri(address.c_str(), nullptr, &error))
        NoteFailure(address, error);
}

void OpenFile(const std::filesystem::path& file,
              const std::optional<std::filesystem::path>& directory) {
    GFile* target = g_file_new_for_path(file.c_str());
    GError* error = nullptr;
    GAppInfo* handler = g_file_query_default_handler(target, nullptr, &error);
    if (!handler) {
        g_object_unref(target);
        NoteFailure(file.string(), error);
        return;
    }
    char* uri = g_file_get_uri(target);
    // A one-node list on the stack, enough for a single file; only the URI in it needs freeing.
    GList uris = {uri, nullptr, nullptr};
    gboolean started;
    // Only a desktop-file handler can be launched with a child setup function; with another kind
    // the file opens and the folder is ignored.
    if (directory && G_IS_DESKTOP_APP_INFO(handler)) {
        std::string folder = directory->string();
        started = g_desktop_app_info_launch_uris_as_manager(
            G_DESKTOP_APP_INFO(handler), &uris, nullptr, G_SPAWN_SEARCH_PATH, EnterFolder,
            folder.data(), nullptr, nullptr, &error);
    } else {
        started = g_app_info_launch_uris(handler, &uris, nullptr, &error);
    }
    if (!started) NoteFailure(file.string(), error);
    g_free(uri);
    g_object_unref(handler);
    g_object_unref(target);
}

class GioShell final : public Shell {
public:
    explicit GioShell(const NativePaths& paths) : paths_(paths) {}

    void Execute(NativeWindow /*owner*/, const std::u16string& verb, const std::u16string& file,
                 const std::optional<std::u16string>& /*parameters*/,
                 const std::optional<std::u16string>& directory, int /*showCommand*/) override {
        const std::string text = Utf16ToUtf8(file);
        const auto found = paths_.Find(file);
        if (!found) {
            // Not a path that exists here: with a scheme it is an address for the browser.
            char* scheme = g_uri_parse_scheme(text.c_str());
            const bool isAddress = scheme != nullptr;
            g_free(scheme);
            if (isAddress && verb == u"open") OpenAddress(text);
            else NoteFailure(text, nullptr);
            return;
        }
        if (verb == u"explore") {
            std::error_code error;
            // The error_code overload does not throw; a path that cannot be examined counts as no
            // folder.
            if (!std::filesystem::is_directory(*found, error)) return NoteFailure(text, nullptr);
            GFile* folder = g_file_new_for_path(found->c_str());
            char* uri = g_file_get_uri(folder);
            OpenAddress(uri);
            g_free(uri);
            g_object_unref(folder);
            return;
        }
        // A folder that is not found is dropped, and the file is opened without it.
        OpenFile(*found, directory ? paths_.Find(*directory) : std::nullopt);
    }

private:
    const NativePaths& paths_;
};

}  // namespace

std::unique_ptr<Shell> CreateShell(const NativePaths& paths) {
    return std::make_unique<GioShell>(paths);
}

}  // namespace guide::gtk
