#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace guide::loopback {

// What the server hands out.
struct ServedFiles {
    std::function<std::optional<std::string_view>(std::string_view)> pageFile;  // page::PageFile
    std::filesystem::path playerFolder;  // ruffle files, public: /ruffle/<plain name> (no secret needed)
    std::filesystem::path movie;         // the guide's main.swf
};

// How much a client may take. The defaults suit a browser on the same machine; the tests
// shorten the times.
struct ServerLimits {
    std::size_t connections = 32;            // open at once; the longest idle gives way
    std::size_t requestBytes = 8 * 1024;     // a request's line and headers together
    std::size_t messageBytes = 64 * 1024;    // one message of the page
    std::chrono::milliseconds requestTime{10'000};  // to send a request's line and headers
    std::chrono::milliseconds answerTime{60'000};   // to take an answer
    std::chrono::milliseconds socketIdleTime{60'000};  // a page's socket that answers no ping
};

// The browser mode's web server: on 127.0.0.1 only, single-threaded, driven by Poll().
class PageServer {
public:
    struct Handlers {
        std::function<void(const std::string& utf8Json)> onMessage;  // a page message
        std::function<void()> onPageConnected;     // a page's socket opened (first or a reload)
        std::function<void()> onPageDisconnected;  // the page's socket closed
    };
    // Listens on 127.0.0.1, a port the system picks; a secret of 128+ bits from the system's
    // random source. Throws guide::Exception when it cannot listen.
    PageServer(ServedFiles files, Handlers handlers, ServerLimits limits = {});
    ~PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;

    std::string PageAddress() const;  // "http://127.0.0.1:PORT/SECRET/player.html"
    std::uint16_t Port() const;
    // Runs what is ready, never blocks; then hands the page's messages that have arrived to
    // onMessage, one by one, outside Asio's own dispatch, so a handler may call Poll again
    // (a message box's nested loop does): nested calls poll too.
    void Poll();
    // To the connected page; queued until the socket is open; dropped when none ever opens.
    void Send(const std::string& utf8Json);

    class Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace guide::loopback
