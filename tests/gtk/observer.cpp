// A GTK module the tests load into the program (GTK_MODULES): it writes what a user would
// see to the log named by GUIDE_OBSERVER_LOG and answers the program's message boxes.
//   window: CAPTION                 the main window, when it is shown, and each new caption
//   window: loading                 a spinner turns in the main window as it is shown
//   page: started again             the movie control's page begins to load once more
//   player: audio STATE             the player's sound when the movie sends "probe" "audio":
//                                   each audio context's state and whether its clock runs
//   player: served TYPES            at "probe" "served": the Content-Type header that the
//                                   page's fetch() sees on each of the player's WebAssembly files
//   box: plain|error: CAPTION: TEXT a message box, answered with OK
//   command: NAME "ARGUMENT"        a command of the movie, as the page handed it on
//   window: maximized|normal        the main window's state as the window manager has it,
//                                   when "quit" arrives
//   player: STATE                   the player's settings after bgcolor/showmenu/allowscale
//   player: ended: REASON           the web process that plays the movie has gone
//   served: ADDRESS yes|no          with GUIDE_OBSERVER_PROBE_ADDRESSES=1, when "quit" arrives:
//                                   whether the page's fetch of each guide: address succeeds
// With GUIDE_OBSERVER_CLOSE_AFTER=N it closes the main window, as a user would, once it is
// shown and N boxes have been answered. With GUIDE_OBSERVER_END_PAGE=loaded it ends the
// page's web process once the page has first loaded (the player is then building itself),
// with =playing at the movie's first command.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <deque>
#include <cstdlib>
#include <string>

namespace {

FILE* logFile = nullptr;
GtkWindow* mainWindow = nullptr;
int boxesAnswered = 0;
int closeAfter = -1;
int pageStarts = 0;
std::string endPage;
// The player probes not yet answered: "quit" waits for them, so that the last look at the
// player is logged however slowly the web process answers.
int probesPending = 0;
constexpr guint kProbeLimitMs = 120000;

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
    g_object_unref(dialog);
    ++boxesAnswered;
    CloseWhenDone();
    return G_SOURCE_REMOVE;
}

// Answered once the X server shows the box, as a user answers what is on the screen.
gboolean OnBoxShown(GtkWidget* dialog, GdkEvent*, gpointer) {
    g_signal_handlers_disconnect_by_func(dialog, reinterpret_cast<gpointer>(OnBoxShown), nullptr);
    g_idle_add_full(G_PRIORITY_DEFAULT, Answer, g_object_ref(dialog), nullptr);
    return FALSE;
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
    --probesPending;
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

constexpr char kAudioProbe[] =
    "(() => { const contexts = window.guideAudioContexts || [];"
    " if (!contexts.length) return 'none';"
    " return Promise.all(contexts.map((c) => { const start = c.currentTime;"
    "   return new Promise((done) => setTimeout(() =>"
    "     done(c.state + (c.currentTime > start ? ' playing' : ' still')), 300)); }))"
    "  .then((states) => states.join(', ')); })()";

// The player's WebAssembly files, as the page asks the program for them: the player's folder
// beside the program, under the page's address.
std::string ServedProbe() {
    char* program = g_file_read_link("/proc/self/exe", nullptr);
    char* folder = g_path_get_dirname(program ? program : ".");
    char* player = g_build_filename(folder, "ruffle", nullptr);
    std::string files;
    if (GDir* dir = g_dir_open(player, 0, nullptr)) {
        while (const char* name = g_dir_read_name(dir)) {
            if (g_str_has_suffix(name, ".wasm")) {
                files += std::string(files.empty() ? "" : ", ") + "'guide://player/ruffle/" + name + "'";
            }
        }
        g_dir_close(dir);
    }
    g_free(player);
    g_free(folder);
    g_free(program);
    // The headers are all it needs: the body is left unread.
    return "Promise.all([" + files +
           "].map((name) => { const reading = new AbortController();"
           " return fetch(name, {signal: reading.signal}).then((r) => {"
           "   const type = r.headers.get('Content-Type'); reading.abort(); return type; }); }))"
           ".then((types) => types.join(', ') || 'nothing')";
}

// At document start: every audio context the player makes is kept where the probe finds it.
constexpr char kAudioRecorder[] =
    "(() => { const Base = window.AudioContext; if (!Base) return;"
    " window.guideAudioContexts = [];"
    " window.AudioContext = class extends Base {"
    "   constructor(...options) { super(...options); window.guideAudioContexts.push(this); } };"
    "})()";

// The probes that await a promise run one at a time, in the order the movie asked for
// them, so that their lines come in that order however long each takes.
struct AsyncProbe {
    std::string body;
    const char* name;
};
std::deque<AsyncProbe> asyncProbes;

void OnAsyncProbe(GObject* view, GAsyncResult* result, gpointer);

void StartAsyncProbe(WebKitWebView* view) {
    webkit_web_view_call_async_javascript_function(view, asyncProbes.front().body.c_str(), -1,
                                                   nullptr, nullptr, nullptr, nullptr,
                                                   OnAsyncProbe, nullptr);
}

// Logs what the probe's promise gave, after "player: " and the probe's name.
void OnAsyncProbe(GObject* view, GAsyncResult* result, gpointer) {
    const std::string prefix = std::string("player: ") + asyncProbes.front().name + " ";
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
        WEBKIT_WEB_VIEW(view), result, &error);
    if (value) {
        char* text = jsc_value_to_string(value);
        Log(prefix + text);
        g_free(text);
        g_object_unref(value);
    } else {
        Log(prefix + error->message);
        g_error_free(error);
    }
    asyncProbes.pop_front();
    --probesPending;
    if (!asyncProbes.empty()) StartAsyncProbe(WEBKIT_WEB_VIEW(view));
}

