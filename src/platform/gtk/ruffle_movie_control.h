#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/application.h"
#include "platform/gtk/native_paths.h"
#include "platform/movie_control.h"
#include "platform/page/player_failure.h"

namespace guide::gtk {

// The movie control of this edition: a web view showing a page of ours, served through the
// program's own URI scheme, on which the open-source player plays the movie. Commands come
// from the page as script messages, JSON texts; the control's properties are set by running
// script in it that hands the page the calls, in the order they are set; a script the page refuses is shown by the application's
// exception handler once the page has answered. When the movie plays, or the player has
// given up, onStarted is called, once: the window's loading indication goes. A player that
// panics or whose page's process ends before the movie plays gets its page started once
// more; after that, the frame count is refused with the reason, and while the movie plays a
// box tells it; the window stays.
class NestedWait;

class RuffleMovieControl final : public MovieControl {
public:
    // The movie is looked for through paths, as the guide's other files are.
    RuffleMovieControl(std::filesystem::path playerFolder, const NativePaths& paths,
                       TShockwaveFlashFSCommand onFSCommand, Application& application,
                       std::function<void()> onStarted);
    ~RuffleMovieControl() override;
    RuffleMovieControl(const RuffleMovieControl&) = delete;
    RuffleMovieControl& operator=(const RuffleMovieControl&) = delete;

    void SetMovie(const std::u16string& path) override;
    // Waits for the movie's metadata, at most 30 seconds once the player has asked for the
    // movie; a movie that cannot be loaded, or says nothing in that time, is refused with the
    // player's reason.
    std::int32_t TotalFrames() override;
    void SetBackgroundColor(std::int32_t colour) override;
    void SetMenu(bool enabled) override;
    void SetScale(const std::u16string& mode) override;

    GtkWidget* Widget() const noexcept { return GTK_WIDGET(view_); }

private:
    static void OnSchemeRequest(WebKitURISchemeRequest* request, gpointer self) noexcept;
    static void OnScriptMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                                gpointer self) noexcept;
    static void OnScriptFinished(GObject* view, GAsyncResult* result, gpointer self) noexcept;
    static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer) noexcept;
    static gboolean OnContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                  WebKitHitTestResult*, gpointer) noexcept;
    static void OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                       gpointer self) noexcept;

    void Serve(WebKitURISchemeRequest* request);
    void Receive(std::string_view message);
    void Call(const std::string& call);
    void StartPage();
    void Fail(const std::u16string& reason);
    void ReportStarted() noexcept;
    [[noreturn]] void RefuseMovie(const std::u16string& reason) const;

    std::filesystem::path playerFolder_;
    const NativePaths& paths_;
    TShockwaveFlashFSCommand onFSCommand_;
    std::function<void()> onStarted_;
    Application& application_;
    WebKitWebContext* context_;
    WebKitUserContentManager* scripts_;
    GCancellable* cancellable_;
    WebKitWebView* view_;

    std::u16string moviePath_;
    page::PlayerStage stage_ = page::PlayerStage::Starting;
    bool movieRequested_ = false;
    std::optional<std::int32_t> frames_;
    std::optional<std::u16string> loadFailure_;
    NestedWait* metadataWait_ = nullptr;
};

}  // namespace guide::gtk
