#include "platform/win32/browser_movie_control.h"

#include <windows.h>

#include <filesystem>
#include <type_traits>
#include <variant>

#include "platform/exception.h"
#include "platform/page/page_files.h"
#include "platform/page/page_protocol.h"
#include "platform/text.h"
#include "platform/win32/browser_launch.h"
#include "platform/win32/wide_text.h"

namespace guide::win32 {
namespace {

// A reload closes the page's socket and opens another within a moment; a browser closed
// brings none back.
constexpr auto kPageGoneLimit = std::chrono::seconds(5);

// The page's start: the browser opens it, the player compiles itself and asks for the
// movie, which gives its metadata; the page cannot tell us when the movie was asked for, so
// one limit spans both.
constexpr auto kStartLimit = page::kPlayerStartLimit + page::kMetadataLimit;

std::filesystem::path NativePath(const std::u16string& path) {
    return std::filesystem::path(ToWide(path));
}

}  // namespace

BrowserMovieControl::BrowserMovieControl(std::u16string programFolder, Shell& shell,
                                         NativeWindow owner, TShockwaveFlashFSCommand onFSCommand,
                                         Application& application)
    : programFolder_(std::move(programFolder)),
      shell_(shell),
      owner_(owner),
      onFSCommand_(std::move(onFSCommand)),
      application_(application) {}

BrowserMovieControl::~BrowserMovieControl() {
    if (server_) server_->Send(page::EndCall());
}

void BrowserMovieControl::SetMovie(const std::u16string& path) {
    moviePath_ = path;
    server_.reset();
    loopback::ServedFiles files{page::PageFile, NativePath(programFolder_ + u"ruffle"),
                                NativePath(path)};
    loopback::PageServer::Handlers handlers{
        [this](const std::string& text) {
            try {
                Receive(text);
            } catch (...) {
                application_.HandleException(std::current_exception());
            }
        },
        [this] {
            connected_ = true;
            goneSince_.reset();
        },
        [this] {
            connected_ = false;
            goneSince_ = std::chrono::steady_clock::now();
        }};
    server_ = std::make_unique<loopback::PageServer>(std::move(files), std::move(handlers));
    stage_ = page::PlayerStage::Starting;
    refusal_.reset();
    frames_.reset();
    startedAt_ = std::chrono::steady_clock::now();
    OpenBrowser();
}

void BrowserMovieControl::OpenBrowser() {
    OpenInBrowser(shell_, owner_, Utf8ToUtf16(server_->PageAddress()));
}

void BrowserMovieControl::StartPage() {
    frames_.reset();
    startedAt_ = std::chrono::steady_clock::now();
    // A page that is there starts again; one that never came (or has gone) is opened anew.
    if (connected_)
        Send(page::ReloadCall());
    else
        OpenBrowser();
}

std::int32_t BrowserMovieControl::TotalFrames() {
    while (!frames_ && !refusal_) {
        if (std::chrono::steady_clock::now() - startedAt_ > kStartLimit) {
            Fail(page::kStartTimedOut);
            continue;
        }
        // The main window's timer wakes this loop, and polls the server, at least every tick.
        MSG message;
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The program's end was asked for (the page gone): the outer loop sees it too.
            PostQuitMessage(got == 0 ? static_cast<int>(message.wParam) : 0);
            throw EAbort();
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (refusal_) throw EControlCreateError(page::RefusedMovieText(moviePath_, *refusal_));
    return *frames_;
}

void BrowserMovieControl::SetBackgroundColor(std::int32_t colour) {
    Send(page::SetBackgroundColorCall(colour));
}

void BrowserMovieControl::SetMenu(bool enabled) { Send(page::SetMenuCall(enabled)); }

void BrowserMovieControl::SetScale(const std::u16string& mode) { Send(page::SetScaleCall(mode)); }

void BrowserMovieControl::SetTitle(const std::u16string& caption) {
    Send(page::SetTitleCall(caption));
}

void BrowserMovieControl::SetFullscreen(bool on) { Send(page::SetFullscreenCall(on)); }

void BrowserMovieControl::Send(const std::string& call) {
    if (server_) server_->Send(call);
}

void BrowserMovieControl::Tick() {
    if (!server_) return;
    server_->Poll();
    if (!ended_ && goneSince_ && std::chrono::steady_clock::now() - *goneSince_ >= kPageGoneLimit) {
        ended_ = true;
        application_.Terminate();
    }
}

// The page's news: a command of the movie, the movie's metadata, or the player's failure.
void BrowserMovieControl::Receive(const std::string& text) {
    std::visit(
        [this](const auto& message) {
            using Message = std::decay_t<decltype(message)>;
            if constexpr (std::is_same_v<Message, page::FSCommand>) {
                onFSCommand_(*this, message.command, message.args);
            } else if constexpr (std::is_same_v<Message, page::Metadata>) {
                if (stage_ == page::PlayerStage::Stopped) return;
                frames_ = message.frames;
                stage_ = page::PlayerStage::Playing;
            } else {
                Fail(message.reason);
            }
        },
        page::ParsePageMessage(text));
}

void BrowserMovieControl::Fail(const std::u16string& reason) {
    const page::FailureDecision decision = page::DecideOnFailure(stage_);
    stage_ = decision.next;
    switch (decision.action) {
    case page::FailureAction::RestartPage:
        StartPage();
        return;
    case page::FailureAction::RefuseMovie:
        refusal_ = reason;
        return;
    case page::FailureAction::ReportStop:
        throw Exception(page::StoppedMovieText(moviePath_, reason));
    case page::FailureAction::Ignore:
        return;
    }
}

}  // namespace guide::win32
