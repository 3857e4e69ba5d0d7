#pragma once

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loopback/beast.h"
#include "platform/loopback/page_server.h"

namespace guide::loopback::testing {

// The page's files the tests serve, in place of the real page.
extern const std::string kTestPage;
extern const std::string kTestScript;

// A server on the fixture files, with what its handlers were told, and the test's clients on
// an I/O context of their own: one thread drives both, as the program's window timer would.
class Bench {
public:
    explicit Bench(ServerLimits limits = {});

    PageServer& Server() { return server_; }
    const PageServer& Server() const { return server_; }
    asio::io_context& Clients() { return clients_; }
    const std::string& Secret() const { return secret_; }
    std::string Host() const;
    std::string Origin() const;

    // Polls the server and runs the clients until done() holds: false after 20 seconds.
    bool Drive(const std::function<bool()>& done);

    // What the handlers were told, in order: "connected", "disconnected", "message TEXT".
    std::vector<std::string> events;
    // Called after a message is recorded (the nested-poll test).
    std::function<void(const std::string&)> onMessage;

private:
    asio::io_context clients_;
    PageServer server_;
    std::string secret_;
};

// One answer as the client read it.
struct Reply {
    unsigned status = 0;
    std::map<std::string, std::string, std::less<>> headers;  // names in lower case
    std::string body;

    std::optional<std::string> Header(std::string_view name) const;
};

// A connection of the test's own, speaking raw bytes.
class HttpClient {
public:
    explicit HttpClient(Bench& bench);
    void Send(std::string_view bytes);
    // The next answer, or nothing when the connection ends without one.
    std::optional<Reply> Receive(bool head = false);
    // Waits for the server to end the connection: what it sent until then (nothing, where
    // it ended it without an answer).
    std::string AwaitEnd();
    // The same without waiting: reads on while the test goes on, until the server ends it.
    void WatchForEnd();
    bool Ended() const { return ended_; }
    const std::string& Received() const { return received_; }

private:
    void ReadOn();

    Bench& bench_;
    tcp::socket socket_;
    beast::flat_buffer buffer_;
    bool watching_ = false;
    bool ended_ = false;
    std::string received_;
    std::array<char, 4096> chunk_;
};

// "GET target HTTP/1.1" with the server's Host and the extra header lines.
std::string Request(const Bench& bench, std::string_view target, std::string_view extra = {},
                    std::string_view method = "GET");
// One request on a new connection, and its answer.
std::optional<Reply> Ask(Bench& bench, std::string_view request, bool head = false);

// A page's WebSocket client.
class PageClient {
public:
    explicit PageClient(Bench& bench);
    // The handshake's answer: 101 when the socket opened.
    unsigned Open(std::optional<std::string> origin, std::string target = {});
    unsigned Open() { return Open(bench_.Origin()); }
    void Write(const std::string& text) { Write(std::vector<std::string>{text}); }
    // One after the other, without waiting between them.
    void Write(std::vector<std::string> texts);
    // The next text from the program, or nothing when the socket has closed.
    std::optional<std::string> Read();
    void Close();

private:
    Bench& bench_;
    websocket::stream<tcp::socket> socket_;
    beast::flat_buffer buffer_;
};

}  // namespace guide::loopback::testing
