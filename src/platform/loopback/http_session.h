#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/loopback/beast.h"
#include "platform/loopback/server_state.h"

namespace guide::loopback {

// One HTTP connection: reads requests within the limits, answers each by the route rule,
// hands a page's socket request over to a PageSocket. A refused request gets 404 with an
// empty body and the connection ends.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(tcp::socket socket, ServerState& state, ConnectionCount count);
    void Start();
    // Ends the connection at once, its place already given to a newcomer.
    void GiveWay();

private:
    void ReadRequest();
    void OnRequest(beast::error_code error);
    void Reply(http::response<http::string_body> answer);
    void OnAnswered(beast::error_code error, bool keepAlive);
    void Drain();
    void Close();

    beast::tcp_stream stream_;
    ServerState& state_;
    ConnectionCount count_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::empty_body>> parser_;
    http::response<http::string_body> answer_;
    std::optional<std::uint64_t> waiting_;
};

}  // namespace guide::loopback
