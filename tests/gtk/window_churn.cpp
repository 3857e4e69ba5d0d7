// Keeps windows appearing and vanishing on the X display, as other programs' windows do, for
// the test of window_search: one top-level window captioned CAPTION stays, and beside it
// named windows, each with children, are made, shown and destroyed over and over, until the
// program is ended.
//
//   window_churn CAPTION

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kWindows = 20;
constexpr int kChildren = 2;

Window NewWindow(Display* display, Window parent, const char* caption) {
    const Window window = XCreateSimpleWindow(display, parent, 0, 0, 20, 20, 0, 0, 0);
    XStoreName(display, window, caption);
    XMapWindow(display, window);
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_churn CAPTION\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_churn: no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    NewWindow(display, root, argv[1]);
    XSync(display, False);
    std::vector<Window> windows;
    for (;;) {
        for (int i = 0; i < kWindows; ++i) {
            const Window window = NewWindow(display, root, "churn");
            for (int j = 0; j < kChildren; ++j) NewWindow(display, window, "churn child");
            windows.push_back(window);
        }
        XSync(display, False);
        for (const Window window : windows) XDestroyWindow(display, window);
        windows.clear();
        XSync(display, False);
    }
}
