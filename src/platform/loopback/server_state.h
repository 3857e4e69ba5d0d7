#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/loopback/page_server.h"
#include "platform/loopback/request_route.h"
#include "platform/loopback/served_set.h"

namespace guide::loopback {

class HttpSession;
class PageSocket;

// What the page did, in the order it happened: Poll hands these to the handlers.
struct PageConnected {};
struct PageDisconnected {};
using PageEvent = std::variant<PageConnected, PageDisconnected, std::string>;

class ServerState;

// One open connection in the server's count, given back once.
class ConnectionCount {
public:
    explicit ConnectionCount(ServerState* state = nullptr) : state_(state) {}
    ConnectionCount(ConnectionCount&& other) noexcept : state_(other.state_) { other.state_ = nullptr; }
    ConnectionCount& operator=(ConnectionCount&&) = delete;
    ~ConnectionCount() { Release(); }
    void Release();

private:
    ServerState* state_;
};

// What the connections share with the server: its rules and limits, the count of open
// connections, the page's socket and the events that Poll hands out. It outlives every
// connection (the server's I/O context, which owns them, goes first).
class ServerState {
public:
    ServerState(ServedFiles files, ServerLimits limits, ServerAddress address)
        : served(std::move(files)), limits(limits), address(std::move(address)) {}

    const ServedSet served;
    const ServerLimits limits;
    const ServerAddress address;
    std::deque<PageEvent> events;

    // A new connection's place: when all are taken, the connection that has waited longest
    // for its next request gives way (so idle or slow clients cannot lock the page out); when
    // none waits, the newcomer is refused (nothing).
    std::optional<ConnectionCount> Admit();
    // A connection waiting for a request, in the order they began to wait.
    std::uint64_t BeginWaiting(std::weak_ptr<HttpSession> session);
    void EndWaiting(std::uint64_t ticket);

    // The newest page replaces the one before: a reload's page, or the same address opened
    // again, is the one the user looks at.
    void PageOpened(const std::shared_ptr<PageSocket>& socket);
    void PageClosed(const PageSocket* socket);
    void SendToPage(std::string text);

private:
    friend class ConnectionCount;

    std::size_t open_ = 0;
    std::uint64_t nextTicket_ = 0;
    std::map<std::uint64_t, std::weak_ptr<HttpSession>> waiting_;
    std::weak_ptr<PageSocket> page_;
    std::vector<std::string> unsent_;
};

}  // namespace guide::loopback
