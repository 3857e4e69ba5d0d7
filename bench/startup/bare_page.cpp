// The floor of the start-up benchmark: the same player in the same WebKitGTK on the barest
// page, with the player's own defaults, in a window of the program's size. Its caption gives
// the frame count once the player knows it, as the program's does, and the movie's first
// command closes it.
//
//   bare_page [--tuned] PLAYER_FOLDER MOVIE
//
// --tuned serves the files as the program does and allows autoplay, as the program does.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/gtk/scheme_responses.h"

namespace {

constexpr char kPage[] = R"(<!DOCTYPE html>
<html><head><meta charset="utf-8">
<style>html, body { margin: 0; width: 100%; height: 100%; } ruffle-player { width: 100%; height: 100%; }</style>
<script src="bare://page/ruffle/ruffle.js"></script>
</head><body><script>
const post = (message) => window.webkit.messageHandlers.bare.postMessage(message);
const player = window.RufflePlayer.newest().createPlayer();
document.body.appendChild(player);
player.addEventListener("loadedmetadata", () => post("frames " + player.ruffle().metadata.numFrames));
player.ruffle().addFSCommandHandler(() => { post("command"); return true; });
// Commands reach the page only with script access, and without autoplay the movie waits
// for a click while the sound is not allowed.
player.ruffle().load({url: "bare://page/movie.swf", allowScriptAccess: true, autoplay: "on"});
</script></body></html>)";

// Shared by the callbacks through their data pointer. It lives on main's stack, which outlasts the
// main loop that calls them, and the window is set before that loop starts.
struct Bare {
    std::filesystem::path player;
    std::filesystem::path movie;
    bool tuned = false;
    GtkWindow* window = nullptr;
};

// The plainest answer: the file's stream with its MIME type.
void FinishPlainly(WebKitURISchemeRequest* request, const std::filesystem::path& path,
                   const char* mimeType) {
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    // On failure the stream is null and the error is set; the request must still be finished, here
    // with that error, or the page would wait for an answer.
    GFileInputStream* stream = g_file_read(file, nullptr, &error);
    g_object_unref(file);
    if (!stream) {
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    webkit_uri_scheme_request_finish(request, G_INPUT_STREAM(stream),
                                     static_cast<gint64>(std::filesystem::file_size(path)),
                                     mimeType);
    // The request keeps its own reference to the stream, so this one can go.
    g_object_unref(stream);
}

void OnRequest(WebKitURISchemeRequest* request, gpointer data) {
    const auto* bare = static_cast<const Bare*>(data);
    const std::string_view uri = webkit_uri_scheme_request_get_uri(request);
    constexpr std::string_view kPlayer = "bare://page/ruffle/";
    if (uri == "bare://page/") {
        // A length of -1 means the text ends at its null character. The stream uses the page's
        // bytes without copying them, which works because kPage is static.
        GInputStream* stream = g_memory_input_stream_new_from_data(kPage, -1, nullptr);
        webkit_uri_scheme_request_finish(request, stream, std::strlen(kPage), "text/html");
        g_object_unref(stream);
        return;
    }
    std::filesystem::path path = bare->movie;
    if (uri.starts_with(kPlayer)) path = bare->player / std::string(uri.substr(kPlayer.size()));
    const char* mimeType = guide::gtk::MimeTypeOf(uri);
    if (bare->tuned) {
        guide::gtk::RespondWithFile(request, path, mimeType);
    } else {
        FinishPlainly(request, path, mimeType);
    }
}

void OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    auto* bare = static_cast<Bare*>(data);
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    // Copied so that the string from JavaScriptCore can be freed at once.
    const std::string message = text;
    g_free(text);
    if (message.starts_with("frames ")) {
        // The 7 characters of "frames " are cut off, so "frames 120" gives "bare - ( main.swf 120
        // frames)". The ending " frames)" is what window_watch looks for in a caption.
        const std::string caption = "bare - ( main.swf " + message.substr(7) + " frames)";
        gtk_window_set_title(bare->window, caption.c_str());
    } else {
        // Destroying the window emits "destroy", which is connected to gtk_main_quit and so ends
        // the program.
        gtk_widget_destroy(GTK_WIDGET(bare->window));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // GTK takes its own options out of argv first, so the checks below see just this program's
    // arguments.
    gtk_init(&argc, &argv);
    Bare bare;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "--tuned") == 0) {
        bare.tuned = true;
        ++first;
    }
    if (argc - first != 2) {
        g_printerr("usage: bare_page [--tuned] PLAYER_FOLDER MOVIE\n");
        return 2;
    }
    bare.player = argv[first];
    bare.movie = argv[first + 1];

    // An ephemeral context keeps no website data on disk, so one start cannot be sped up by what
    // an earlier one stored.
    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    // The player starts only with a language it knows.
    const char* const languages[] = {"ru-RU", nullptr};
    webkit_web_context_set_preferred_languages(context, languages);
    webkit_web_context_register_uri_scheme(context, "bare", OnRequest, &bare, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "bare");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "bare");

    WebKitUserContentManager* scripts = webkit_user_content_manager_new();
    // Connected before the handler is registered, so that no message can arrive unheard. The name
    // "bare" must match messageHandlers.bare in the page.
    g_signal_connect(scripts, "script-message-received::bare", G_CALLBACK(OnMessage), &bare);
    webkit_user_content_manager_register_script_message_handler(scripts, "bare");

    // Without --tuned these are WebKit's defaults, which let media start by itself only while it
    // is silent.
    WebKitWebsitePolicies* policies =
        bare.tuned ? webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW,
                                                               nullptr)
                   : webkit_website_policies_new();
    // These three properties can be set only while the view is being constructed, hence
    // g_object_new with all of them at once.
    GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                              "user-content-manager", scripts,
                                              "website-policies", policies, nullptr));
    g_object_unref(policies);

    bare.window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(bare.window, "bare");
    gtk_window_set_default_size(bare.window, 544, 401);
    gtk_container_add(GTK_CONTAINER(bare.window), view);
    g_signal_connect(bare.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://page/");
    gtk_widget_show_all(GTK_WIDGET(bare.window));
    gtk_main();
    return 0;
}
