// A GTK module the tests load into the program (GTK_MODULES): it writes what a user would
// see to the log named by GUIDE_OBSERVER_LOG and answers the program's message boxes.
//   window: CAPTION                 the main window, when it is shown
//   box: plain|error: CAPTION: TEXT a message box, answered with OK
//   command: NAME "ARGUMENT"        a command of the movie, as the page handed it on
//   window: maximized|normal        the main window's state as the window manager has it,
//                                   when "quit" arrives
//   player: STATE                   the player's settings after bgcolor/showmenu/allowscale
//   served: ADDRESS yes|no          with GUIDE_OBSERVER_PROBE_ADDRESSES=1, when "quit" arrives:
//                                   whether the page's fetch of each guide: address succeeds
// With GUIDE_OBSERVER_CLOSE_AFTER=N it closes the main window, as a user would, once it is
// shown and N boxes have been answered.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

FILE* logFile = nullptr;
GtkWindow* mainWindow = nullptr;
int boxesAnswered = 0;
int closeAfter = -1;

void Log(const std::string& line) {
    std::fprintf(logFile, "%s\n", line.c_str());
    std::fflush(logFile);
}

std::string OneLine(std::string text) {
    for (std::size_t i = 0; (i = text.find('\n', i)) != std::string::npos;) text.replace(i, 1, "\\n");
    return text;
}

void CloseWhenDone() {
    if (mainWindow && closeAfter >= 0 && boxesAnswered >= closeAfter &&
        gtk_widget_get_mapped(GTK_WIDGET(mainWindow))) {
        gtk_window_close(mainWindow);
    }
}

gboolean Answer(gpointer dialog) {
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    ++boxesAnswered;
    CloseWhenDone();
    return G_SOURCE_REMOVE;
}

std::string StringProperty(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    char* text = jsc_value_to_string(value);
    std::string result = text ? text : "";
    g_free(text);
    g_object_unref(value);
    return result;
}

constexpr char kProbe[] =
    "(() => { const p = document.querySelector('ruffle-player');"
    " const s = p.getBoundingClientRect();"
    " return 'background ' + getComputedStyle(document.body).backgroundColor +"
    " ', menu ' + p.ruffle().loadedConfig.contextMenu +"
    " ', player ' + Math.round(s.width) + 'x' + Math.round(s.height) +"
    " ' in ' + window.innerWidth + 'x' + window.innerHeight; })()";

void OnProbe(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (!value) {
        Log(std::string("player: ") + error->message);
        g_error_free(error);
        return;
    }
    char* text = jsc_value_to_string(value);
    Log(std::string("player: ") + text);
    g_free(text);
    g_object_unref(value);
}

// The addresses the player's page may ask for and some beside them: only the page, the
// player's own files and the movie's one address are served.
constexpr char kAddressProbe[] =
    "const lines = [];"
    "for (const address of ['guide://player/player.html', 'guide://player/player.js',"
    "    'guide://player/ruffle/ruffle.js', 'guide://player/movie/main.swf',"
    "    'guide://player/movie/other.swf', 'guide://player/movie/', 'guide://player/main.swf',"
    "    'guide://player/ruffle/', 'guide://player/ruffle/absent.js', 'guide://player/']) {"
    "  let served = false;"
    "  try { const answer = await fetch(address); await answer.arrayBuffer(); served = answer.ok; }"
    "  catch (e) {}"
    "  lines.push(address + (served ? ' yes' : ' no'));"
    "}"
    "return lines.join('\\n');";

struct AddressProbe {
    GMainLoop* loop;
};

void OnAddressProbe(GObject* view, GAsyncResult* result, gpointer data) {
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (value) {
        char* text = jsc_value_to_string(value);
        std::string lines = text ? text : "";
        g_free(text);
        g_object_unref(value);
        for (std::size_t start = 0; start < lines.size();) {
            std::size_t end = lines.find('\n', start);
            if (end == std::string::npos) end = lines.size();
            Log("served: " + lines.substr(start, end - start));
            start = end + 1;
        }
    } else {
        Log(std::string("served: ") + error->message);
        g_error_free(error);
    }
    g_main_loop_quit(static_cast<AddressProbe*>(data)->loop);
}

