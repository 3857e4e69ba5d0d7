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
//                                   when "quit" arrives, once it has handled every request
//   player: STATE                   the player's settings after bgcolor/showmenu/allowscale
//   player: ended: REASON           the web process that plays the movie has gone
//   served: ADDRESS yes|no          with GUIDE_OBSERVER_PROBE_ADDRESSES=1, when "quit" arrives:
//                                   whether the page's fetch of each guide: address succeeds
// With GUIDE_OBSERVER_CLOSE_AFTER=N it closes the main window, as a user would, once it is
// shown and N boxes have been answered. With GUIDE_OBSERVER_END_PAGE=loaded it ends the
// page's web process once the page has first loaded (the player is then building itself),
// with =playing at the movie's first command. With GUIDE_OBSERVER_CONSOLE=FILE it writes
// the page's console messages there.

#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>
#include <string>

namespace {

FILE* logFile = nullptr;
FILE* consoleFile = nullptr;
GtkWindow* mainWindow = nullptr;
int boxesAnswered = 0;
int closeAfter = -1;
int pageStarts = 0;
std::string endPage;
// The player probes not yet answered: "quit" waits for them, so that the last look at the
// player is logged however slowly the web process answers.
int probesPending = 0;
constexpr guint kWaitLimitMs = 120000;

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

// A message of the page's, which it posts as a JSON text: its type, and a command's name
// and argument.
struct PageMessage {
    std::string type, command, args;
};

PageMessage ReadMessage(WebKitJavascriptResult* result) {
    JSCValue* text = webkit_javascript_result_get_js_value(result);
    char* json = jsc_value_to_string(text);
    JSCValue* message = jsc_value_new_from_json(jsc_value_get_context(text), json ? json : "");
    g_free(json);
    PageMessage read;
    if (message && jsc_value_is_object(message)) {
        read = {StringProperty(message, "type"), StringProperty(message, "command"),
                StringProperty(message, "args")};
    }
    if (message) g_object_unref(message);
    return read;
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
    "return (() => { const contexts = window.guideAudioContexts || [];"
    " if (!contexts.length) return 'none';"
    " return Promise.all(contexts.map((c) => { const start = c.currentTime;"
    "   return new Promise((done) => setTimeout(() =>"
    "     done(c.state + (c.currentTime > start ? ' playing' : ' still')), 300)); }))"
    "  .then((states) => states.join(', ')); })();";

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
    return "return Promise.all([" + files +
           "].map((name) => { const reading = new AbortController();"
           " return fetch(name, {signal: reading.signal}).then((r) => {"
           "   const type = r.headers.get('Content-Type'); reading.abort(); return type; }); }))"
           ".then((types) => types.join(', ') || 'nothing');";
}

// At document start: every audio context the player makes is kept where the probe finds it.
constexpr char kAudioRecorder[] =
    "(() => { const Base = window.AudioContext; if (!Base) return;"
    " window.guideAudioContexts = [];"
    " window.AudioContext = class extends Base {"
    "   constructor(...options) { super(...options); window.guideAudioContexts.push(this); } };"
    "})()";

// At document start: each console message is passed on as well, with its level.
constexpr char kConsoleKeeper[] =
    "(() => { for (const level of ['log', 'info', 'warn', 'error', 'debug']) {"
    "  const write = console[level].bind(console);"
    "  console[level] = (...parts) => { write(...parts);"
    "    window.webkit.messageHandlers.guideConsole.postMessage("
    "      level + ': ' + parts.map((part) => String(part)).join(' ')); }; }"
    "  window.addEventListener('error', (event) => window.webkit.messageHandlers.guideConsole"
    "    .postMessage('uncaught: ' + event.message + ' at ' + event.filename + ':' + event.lineno));"
    "})()";

// The probes that await a promise run one at a time, in the order the movie asked for
// them, so that their lines come in that order however long each takes. Each logs the
// promise's value, or the error, its own way.
struct AsyncProbe {
    std::string body;
    void (*log)(const std::string& answer);
};
std::deque<AsyncProbe> asyncProbes;

void OnAsyncProbe(GObject* view, GAsyncResult* result, gpointer);

void StartAsyncProbe(WebKitWebView* view) {
    webkit_web_view_call_async_javascript_function(view, asyncProbes.front().body.c_str(), -1,
                                                   nullptr, nullptr, nullptr, nullptr,
                                                   OnAsyncProbe, nullptr);
}

void OnAsyncProbe(GObject* view, GAsyncResult* result, gpointer) {
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
        WEBKIT_WEB_VIEW(view), result, &error);
    if (value) {
        char* text = jsc_value_to_string(value);
        asyncProbes.front().log(text ? text : "");
        g_free(text);
        g_object_unref(value);
    } else {
        asyncProbes.front().log(error->message);
        g_error_free(error);
    }
    asyncProbes.pop_front();
    --probesPending;
    if (!asyncProbes.empty()) StartAsyncProbe(WEBKIT_WEB_VIEW(view));
}

