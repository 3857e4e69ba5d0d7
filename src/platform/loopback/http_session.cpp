#include "platform/loopback/http_session.h"

#include <string_view>

#include "platform/loopback/http_answer.h"
#include "platform/loopback/page_socket.h"

namespace guide::loopback {
namespace {

std::string_view Std(beast::string_view text) { return {text.data(), text.size()}; }

// A header that the request carries exactly once (two Hosts or Origins are no answer).
std::optional<std::string_view> Single(const http::fields& fields, http::field name) {
    if (fields.count(name) != 1) return std::nullopt;
    return Std(fields.find(name)->value());
}

// Errors in which the client broke HTTP or our limits, as against leaving or going silent.
bool IsRefusal(const beast::error_code& error) {
    static const auto& category = http::make_error_code(http::error::bad_target).category();
    return error.category() == category && error != http::error::end_of_stream &&
           error != http::error::partial_message;
}

}  // namespace

HttpSession::HttpSession(tcp::socket socket, ServerState& state, ConnectionCount count)
    : stream_(std::move(socket)), state_(state), count_(std::move(count)),
      buffer_(state.limits.requestBytes) {}

void HttpSession::Start() { ReadRequest(); }

void HttpSession::GiveWay() {
    count_.Release();
    beast::error_code ignored;
    stream_.socket().close(ignored);
}

void HttpSession::ReadRequest() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(state_.limits.requestBytes));
    parser_->body_limit(0);
    // One deadline for the whole request, however slowly its bytes come.
    stream_.expires_after(state_.limits.requestTime);
    waiting_ = state_.BeginWaiting(weak_from_this());
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                         self->OnRequest(error);
                     });
}

void HttpSession::OnRequest(beast::error_code error) {
    if (waiting_) state_.EndWaiting(*waiting_);
    waiting_.reset();
    if (error) {
        if (IsRefusal(error)) return Reply(NotFoundAnswer(11));
        return Close();
    }
    const auto& request = parser_->get();
    const RequestFacts facts{Std(request.method_string()), Std(request.target()),
                             Single(request, http::field::host),
                             Single(request, http::field::origin),
                             websocket::is_upgrade(request)};
    const Route route = DecideRoute(facts, state_.address);
    if (route.kind == RouteKind::Socket) {
        stream_.expires_never();
        std::make_shared<PageSocket>(stream_.release_socket(), state_, std::move(count_))
            ->Start(parser_->release());
        return;
    }
    auto body = state_.served.Find(route);
    if (!body) return Reply(NotFoundAnswer(request.version()));
    Reply(FileAnswer(route, std::move(*body), request.version(), request.keep_alive()));
}

void HttpSession::Reply(http::response<http::string_body> answer) {
    answer_ = std::move(answer);
    stream_.expires_after(state_.limits.answerTime);
    http::async_write(stream_, answer_,
                      [self = shared_from_this(), keepAlive = answer_.keep_alive()](
                          beast::error_code error, std::size_t) {
                          self->OnAnswered(error, keepAlive);
                      });
}

void HttpSession::OnAnswered(beast::error_code error, bool keepAlive) {
    if (!error && keepAlive) return ReadRequest();
    if (error) return Close();
    // Ended by us: what the client still sends is read and dropped until it closes, so that
    // closing with its bytes unread does not reset the connection before it reads the answer.
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(state_.limits.requestTime);
    Drain();
}

void HttpSession::Drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(buffer_.max_size()),
                            [self = shared_from_this()](beast::error_code error, std::size_t) {
                                if (error) return self->Close();
                                self->Drain();
                            });
}

void HttpSession::Close() {
    beast::error_code ignored;
    stream_.socket().close(ignored);
}

}  // namespace guide::loopback
