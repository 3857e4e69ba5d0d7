// Finds the windows on the X display whose caption matches a pattern, as `xdotool search
// --onlyvisible --name` does, but survives windows that go away while it walks the tree.
//
//   window_search [--wait SECONDS] [--captions] PATTERN
//
// PATTERN is a POSIX extended regular expression, matched against each viewable window's
// _NET_WM_NAME (WM_NAME where it has none). Prints the ids of the windows found, one a line,
// or with --captions their captions. Ends with status 0 when it found one, 1 when it found
// none (with --wait: none within SECONDS, looked for again every tenth of a second), 2 for a
// bad command line or no display.
//
// xdotool and xwininfo end at the first X error: a window that is destroyed between the
// listing of its parent's children and the questions about it kills them with BadWindow,
// and other programs' windows come and go all the time. Here an error on a window only
// means that the window is no longer there.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <regex.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Set by the error handler: the last request's window was gone.
bool requestFailed = false;

int NoteError(Display*, XErrorEvent* error) {
    // The only errors a walk of other programs' windows meets are windows that went away;
    // anything else is a fault of this tool, said and fatal.
    if (error->error_code != BadWindow && error->error_code != BadDrawable) {
        std::fprintf(stderr, "window_search: X error %d on request %d\n", error->error_code,
                     error->request_code);
        std::exit(2);
    }
    requestFailed = true;
    return 0;
}

// The reply of one request, or nothing where its window has gone. Each request is awaited
// (the functions used wait for their reply), so the error, if any, is its own.
template <typename Request>
bool Succeeded(Request request) {
    requestFailed = false;
    const bool replied = request();
    return replied && !requestFailed;
}

std::optional<std::string> TextProperty(Display* display, Window window, Atom property,
                                        Atom type) {
    Atom actual;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool read = Succeeded([&] {
        return XGetWindowProperty(display, window, property, 0, 65536, False, type, &actual,
                                  &format, &count, &after, &data) == Success;
    });
    std::optional<std::string> text;
    if (read && data && actual == type && format == 8) {
        text.emplace(reinterpret_cast<char*>(data), count);
    }
    if (data) XFree(data);
    return text;
}

std::optional<std::string> Caption(Display* display, Window window) {
    static const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    if (auto caption = TextProperty(display, window, name, utf8)) return caption;
    return TextProperty(display, window, XA_WM_NAME, XA_STRING);
}

struct Found {
    Window window;
    std::string caption;
};

// Every viewable window under WINDOW (at any depth) whose caption matches.
void Walk(Display* display, Window window, const regex_t& pattern, std::vector<Found>& found) {
    XWindowAttributes attributes;
    if (!Succeeded([&] { return XGetWindowAttributes(display, window, &attributes) != 0; })) {
        return;
    }
    if (attributes.map_state == IsViewable) {
        const auto caption = Caption(display, window);
        if (caption && regexec(&pattern, caption->c_str(), 0, nullptr, 0) == 0) {
            found.push_back({window, *caption});
        }
    }
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!Succeeded([&] {
            return XQueryTree(display, window, &root, &parent, &children, &count) != 0;
        })) {
        return;
    }
    for (unsigned int i = 0; i < count; ++i) Walk(display, children[i], pattern, found);
    if (children) XFree(children);
}

int Usage() {
    std::fprintf(stderr, "usage: window_search [--wait SECONDS] [--captions] PATTERN\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    double waitSeconds = 0;
    bool captions = false;
    int next = 1;
    for (; next < argc - 1; ++next) {
        if (std::strcmp(argv[next], "--wait") == 0 && next + 1 < argc - 1) {
            char* end = nullptr;
            waitSeconds = std::strtod(argv[++next], &end);
            if (*end || waitSeconds < 0) return Usage();
        } else if (std::strcmp(argv[next], "--captions") == 0) {
            captions = true;
        } else {
            return Usage();
        }
    }
    if (next != argc - 1) return Usage();
    regex_t pattern;
    if (regcomp(&pattern, argv[next], REG_EXTENDED | REG_NOSUB) != 0) {
        std::fprintf(stderr, "window_search: not a regular expression: %s\n", argv[next]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_search: no display\n");
        return 2;
    }
    XSetErrorHandler(NoteError);

    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration<double>(waitSeconds);
    std::vector<Found> found;
    for (;;) {
        Walk(display, DefaultRootWindow(display), pattern, found);
        if (!found.empty() || std::chrono::steady_clock::now() >= deadline) break;
        usleep(100000);
    }
    for (const Found& window : found) {
        if (captions) {
            std::printf("%s\n", window.caption.c_str());
        } else {
            std::printf("%lu\n", window.window);
        }
    }
    XCloseDisplay(display);
    regfree(&pattern);
    return found.empty() ? 1 : 0;
}
