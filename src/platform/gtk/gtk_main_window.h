#pragma once

#include <gtk/gtk.h>

#include <filesystem>
#include <memory>

#include "platform/gtk/window_state_requests.h"
#include "platform/main_window.h"

namespace guide::gtk {

class GtkGuideApplication;
class RuffleMovieControl;

// The program's only window: 544 x 401 at 96 dots per inch, scaled for the display,
// centred, sizeable. It is shown as soon as its movie control is made, before the movie
// loads. Closing it, by the user or by the movie, posts the end request; the window itself
// stays until the loop has ended.
class GtkMainWindow final : public MainWindow {
public:
    GtkMainWindow(GtkGuideApplication& application, const std::u16string& caption);
    ~GtkMainWindow() override;
    GtkMainWindow(const GtkMainWindow&) = delete;
    GtkMainWindow& operator=(const GtkMainWindow&) = delete;

    std::u16string Caption() const override;
    void SetCaption(const std::u16string& caption) override;
    void SetWindowState(TWindowState state) override;
    void Close() override;
    NativeWindow Handle() const override;
    MovieControl& CreateMovieControl(const std::vector<std::uint8_t>& controlData,
                                     TShockwaveFlashFSCommand onFSCommand) override;
    void DestroyMovieControl() override;

    GtkWindow* Widget() const noexcept { return window_; }
    void Show();
    void Hide();

private:
    static gboolean OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept;
    static gboolean OnWindowStateEvent(GtkWidget*, GdkEventWindowState* event,
                                       gpointer self) noexcept;
    void WaitUntilDrawn();
    void EndLoading();

    GtkGuideApplication& application_;
    GtkWindow* window_;
    WindowStateRequests states_;
    GtkWidget* stage_ = nullptr;
    GtkWidget* loading_ = nullptr;
    std::unique_ptr<RuffleMovieControl> control_;
};

}  // namespace guide::gtk
