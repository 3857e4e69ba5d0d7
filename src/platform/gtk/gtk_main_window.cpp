#include "platform/gtk/gtk_main_window.h"

#include <chrono>
#include <cmath>

#include "platform/gtk/gtk_application.h"
#include "platform/gtk/nested_wait.h"
#include "platform/gtk/player_files.h"
#include "platform/gtk/ruffle_movie_control.h"
#include "platform/text.h"

namespace guide::gtk {
namespace {

constexpr int kClientWidth = 544;
constexpr int kClientHeight = 401;
constexpr double kDesignDotsPerInch = 96.0;
// A display that draws nothing in this time is not waited for any longer.
constexpr auto kFirstDrawLimit = std::chrono::seconds(2);

// The designed size in the display's pixels, as the window was laid out at 96 dpi.
int Scaled(int pixels) {
    const double resolution = gdk_screen_get_resolution(gdk_screen_get_default());
    if (resolution <= 0) return pixels;
    return static_cast<int>(std::lround(pixels * resolution / kDesignDotsPerInch));
}

// A quiet spinner while the player starts: the window is there at once.
GtkWidget* NewLoadingIndication() {
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_widget_set_halign(box, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(box, GTK_ALIGN_CENTER);
    GtkWidget* spinner = gtk_spinner_new();
    gtk_widget_set_size_request(spinner, 24, 24);
    gtk_spinner_start(GTK_SPINNER(spinner));
    GtkWidget* label = gtk_label_new("Загрузка…");
    gtk_style_context_add_class(gtk_widget_get_style_context(label), "dim-label");
    gtk_box_pack_start(GTK_BOX(box), spinner, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(box), label, FALSE, FALSE, 0);
    return box;
}

}  // namespace

GtkMainWindow::GtkMainWindow(GtkGuideApplication& application, const std::u16string& caption)
    : application_(application), window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))) {
    g_object_ref_sink(window_);
    gtk_window_set_title(window_, Utf16ToUtf8(caption).c_str());
    gtk_window_set_default_size(window_, Scaled(kClientWidth), Scaled(kClientHeight));
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
    g_signal_connect(window_, "delete-event", G_CALLBACK(OnDeleteEvent), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(OnWindowStateEvent), this);
}

GtkMainWindow::~GtkMainWindow() {
    g_signal_handlers_disconnect_by_data(window_, this);
    application_.MainWindowDestroyed();
    control_.reset();
    gtk_widget_destroy(GTK_WIDGET(window_));
    g_object_unref(window_);
}

std::u16string GtkMainWindow::Caption() const {
    return Utf8ToUtf16(gtk_window_get_title(window_));
}

void GtkMainWindow::SetCaption(const std::u16string& caption) {
    gtk_window_set_title(window_, Utf16ToUtf8(caption).c_str());
}

void GtkMainWindow::SetWindowState(TWindowState state) {
    if (!states_.Ask(state)) return;
    switch (state) {
    case TWindowState::wsMaximized:
        gtk_window_maximize(window_);
        break;
    case TWindowState::wsMinimized:
        gtk_window_iconify(window_);
        return;
    case TWindowState::wsNormal:
        gtk_window_unmaximize(window_);
        break;
    }
    gtk_window_deiconify(window_);
    gtk_window_present(window_);
}

void GtkMainWindow::Close() { application_.Terminate(); }

NativeWindow GtkMainWindow::Handle() const { return window_; }

MovieControl& GtkMainWindow::CreateMovieControl(const std::vector<std::uint8_t>& /*controlData*/,
                                                TShockwaveFlashFSCommand onFSCommand) {
    // Shown at once, with its loading indication, rather than once the player has started and
    // the frame count is known, seconds later; drawn before the web view is made, which takes
    // a while itself.
    stage_ = gtk_stack_new();
    loading_ = NewLoadingIndication();
    gtk_container_add(GTK_CONTAINER(stage_), loading_);
    gtk_container_add(GTK_CONTAINER(window_), stage_);
    Show();
    WaitUntilDrawn();
    control_ = std::make_unique<RuffleMovieControl>(PlayerFolder(), application_.Paths(),
                                                    std::move(onFSCommand), application_,
                                                    [this] { EndLoading(); });
    // Behind the indication, unmapped: the page draws nothing while the player starts.
    gtk_container_add(GTK_CONTAINER(stage_), control_->Widget());
    gtk_widget_show(control_->Widget());
    return *control_;
}

void GtkMainWindow::DestroyMovieControl() { control_.reset(); }

void GtkMainWindow::WaitUntilDrawn() {
    NestedWait wait;
    const gulong drawn = g_signal_connect_after(
        window_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer wait) -> gboolean {
            static_cast<NestedWait*>(wait)->Finish();
            return FALSE;
        }),
        &wait);
    wait.Run(kFirstDrawLimit);
    g_signal_handler_disconnect(window_, drawn);
}

// Destroyed, not hidden: showing the window shows every widget in it.
void GtkMainWindow::EndLoading() {
    if (!loading_) return;
    if (control_) gtk_stack_set_visible_child(GTK_STACK(stage_), control_->Widget());
    gtk_widget_destroy(loading_);
    loading_ = nullptr;
}

void GtkMainWindow::Show() { gtk_widget_show_all(GTK_WIDGET(window_)); }

void GtkMainWindow::Hide() {
    gtk_widget_hide(GTK_WIDGET(window_));
    gdk_display_flush(gtk_widget_get_display(GTK_WIDGET(window_)));
}

gboolean GtkMainWindow::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) noexcept {
    static_cast<GtkMainWindow*>(self)->Close();
    return TRUE;  // the window stays until the loop has ended and its owner goes
}

gboolean GtkMainWindow::OnWindowStateEvent(GtkWidget*, GdkEventWindowState* event,
                                           gpointer self) noexcept {
    static_cast<GtkMainWindow*>(self)->states_.Told(
        event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED,
        event->new_window_state & GDK_WINDOW_STATE_ICONIFIED);
    return FALSE;
}

}  // namespace guide::gtk
