#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/application.h"
#include "platform/loopback/page_server.h"
#include "platform/movie_control.h"
#include "platform/page/player_failure.h"
#include "platform/shell.h"

namespace guide::win32 {

// The browser mode's movie control: the open-source player plays the movie on our page,
// which a server of the program's own serves on the loopback address to the user's browser.
// The page's messages arrive when Tick polls the server, from the main window's timer, which
// a message box's nested loop keeps running: commands nest there as they do with the control.
// A player that fails or stays silent before the movie plays gets its page started once more;
// after that, the frame count is refused with the reason. The page gone with none back within
// a few seconds (the browser closed; a reload comes back) ends the program.
class BrowserMovieControl final : public MovieControl {
public:
    BrowserMovieControl(std::u16string programFolder, Shell& shell, NativeWindow owner,
                        TShockwaveFlashFSCommand onFSCommand, Application& application);
    // The page is told that the guide has ended.
    ~BrowserMovieControl() override;
    BrowserMovieControl(const BrowserMovieControl&) = delete;
    BrowserMovieControl& operator=(const BrowserMovieControl&) = delete;

    // Serves the movie and opens the page in the browser.
    void SetMovie(const std::u16string& path) override;
    // Waits for the movie's metadata in a nested message loop; the page gone meanwhile ends
    // the program without a word (EAbort), a refused movie ends start-up with the reason.
    std::int32_t TotalFrames() override;
    void SetBackgroundColor(std::int32_t colour) override;
    void SetMenu(bool enabled) override;
    void SetScale(const std::u16string& mode) override;

    void SetTitle(const std::u16string& caption);
    void SetFullscreen(bool on);

    // The main window's timer: the server's news, and the page's absence timed.
    void Tick();

private:
    void Receive(const std::string& text);
    void StartPage();
    void OpenBrowser();
    void Fail(const std::u16string& reason);
    void Send(const std::string& call);

    std::u16string programFolder_;
    Shell& shell_;
    NativeWindow owner_;
    TShockwaveFlashFSCommand onFSCommand_;
    Application& application_;
    std::unique_ptr<loopback::PageServer> server_;

    std::u16string moviePath_;
    page::PlayerStage stage_ = page::PlayerStage::Starting;
    std::optional<std::int32_t> frames_;
    std::optional<std::u16string> refusal_;
    std::chrono::steady_clock::time_point startedAt_;
    bool connected_ = false;
    std::optional<std::chrono::steady_clock::time_point> goneSince_;
    bool ended_ = false;
};

}  // namespace guide::win32
