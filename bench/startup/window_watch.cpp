// Starts a program and times, from just before its start, what a user sees of it on the X
// display: its first top-level window mapped, that window's caption first giving a frame
// count, and the window gone (the benchmark's movie sends "quit" at its first frame).
//
//   window_watch PROGRAM [ARGUMENT...]
//
// Prints one line: "map SECONDS frames SECONDS gone SECONDS exit STATUS" ("-" for what never
// happened). No window manager may run: top-level windows are then the root's children.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLimit = std::chrono::seconds(180);

std::string Caption(Display* display, Window window) {
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string caption;
    if (XGetWindowProperty(display, window, name, 0, 4096, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data) {
        caption.assign(reinterpret_cast<char*>(data), count);
    }
    if (data) XFree(data);
    return caption;
}

bool HasFrameCount(Display* display, Window window) {
    return Caption(display, window).find(" frames)") != std::string::npos;
}

void Print(const char* what, const std::optional<double>& seconds) {
    if (seconds) {
        std::printf("%s %.3f ", what, *seconds);
    } else {
        std::printf("%s - ", what);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_watch PROGRAM [ARGUMENT...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_watch: no display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[1], argv + 1);
        std::perror("window_watch: exec");
        _exit(127);
    }
    const auto since = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };

    Window window = 0;
    std::optional<double> mapped, frames, gone;
    const auto handleEvents = [&] {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !window && event.xmap.event == root &&
                !event.xmap.override_redirect) {
                window = event.xmap.window;
                mapped = since();
                XSelectInput(display, window, PropertyChangeMask | StructureNotifyMask);
                // A window shown with its frame count already in its caption.
                if (HasFrameCount(display, window)) frames = mapped;
            } else if (event.type == PropertyNotify && event.xproperty.window == window &&
                       !frames && HasFrameCount(display, window)) {
                frames = since();
            } else if ((event.type == UnmapNotify || event.type == DestroyNotify) && window &&
                       (event.xunmap.window == window) && !gone) {
                gone = since();
            }
        }
    };
    int status = 0;
    bool exited = false;
    while (!exited && Clock::now() - start < kLimit) {
        handleEvents();
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, 20);
        exited = waitpid(child, &status, WNOHANG) == child;
    }
    // What the server did as the program ended: its window goes with its connection.
    XSync(display, False);
    handleEvents();
    if (!exited) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    Print("map", mapped);
    Print("frames", frames);
    Print("gone", gone);
    std::printf("exit %d\n", exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