// The probe's body; the promise it returns is awaited.
void RunAsyncProbe(WebKitWebView* view, const std::string& probe, const char* name) {
    ++probesPending;
    asyncProbes.push_back({"return " + probe + ";", name});
    if (asyncProbes.size() == 1) StartAsyncProbe(view);
}

gboolean EndPage(gpointer view) {
    webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(view));
    g_object_unref(view);
    return G_SOURCE_REMOVE;
}

// Later, from the main loop: not inside the web view's own signal.
void EndPageSoon(WebKitWebView* view) {
    endPage.clear();
    g_idle_add(EndPage, g_object_ref(view));
}

// Until every probe is answered, or for two minutes; the movie plays on meanwhile.
void AwaitProbes() {
    if (probesPending == 0) return;
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    const guint limit = g_timeout_add(kProbeLimitMs, [](gpointer loop) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
    }, loop);
    const guint check = g_timeout_add(10, [](gpointer loop) -> gboolean {
        if (probesPending > 0) return G_SOURCE_CONTINUE;
        g_main_loop_quit(static_cast<GMainLoop*>(loop));
        return G_SOURCE_REMOVE;
    }, loop);
    g_main_loop_run(loop);
    // The source that ended the loop has removed itself; the other one is still there.
    g_source_remove(probesPending > 0 ? check : limit);
    g_main_loop_unref(loop);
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
        if (command == "quit") AwaitProbes();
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

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event == WEBKIT_LOAD_STARTED && ++pageStarts > 1) Log("page: started again");
    if (event == WEBKIT_LOAD_FINISHED && endPage == "loaded") EndPageSoon(view);
}

// After the program's handler: the player as that command left it.
void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view) {
    JSCValue* message = webkit_javascript_result_get_js_value(result);
    if (StringProperty(message, "type") != "fscommand") return;
    if (endPage == "playing") EndPageSoon(WEBKIT_WEB_VIEW(view));
    const std::string command = StringProperty(message, "command");
    if (command == "probe") {
        const std::string probe = StringProperty(message, "args");
        if (probe == "audio") RunAsyncProbe(WEBKIT_WEB_VIEW(view), kAudioProbe, "audio");
        if (probe == "served") RunAsyncProbe(WEBKIT_WEB_VIEW(view), ServedProbe(), "served");
    }
    if (command == "bgcolor" || command == "showmenu" || command == "allowscale") {
        ++probesPending;
        webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view), kProbe, -1, nullptr, nullptr,
                                            nullptr, OnProbe, nullptr);
    }
}

// A movie whose web process has gone plays no more: said at once, not found by a time limit.
void OnWebProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer) {
    Log(std::string("player: ended: ") +
        (reason == WEBKIT_WEB_PROCESS_CRASHED         ? "crashed"
         : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "memory limit"
                                                      : "terminated by the program"));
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
        g_signal_connect(widget, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
        WebKitUserScript* recorder = webkit_user_script_new(
            kAudioRecorder, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(scripts, recorder);
        webkit_user_script_unref(recorder);
        g_signal_connect(widget, "web-process-terminated", G_CALLBACK(OnWebProcessEnded), nullptr);
        static const gulong hook = g_signal_add_emission_hook(
            g_signal_lookup("script-message-received", WEBKIT_TYPE_USER_CONTENT_MANAGER), 0,
            OnCommandArrived, nullptr, nullptr);
        (void)hook;
    }
    return TRUE;
}

bool HasSpinner(GtkWidget* widget) {
    if (GTK_IS_SPINNER(widget)) return gtk_widget_get_visible(widget);
    if (!GTK_IS_CONTAINER(widget)) return false;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    bool found = false;
    for (GList* child = children; child && !found; child = child->next) {
        found = HasSpinner(GTK_WIDGET(child->data));
    }
    g_list_free(children);
    return found;
}

void OnTitle(GObject* window, GParamSpec*, gpointer) {
    const char* title = gtk_window_get_title(GTK_WINDOW(window));
    Log(std::string("window: ") + (title ? title : ""));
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
        g_signal_connect(widget, "map-event", G_CALLBACK(OnBoxShown), nullptr);
    } else if (!mainWindow && gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL) {
        mainWindow = window;
        Log(std::string("window: ") + (title ? title : ""));
        if (HasSpinner(GTK_WIDGET(window))) Log("window: loading");
        g_signal_connect(window, "notify::title", G_CALLBACK(OnTitle), nullptr);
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
    if (const char* end = std::getenv("GUIDE_OBSERVER_END_PAGE")) endPage = end;
    g_type_class_ref(GTK_TYPE_WINDOW);
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, OnMap, nullptr, nullptr);
    g_signal_add_emission_hook(g_signal_lookup("parent-set", GTK_TYPE_WIDGET), 0, OnParentSet,
                               nullptr, nullptr);
}
