#include "platform/loopback/page_server.h"

#include <array>
#include <cstddef>

#include "platform/exception.h"
#include "platform/loopback/beast.h"
#include "platform/loopback/http_session.h"
#include "platform/loopback/server_state.h"
#include "platform/loopback/system_random.h"
#include "platform/text.h"

namespace guide::loopback {
namespace {

// 128 bits from the system, as lowercase hexadecimal: plain in an address.
std::string NewSecret() {
    std::array<std::byte, 16> bytes;
    FillWithSystemRandom(bytes);
    constexpr char kDigits[] = "0123456789abcdef";
    std::string secret;
    for (const std::byte b : bytes) {
        secret += kDigits[std::to_integer<unsigned>(b) >> 4];
        secret += kDigits[std::to_integer<unsigned>(b) & 15];
    }
    return secret;
}

[[noreturn]] void CannotListen(const beast::error_code& error) {
    throw Exception(u"Не удалось открыть адрес 127.0.0.1 для страницы ролика (" +
                    Utf8ToUtf16(error.category().name()) + u" " +
                    DecimalText(error.value()) + u")");
}

// The loopback address, a port the system picks, and on Windows no other program's socket
// sharing it (SO_EXCLUSIVEADDRUSE), so that none can take the page's requests.
tcp::acceptor Listen(asio::io_context& io) {
    tcp::acceptor acceptor(io);
    beast::error_code error;
    acceptor.open(tcp::v4(), error);
    if (error) CannotListen(error);
#ifdef _WIN32
    const BOOL exclusive = TRUE;
    if (setsockopt(acceptor.native_handle(), SOL_SOCKET, SO_EXCLUSIVEADDRUSE,
                   reinterpret_cast<const char*>(&exclusive), sizeof exclusive) != 0) {
        CannotListen(beast::error_code(WSAGetLastError(), asio::error::get_system_category()));
    }
#endif
    acceptor.bind(tcp::endpoint(asio::ip::address_v4::loopback(), 0), error);
    if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
    if (error) CannotListen(error);
    return acceptor;
}

}  // namespace

class PageServer::Impl {
public:
    Impl(ServedFiles files, Handlers handlers, ServerLimits limits)
        : handlers_(std::move(handlers)), acceptor_(Listen(io_)) {
        state_ = std::make_unique<ServerState>(
            std::move(files), limits,
            ServerAddress{acceptor_.local_endpoint().port(), NewSecret()});
        Accept();
    }

    const ServerAddress& Address() const { return state_->address; }
    ServerState& State() { return *state_; }

    void Poll() {
        io_.restart();
        io_.poll();
        while (!state_->events.empty()) {
            PageEvent event = std::move(state_->events.front());
            state_->events.pop_front();
            Deliver(event);
        }
    }

private:
    void Accept() {
        acceptor_.async_accept([this](beast::error_code error, tcp::socket socket) {
            if (error == asio::error::operation_aborted) return;  // closed
            if (error) return AcceptLater();
            if (auto count = state_->Admit()) {
                std::make_shared<HttpSession>(std::move(socket), *state_, std::move(*count))
                    ->Start();
            }  // else the socket closes here: no place for it
            Accept();
        });
    }
    // A failure to accept (out of descriptors, say) may last: the next attempt waits a
    // little, so that Poll never spins on it.
    void AcceptLater() {
        retry_.expires_after(std::chrono::milliseconds(100));
        retry_.async_wait([this](beast::error_code error) {
            if (!error) Accept();
        });
    }
    void Deliver(PageEvent& event) {
        if (auto* text = std::get_if<std::string>(&event)) {
            if (handlers_.onMessage) handlers_.onMessage(*text);
        } else if (std::holds_alternative<PageConnected>(event)) {
            if (handlers_.onPageConnected) handlers_.onPageConnected();
        } else if (handlers_.onPageDisconnected) {
            handlers_.onPageDisconnected();
        }
    }

    Handlers handlers_;
    // The connections go with the I/O context, which owns their handlers: the state they
    // refer to is made before it and outlives it.
    std::unique_ptr<ServerState> state_;
    asio::io_context io_{1};
    tcp::acceptor acceptor_;
    asio::steady_timer retry_{io_};
};

PageServer::PageServer(ServedFiles files, Handlers handlers, ServerLimits limits)
    : impl_(std::make_unique<Impl>(std::move(files), std::move(handlers), limits)) {}

PageServer::~PageServer() = default;

std::string PageServer::PageAddress() const {
    return "http://" + HostOf(impl_->Address()) + "/" + impl_->Address().secret + "/player.html";
}

std::uint16_t PageServer::Port() const { return impl_->Address().port; }

void PageServer::Poll() { impl_->Poll(); }

void PageServer::Send(const std::string& utf8Json) { impl_->State().SendToPage(utf8Json); }

}  // namespace guide::loopback