// The probe's body is a function's: the promise it returns is awaited.
void RunAsyncProbe(WebKitWebView* view, std::string body, void (*log)(const std::string&)) {
    ++probesPending;
    asyncProbes.push_back({std::move(body), log});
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

// Runs the main loop until the condition holds, or for two minutes; the movie plays on
// meanwhile.
template <typename Condition>
void WaitUntil(Condition holds) {
    if (holds()) return;
    // Each source forgets its id as it removes itself; what is left is removed here.
    struct Wait {
        Condition holds;
        GMainLoop* loop;
        guint limit;
        guint check;
    } wait{holds, g_main_loop_new(nullptr, FALSE), 0, 0};
    wait.limit = g_timeout_add(kWaitLimitMs, [](gpointer data) -> gboolean {
        auto* wait = static_cast<Wait*>(data);
        wait->limit = 0;
        g_main_loop_quit(wait->loop);
        return G_SOURCE_REMOVE;
    }, &wait);
    wait.check = g_timeout_add(10, [](gpointer data) -> gboolean {
        auto* wait = static_cast<Wait*>(data);
        if (!wait->holds()) return G_SOURCE_CONTINUE;
        wait->check = 0;
        g_main_loop_quit(wait->loop);
        return G_SOURCE_REMOVE;
    }, &wait);
    g_main_loop_run(wait.loop);
    if (wait.limit) g_source_remove(wait.limit);
    if (wait.check) g_source_remove(wait.check);
    g_main_loop_unref(wait.loop);
}

void AwaitProbes() {
    WaitUntil([] { return probesPending == 0; });
}

// The window manager's states of the window, as it has set them last.
std::set<std::string> WindowManagerStates(GdkWindow* window) {
    GdkAtom type;
    gint format = 0, length = 0;
    guchar* data = nullptr;
    std::set<std::string> states;
    if (gdk_property_get(window, gdk_atom_intern_static_string("_NET_WM_STATE"),
                         gdk_atom_intern_static_string("ATOM"), 0, 64, FALSE, &type, &format,
                         &length, &data)) {
        const auto* atoms = reinterpret_cast<GdkAtom*>(data);
        for (std::size_t i = 0; i < length / sizeof(GdkAtom); ++i) {
            char* name = gdk_atom_name(atoms[i]);
            states.insert(name);
            g_free(name);
        }
        g_free(data);
    }
    return states;
}

// Whether the window is maximized once the window manager has handled every request made of
// it so far. It handles them in order, so one more request of ours, to keep the window above
// (harmless as the program quits), is answered after them all. Without a window manager, the
// window's state is its own at once.
bool SettledMaximized(GtkWindow* window) {
    GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window));
    if (!gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(gdkWindow),
                                             gdk_atom_intern_static_string("_NET_WM_STATE_ABOVE"))) {
        return gdk_window_get_state(gdkWindow) & GDK_WINDOW_STATE_MAXIMIZED;
    }
    gdk_window_set_keep_above(gdkWindow, TRUE);
    std::set<std::string> states;
    WaitUntil([&] {
        states = WindowManagerStates(gdkWindow);
        return states.contains("_NET_WM_STATE_ABOVE");
    });
    return states.contains("_NET_WM_STATE_MAXIMIZED_VERT") &&
           states.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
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

