/*
 * Turns the asynchronous events of a web view into the blocking calls of a movie control. SetMovie
 * loads the page; the page's requests then arrive at Serve, its messages at Receive, and failures
 * at Fail, which moves stage_ on as DecideOnFailure says. TotalFrames waits in a nested main loop
 * while those handlers run, and they answer it through frames_, loadFailure_ and metadataWait_.
 * SetMovie belongs before TotalFrames, since it sets the path served as the movie and clears the
 * earlier outcome.
 */
#include "platform/gtk/ruffle_movie_control.h"

#include <string_view>
#include <variant>

#include "platform/exception.h"
#include "platform/gtk/nested_wait.h"
#include "platform/gtk/scheme_responses.h"
#include "platform/page/page_protocol.h"
#include "platform/text.h"

// Our page and its script, compiled into the program.
extern "C" void guide_page_register_resource();

namespace guide::gtk {
namespace {

using page::FailureAction;
using page::PlayerStage;

constexpr char kScheme[] = "guide";
constexpr char kPageAddress[] = "guide://player/player.html";
constexpr char kMessageHandler[] = "guide";

constexpr std::string_view kPagePrefix = "guide://player/";
constexpr std::string_view kPlayerPrefix = "guide://player/ruffle/";
// The address our page gives the player for the movie, whatever the movie file is called.
constexpr std::string_view kMovieAddress = "guide://player/movie/main.swf";
constexpr char kResourceFolder[] = "/guide/page/";

// A plain file name: the player's folder holds no subfolders, so nothing else is served.
bool IsPlainName(std::string_view name) {
    // An empty name, left when the address is the bare prefix, would mean the folder itself.
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." &&
           name != "..";
}

// The page's process ended: why, as the user is told.
std::u16string TerminationReason(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
    case WEBKIT_WEB_PROCESS_CRASHED:
        return u"плеер аварийно завершил работу";
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
        return u"плееру не хватило памяти";
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
        break;
    }
    // Also reached by any reason the switch does not list.
    return u"работа плеера прервана";
}

}  // namespace

RuffleMovieControl::RuffleMovieControl(std::filesystem::path playerFolder,
                                       const NativePaths& paths,
                                       TShockwaveFlashFSCommand onFSCommand,
                                       Application& application, std::function<void()> onStarted)
    : playerFolder_(std::move(playerFolder)),
      paths_(paths),
      onFSCommand_(std::move(onFSCommand)),
      onStarted_(std::move(onStarted)),
      application_(application),
      // Ephemeral: the program writes nothing, not even the web view's caches.
      context_(webkit_web_context_new_ephemeral()),
      scripts_(webkit_user_content_manager_new()),
      cancellable_(g_cancellable_new()) {
    // A static's initialiser runs once per process, however many controls are made; the comma
    // gives the void call a value to store.
    static const bool pageRegistered = (guide_page_register_resource(), true);
    (void)pageRegistered;
    // The player refuses to start without a language tag it understands ("C" is none).
    const char* const languages[] = {"ru-RU", "en-US", nullptr};
    webkit_web_context_set_preferred_languages(context_, languages);
    webkit_web_context_register_uri_scheme(context_, kScheme, OnSchemeRequest, this, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    // The first call makes the scheme count as a secure origin, the second lets scripts make CORS
    // requests to it.
    webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);

    // Connected before the handler is registered, so that no message arrives while nobody listens.
    // The signal's detail after "::" has to equal kMessageHandler.
    g_signal_connect(scripts_, "script-message-received::guide", G_CALLBACK(OnScriptMessage),
                     this);
    webkit_user_content_manager_register_script_message_handler(scripts_, kMessageHandler);

    // The page and the movie are ours: the movie's sound starts with it, without a click.
    WebKitWebsitePolicies* policies =
        webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    // These properties can be given only at construction, so no setter could add them later.
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_,
                                         "user-content-manager", scripts_, "website-policies",
                                         policies, nullptr));
    g_object_unref(policies);
    // A new widget's reference is floating; sinking it makes it ours, and the view lives until the
    // destructor lets go, whatever its container does.
    g_object_ref_sink(view_);
    // Transparent where the page paints nothing: the window's own colour shows there.
    const GdkRGBA transparent{0, 0, 0, 0};
    webkit_web_view_set_background_color(view_, &transparent);
    g_signal_connect(view_, "context-menu", G_CALLBACK(OnContextMenu), nullptr);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), nullptr);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(OnWebProcessTerminated), this);
}

