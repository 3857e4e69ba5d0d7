#pragma once

#include <deque>
#include <memory>
#include <string>

#include "platform/loopback/beast.h"
#include "platform/loopback/server_state.h"

namespace guide::loopback {

// The page's WebSocket: its text messages become events for Poll, and the program's texts go
// out one after another, in order.
class PageSocket : public std::enable_shared_from_this<PageSocket> {
public:
    PageSocket(tcp::socket socket, ServerState& state, ConnectionCount count);
    // Completes the handshake the request asked for.
    void Start(http::request<http::empty_body> request);
    void Send(std::string text);
    // A newer page took over: this one is closed, and its end is no news.
    void Replace();

private:
    void Read();
    void WriteNext();

    websocket::stream<beast::tcp_stream> socket_;
    ServerState& state_;
    ConnectionCount count_;
    beast::flat_buffer buffer_;
    std::deque<std::string> outbox_;
    bool open_ = false;
    bool closing_ = false;
};

}  // namespace guide::loopback
