/*
 * Carries a page's WebSocket from handshake to close, with one chain of reads feeding the event
 * queue and one chain of writes emptying the outbox. Each pending operation holds a shared pointer
 * to the object, which keeps it and its connection count alive until the last handler has gone.
 */
#include "platform/loopback/page_socket.h"

namespace guide::loopback {

PageSocket::PageSocket(tcp::socket socket, ServerState& state, ConnectionCount count)
    : socket_(std::move(socket)), state_(state), count_(std::move(count)) {}

void PageSocket::Start(http::request<http::empty_body> request) {
    // The handshake within the request's time; then pings keep a silent page's socket
    // known to be alive, and one that answers none is closed.
    websocket::stream_base::timeout timeouts;
    timeouts.handshake_timeout = state_.limits.requestTime;
    timeouts.idle_timeout = state_.limits.socketIdleTime;
    timeouts.keep_alive_pings = true;
    socket_.set_option(timeouts);
    socket_.read_message_max(state_.limits.messageBytes);
    socket_.async_accept(request, [self = shared_from_this()](beast::error_code error) {
        if (error) return;
        // Set before PageOpened, so that a Send made from within it starts writing at once.
        self->open_ = true;
        self->state_.PageOpened(self);
        self->Read();
    });
}

void PageSocket::Read() {
    socket_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
        if (error) return self->state_.PageClosed(self.get());
        // Binary messages are dropped without ending the connection.
        if (self->socket_.got_text()) {
            self->state_.events.emplace_back(beast::buffers_to_string(self->buffer_.data()));
        }
        self->buffer_.clear();
        self->Read();
    });
}

void PageSocket::Send(std::string text) {
    if (closing_) return;
    outbox_.push_back(std::move(text));
    // A size of one means no write is under way; with more queued, the running write's handler
    // carries on, as a stream allows one write at a time.
    if (outbox_.size() == 1 && open_) WriteNext();
}

void PageSocket::WriteNext() {
    socket_.text(true);
    // The buffer only refers to the front text, so that stays in the outbox until the write
    // completes; appending to a deque does not move it.
    socket_.async_write(asio::buffer(outbox_.front()),
                        [self = shared_from_this()](beast::error_code error, std::size_t) {
                            self->outbox_.pop_front();
                            if (!error && !self->outbox_.empty() && !self->closing_) {
                                self->WriteNext();
                            }
                        });
}

void PageSocket::Replace() {
    if (closing_) return;
    closing_ = true;
    socket_.async_close(websocket::close_code::going_away,
                        [self = shared_from_this()](beast::error_code) {});
}

}  // namespace guide::loopback