RuffleMovieControl::~RuffleMovieControl() {
    // A script call still under way then ends as cancelled, and for that error OnScriptFinished
    // leaves self alone, as this object may be gone by then.
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    // Disconnected before the view is destroyed, so that nothing it emits on its way out reaches
    // this object.
    g_signal_handlers_disconnect_by_data(scripts_, this);
    g_signal_handlers_disconnect_by_data(view_, this);
    webkit_user_content_manager_unregister_script_message_handler(scripts_, kMessageHandler);
    gtk_widget_destroy(GTK_WIDGET(view_));
    g_object_unref(view_);
    g_object_unref(scripts_);
    g_object_unref(context_);
}

void RuffleMovieControl::SetMovie(const std::u16string& path) {
    moviePath_ = path;
    // Back to Starting, so that every movie has a restart of its own, even after an earlier one
    // was refused.
    stage_ = PlayerStage::Starting;
    loadFailure_.reset();
    StartPage();
}

// Serves both the first start and the restart in Fail, so it leaves stage_ to its callers.
// Clearing movieRequested_ brings the start limit back into force, and clearing frames_ keeps an
// old count from being returned.
void RuffleMovieControl::StartPage() {
    movieRequested_ = false;
    frames_.reset();
    webkit_web_view_load_uri(view_, kPageAddress);
}

// A count already known is returned without waiting, even after the movie has stopped. With a
// silent player, the first time-out finds Starting and reloads the page, the second finds
// Restarted and sets loadFailure_, and the loop ends in the exception.
std::int32_t RuffleMovieControl::TotalFrames() {
    // A player that stays silent past its limit has failed as surely as one that panics: the
    // page is started again once, like theirs.
    while (!frames_ && !loadFailure_) {
        NestedWait wait;
        // Lets the handlers extend or end this wait. It lives on the stack, so the pointer is
        // cleared as soon as Run returns.
        metadataWait_ = &wait;
        const bool answered =
            wait.Run(movieRequested_ ? page::kMetadataLimit : page::kPlayerStartLimit);
        metadataWait_ = nullptr;
        // movieRequested_ is read again because Serve may have set it during the wait, and the
        // reason has to match the limit that ran out.
        if (!answered) Fail(movieRequested_ ? page::kMetadataTimedOut : page::kStartTimedOut);
    }
    if (loadFailure_) RefuseMovie(*loadFailure_);
    return *frames_;
}

void RuffleMovieControl::SetBackgroundColor(std::int32_t colour) {
    Call(page::SetBackgroundColorCall(colour));
}

void RuffleMovieControl::SetMenu(bool enabled) { Call(page::SetMenuCall(enabled)); }

void RuffleMovieControl::SetScale(const std::u16string& mode) { Call(page::SetScaleCall(mode)); }

// Returns at once; how the script fared is told later to OnScriptFinished. The length -1 means
// that the text ends at its null character.
void RuffleMovieControl::Call(const std::string& call) {
    const std::string script = page::ReceiveScript(call);
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr,
                                        cancellable_, OnScriptFinished, this);
}

void RuffleMovieControl::OnScriptFinished(GObject* view, GAsyncResult* result,
                                          gpointer self) noexcept {
    GError* error = nullptr;
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    // The result is of no use here, but its reference is ours to release.
    if (value) g_object_unref(value);
    if (!error) return;
    // Cancelled: the control has gone.
    if (!g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
        auto* control = static_cast<RuffleMovieControl*>(self);
        control->application_.HandleException(
            std::make_exception_ptr(Exception(Utf8ToUtf16(error->message))));
    }
    g_error_free(error);
}

void RuffleMovieControl::RefuseMovie(const std::u16string& reason) const {
    throw Exception(page::RefusedMovieText(moviePath_, reason));
}

void RuffleMovieControl::OnSchemeRequest(WebKitURISchemeRequest* request, gpointer self) noexcept {
    static_cast<RuffleMovieControl*>(self)->Serve(request);
}