void LogAudio(const std::string& answer) { Log("player: audio " + answer); }

void LogServedTypes(const std::string& answer) { Log("player: served " + answer); }

void LogAddresses(const std::string& answer) {
    for (std::size_t start = 0; start < answer.size();) {
        std::size_t end = answer.find('\n', start);
        if (end == std::string::npos) end = answer.size();
        Log("served: " + answer.substr(start, end - start));
        start = end + 1;
    }
}

WebKitWebView* movieView = nullptr;

// Before the program's own handler: a command that opens a box must not come after the
// commands dispatched while the box is open.
gboolean OnCommandArrived(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
    const PageMessage message =
        ReadMessage(static_cast<WebKitJavascriptResult*>(g_value_get_boxed(&values[1])));
    if (message.type == "fscommand") {
        const std::string& command = message.command;
        if (mainWindow && command == "quit") {
            Log(std::string("window: ") + (SettledMaximized(mainWindow) ? "maximized" : "normal"));
            const char* probe = std::getenv("GUIDE_OBSERVER_PROBE_ADDRESSES");
            if (movieView && probe && *probe) RunAsyncProbe(movieView, kAddressProbe, LogAddresses);
        }
        if (command == "quit") AwaitProbes();
        Log("command: " + command + " \"" + message.args + "\"");
    }
    return TRUE;
}

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event == WEBKIT_LOAD_STARTED && ++pageStarts > 1) Log("page: started again");
    if (event == WEBKIT_LOAD_FINISHED && endPage == "loaded") EndPageSoon(view);
}

// After the program's handler: the player as that command left it.
void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer view) {
    const PageMessage message = ReadMessage(result);
    if (message.type != "fscommand") return;
    if (endPage == "playing") EndPageSoon(WEBKIT_WEB_VIEW(view));
    const std::string& command = message.command;
    if (command == "probe") {
        const std::string& probe = message.args;
        if (probe == "audio") RunAsyncProbe(WEBKIT_WEB_VIEW(view), kAudioProbe, LogAudio);
        if (probe == "served") RunAsyncProbe(WEBKIT_WEB_VIEW(view), ServedProbe(), LogServedTypes);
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

// A script the page runs at its start, before its own.
void AddStartScript(WebKitUserContentManager* scripts, const char* source) {
    WebKitUserScript* script = webkit_user_script_new(
        source, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
        nullptr, nullptr);
    webkit_user_content_manager_add_script(scripts, script);
    webkit_user_script_unref(script);
}

void OnConsoleMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer) {
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    std::fprintf(consoleFile, "%s\n", text ? text : "");
    std::fflush(consoleFile);
    g_free(text);
}

// What the page and the player write to the console goes to GUIDE_OBSERVER_CONSOLE: a case
// that fails shows it.
void KeepConsole(WebKitUserContentManager* scripts) {
    if (!consoleFile) return;
    g_signal_connect(scripts, "script-message-received::guideConsole",
                     G_CALLBACK(OnConsoleMessage), nullptr);
    webkit_user_content_manager_register_script_message_handler(scripts, "guideConsole");
    AddStartScript(scripts, kConsoleKeeper);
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
        AddStartScript(scripts, kAudioRecorder);
        KeepConsole(scripts);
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
    if (const char* console = std::getenv("GUIDE_OBSERVER_CONSOLE")) consoleFile = std::fopen(console, "w");
    if (const char* close = std::getenv("GUIDE_OBSERVER_CLOSE_AFTER")) closeAfter = std::atoi(close);
    if (const char* end = std::getenv("GUIDE_OBSERVER_END_PAGE")) endPage = end;
    g_type_class_ref(GTK_TYPE_WINDOW);
    g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, OnMap, nullptr, nullptr);
    g_signal_add_emission_hook(g_signal_lookup("parent-set", GTK_TYPE_WIDGET), 0, OnParentSet,
                               nullptr, nullptr);
}
