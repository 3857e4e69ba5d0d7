/*
 * Counts open connections against the limit and passes texts to the newest page, keeping them
 * while there is none. Sessions and sockets are held weakly, so this state never prolongs their
 * lives.
 */
#include "platform/loopback/server_state.h"

#include "platform/loopback/http_session.h"
#include "platform/loopback/page_socket.h"

namespace guide::loopback {

void ConnectionCount::Release() {
    if (state_) --state_->open_;
    // A cleared pointer makes a second release, such as the destructor's after an explicit one, do
    // nothing.
    state_ = nullptr;
}

std::optional<ConnectionCount> ServerState::Admit() {
    while (open_ >= limits.connections && !waiting_.empty()) {
        const auto oldest = waiting_.begin();
        const auto session = oldest->second.lock();
        // Erased before the session is told, so each pass shortens the queue and the loop ends
        // even if no place comes free.
        waiting_.erase(oldest);
        if (session) session->GiveWay();
    }
    if (open_ >= limits.connections) return std::nullopt;
    ++open_;
    return ConnectionCount(this);
}

std::uint64_t ServerState::BeginWaiting(std::weak_ptr<HttpSession> session) {
    waiting_.emplace(nextTicket_, std::move(session));
    // Tickets only rise, so the map's first entry is the longest waiting.
    return nextTicket_++;
}

void ServerState::EndWaiting(std::uint64_t ticket) { waiting_.erase(ticket); }

void ServerState::PageOpened(const std::shared_ptr<PageSocket>& socket) {
    const auto previous = page_.lock();
    // The new page is recorded first, so that a PageClosed for the old one no longer matches.
    page_ = socket;
    if (previous) previous->Replace();
    events.emplace_back(PageConnected{});
    for (auto& text : unsent_) socket->Send(std::move(text));
    unsent_.clear();
}

void ServerState::PageClosed(const PageSocket* socket) {
    if (page_.lock().get() != socket) return;  // one replaced by a newer page: no news
    page_.reset();
    events.emplace_back(PageDisconnected{});
}

void ServerState::SendToPage(std::string text) {
    if (const auto page = page_.lock()) {
        page->Send(std::move(text));
    } else {
        unsent_.push_back(std::move(text));
    }
}

}  // namespace guide::loopback