// Waits for the answers in a loop of its own, so that they are in before the program ends.
void ProbeAddresses(WebKitWebView* view) {
    AddressProbe probe{g_main_loop_new(nullptr, FALSE)};
    webkit_web_view_call_async_javascript_function(view, kAddressProbe, -1, nullptr, nullptr,
                                                   nullptr, nullptr, OnAddressProbe, &probe);
    g_main_loop_run(probe.loop);
    g_main_loop_unref(probe.loop);
}

WebKitWebView* movieView = nullptr;

// Before the program's own handler: a command that opens a box must not come after the
// commands dispatched while the box is open.
gboolean OnCommandArrived(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
    auto* result = static_cast<WebKitJavascriptResult*>(g_value_get_boxed(&values[1]));
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (StringProperty(message, "type") == "fscommand") {
        const std::string command = StringProperty(message, "command");
        if (mainWindow && command == "quit") {
            const GdkWindowState state =
                gdk_window_get_state(gtk_widget_get_window(GTK_WIDGET(mainWindow)));
            const bool maximized = state & GDK_WINDOW_STATE_MAXIMIZED;
            Log(std::string("window: ") + (maximized ? "maximized" : "normal"));
            const char* probe = std::getenv("GUIDE_OBSERVER_PROBE_ADDRESSES");
            if (movieView && probe && *probe) ProbeAddresses(movieView);
        }
        Log("command: " + command + " \"" + StringProperty(message, "args") + "\"");
    }
    return TRUE;
}

// After the program's handler: the player as that command left it.
void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view) {
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (StringProperty(message, "type") != "fscommand") return;
    const std::string command = StringProperty(message, "command");
    if (command == "bgcolor" || command == "showmenu" || command == "allowscale") {
        webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), kProbe, -1, nullptr, nullptr,
                                            nullptr, OnProbe, nullptr);
    }
}

// The movie control's web view, as soon as it is put in the window: before the movie loads.
gboolean OnParentSet(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
    GObject* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (WEBKIT_IS_WEB_VIEW(widget)) {
        movieView = WEBKIT_WEB_VIEW(widget);
        WebKitUserContentManager* scripts =
            webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(widget));
        g_signal_connect(scripts, "script-message-received::guide", G_CALLBACK(OnScriptMessage),
                         widget);
        static const gulong hook = g_signal_add_emission_hook(
            g_signal_lookup("script-message-received", WEBKIT_TYPE_USER_CONTENT_MANAGER), 0,
            OnCommandArrived, nullptr, nullptr);
        (void)hook;
    }
    return TRUE;
}

gboolean OnMap(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
    GObject* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
    if (!GTK_IS_WINDOW(widget) || !gtk_widget_is_toplevel(GTK_WIDGET(widget))) return TRUE;
    GtkWindow* window = GTK_WINDOW(widget);
    const char* title = gtk_window_get_title(window);
    if (GTK_IS_MESSAGE_DIALOG(widget)) {
        char* text = nullptr;
        GtkMessageType type;
        g_object_get(widget, "text", &text, "message-type", &type, nullptr);
        Log(std::string("box: ") + (type == GTK_MESSAGE_ERROR ? "error" : "plain") + ": " +
            (title ? title : "") + ": " + OneLine(text ? text : ""));
        g_free(text);
        g_timeout_add(200, Answer, widget);
    } else if (!mainWindow && gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL) {
        mainWindow = window;
        Log(std::string("window: ") + (title ? title : ""));
        CloseWhenDone();
    }
    return TRUE;
}

}  // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***) {
    const char* path = std::getenv("GUIDE_OBSERVER_LOG");
    logFile = path ? std::fopen(path, "a") : stderr;
    if (!logFile) logFile = stderr;
    if (const char* close = std::getenv("GUIDE_OBSERVER_CLOSE_AFTER")) closeAfter = std::atoi(close);
    g_type_class_ref(GTK_TYPE_WINDOW);
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, OnMap, nullptr, nullptr);
    g_signal_add_emission_hook(g_signal_lookup("parent-set", GTK_TYPE_WIDGET), 0, OnParentSet,
                               nullptr, nullptr);
}