void RuffleMovieControl::Serve(WebKitURISchemeRequest* request) {
    // Despite its name this is the whole address, scheme included, which is why the prefixes are
    // whole addresses too.
    const std::string_view path = webkit_uri_scheme_request_get_uri(request);
    // The player's prefix begins with the page's, yet the branches do not overlap: after the
    // page's prefix, "ruffle/ruffle.js" still holds a slash and is no plain name.
    if (path.starts_with(kPlayerPrefix) && IsPlainName(path.substr(kPlayerPrefix.size()))) {
        const std::string_view name = path.substr(kPlayerPrefix.size());
        RespondWithFile(request, playerFolder_ / name, MimeTypeOf(name));
    } else if (path == kMovieAddress) {
        // The request shows that the player is up, so from now on the metadata limit counts
        // instead of the start limit.
        movieRequested_ = true;
        if (metadataWait_) metadataWait_->Restart(page::kMetadataLimit);
        // Without a match the path is tried as written, and if it cannot be read the request ends
        // with that error.
        const auto movie = paths_.Find(moviePath_);
        RespondWithFile(request, movie.value_or(std::filesystem::path(Utf16ToUtf8(moviePath_))),
                        MimeTypeOf(".swf"));
    } else if (path.starts_with(kPagePrefix) && IsPlainName(path.substr(kPagePrefix.size()))) {
        const std::string_view name = path.substr(kPagePrefix.size());
        RespondWithResource(request, kResourceFolder + std::string(name), MimeTypeOf(name));
    } else {
        RespondNotFound(request);
    }
}

void RuffleMovieControl::OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                         gpointer self) noexcept {
    auto* control = static_cast<RuffleMovieControl*>(self);
    char* text = jsc_value_to_string(webkit_javascript_result_get_js_value(result));
    // The callers are C code and the function is noexcept: an exception that left it would end the
    // program.
    try {
        control->Receive(text ? text : "");
    } catch (...) {
        control->application_.HandleException(std::current_exception());
    }
    g_free(text);
}

// The page's news: a command of the movie, the movie's metadata, or the player's failure.
void RuffleMovieControl::Receive(std::string_view text) {
    const page::PageMessage message = page::ParsePageMessage(text);
    if (const auto* command = std::get_if<page::FSCommand>(&message)) {
        onFSCommand_(*this, command->command, command->args);
    } else if (const auto* metadata = std::get_if<page::Metadata>(&message)) {
        // Metadata that comes after a refusal must not bring a movie already given up back to
        // Playing.
        if (stage_ == PlayerStage::Stopped) return;
        frames_ = metadata->frames;
        stage_ = PlayerStage::Playing;
        ReportStarted();
        if (metadataWait_) metadataWait_->Finish();
    } else {
        Fail(std::get<page::Failure>(message).reason);
    }
}

void RuffleMovieControl::OnWebProcessTerminated(WebKitWebView*,
                                                WebKitWebProcessTerminationReason reason,
                                                gpointer self) noexcept {
    auto* control = static_cast<RuffleMovieControl*>(self);
    try {
        control->Fail(TerminationReason(reason));
    } catch (...) {
        control->application_.HandleException(std::current_exception());
    }
}

void RuffleMovieControl::Fail(const std::u16string& reason) {
    const page::FailureDecision decision = page::DecideOnFailure(stage_);
    // Stored before acting: a second failure, arriving while the first is being shown, finds
    // Stopped and is ignored.
    stage_ = decision.next;
    switch (decision.action) {
    case FailureAction::RestartPage:
        StartPage();
        // Null when TotalFrames itself reported the time-out; its loop then starts a new wait.
        if (metadataWait_) metadataWait_->Restart(page::kPlayerStartLimit);
        return;
    case FailureAction::RefuseMovie:
        // Kept rather than thrown, because the failure may arrive in a callback or before anyone
        // asks; TotalFrames throws it to its caller.
        loadFailure_ = reason;
        ReportStarted();
        if (metadataWait_) metadataWait_->Finish();
        return;
    case FailureAction::ReportStop:
        ReportStarted();
        // Caught in the signal callbacks, which pass it to the application's handler.
        throw Exception(page::StoppedMovieText(moviePath_, reason));
    case FailureAction::Ignore:
        return;
    }
}

void RuffleMovieControl::ReportStarted() noexcept {
    if (!onStarted_) return;
    // Emptied before the call, so that a failure reported from within it cannot call it twice. The
    // explicit nullptr is needed because a moved-from function's state is unspecified.
    const auto started = std::move(onStarted_);
    onStarted_ = nullptr;
    started();
}

gboolean RuffleMovieControl::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                            WebKitPolicyDecisionType type, gpointer) noexcept {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const std::string_view uri =
        webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    // The view shows our page and nothing else: links go through the program's shell.
    if (uri != kPageAddress) webkit_policy_decision_ignore(decision);
    // TRUE means the decision has been made here; FALSE lets WebKit go on and load our page.
    return uri != kPageAddress;
}

gboolean RuffleMovieControl::OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                           WebKitHitTestResult*, gpointer) noexcept {
    return TRUE;  // the web view's own menu (reload, back) is no part of the movie
}

}  // namespace guide::gtk
