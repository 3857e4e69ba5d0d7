/*
 * Drives a page server and the test's own HTTP and WebSocket clients from a single thread. A
 * client operation that needs the server to act is started asynchronously, with a handler that
 * sets a flag, and Complete then has Bench::Drive poll the server and the clients in turn until
 * the flag is set. A blocking read would hang here, since nothing else would run the server
 * meanwhile. Handlers write to locals of the waiting function, so that function must not return
 * before its handler has run. The server's own callbacks are recorded in events.
 */
#include "bench.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <thread>

#include "test_data.h"

namespace guide::loopback::testing {

const std::string kTestPage = "<!doctype html><title>test page</title>";
const std::string kTestScript = "window.testPage = true;";

namespace {

// The views point into strings of static storage, so they stay valid after the return. Any other
// name gives nothing.
std::optional<std::string_view> TestPageFile(std::string_view name) {
    if (name == "player.html") return kTestPage;
    if (name == "player.js") return kTestScript;
    return std::nullopt;
}

ServedFiles FixtureFiles() {
    const auto folder = guide::testing::TestData() / "loopback";
    return {TestPageFile, folder / "player", folder / "main.swf"};
}

// Runs a client's operation to its end; one the server leaves hanging past the bench's time
// fails the test and is cut off, so that no test hangs.
void Complete(Bench& bench, const bool& done, const std::function<void()>& cutOff) {
    if (bench.Drive([&] { return done; })) return;
    ADD_FAILURE() << "the client's operation did not end in time";
    cutOff();
    // Closing the socket only queues the handler with an error. This second drive runs it while
    // the caller's locals, which it refers to, still exist.
    bench.Drive([&] { return done; });
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

}  // namespace

Bench::Bench(ServerLimits limits)
    : server_(FixtureFiles(),
              {[this](const std::string& text) {
                   // Recorded before the callback runs, so a callback that polls again already
                   // finds its own message in events.
                   events.push_back("message " + text);
                   if (onMessage) onMessage(text);
               },
               [this] { events.push_back("connected"); },
               [this] { events.push_back("disconnected"); }},
              limits) {
    const std::string address = server_.PageAddress();
    const auto start = address.find('/', std::string_view("http://").size()) + 1;
    secret_ = address.substr(start, address.find('/', start) - start);
}

std::string Bench::Host() const { return "127.0.0.1:" + std::to_string(server_.Port()); }
std::string Bench::Origin() const { return "http://" + Host(); }

bool Bench::Drive(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        server_.Poll();
        // An io_context that has run out of work is stopped, and poll() would then do nothing.
        // Restarting it each round lets operations started since then run.
        clients_.restart();
        clients_.poll();
        // A breath between rounds, so that the drive does not take a core from the others.
        if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::optional<std::string> Reply::Header(std::string_view name) const {
    const auto found = headers.find(Lower(name));
    if (found == headers.end()) return std::nullopt;
    return found->second;
}

HttpClient::HttpClient(Bench& bench) : bench_(bench), socket_(bench.Clients()) {
    socket_.connect({asio::ip::address_v4::loopback(), bench.Server().Port()});
}

void HttpClient::Send(std::string_view bytes) {
    beast::error_code error;  // a server that has already closed may refuse the rest
    asio::write(socket_, asio::buffer(bytes.data(), bytes.size()), error);
}

std::optional<Reply> HttpClient::Receive(bool head) {
    http::response_parser<http::string_body> parser;
    // An answer to HEAD may announce a body length without sending the body. Unless told to skip
    // it, the parser would wait for those bytes.
    parser.skip(head);
    parser.body_limit(16 * 1024 * 1024);
    bool done = false;
    beast::error_code error;
    http::async_read(socket_, buffer_, parser, [&](beast::error_code e, std::size_t) {
        error = e;
        done = true;
    });
    Complete(bench_, done, [&] { socket_.close(); });
    if (error) return std::nullopt;
    Reply reply;
    reply.status = parser.get().result_int();
    for (const auto& field : parser.get()) {
        // Lower-case keys match the lookup in Reply::Header. Where a name is repeated, the last
        // value stays.
        reply.headers[Lower({field.name_string().data(), field.name_string().size()})] =
            std::string(field.value());
    }
    reply.body = parser.get().body();
    return reply;
}

void HttpClient::WatchForEnd() {
    if (watching_) return;
    watching_ = true;
    // An earlier Receive may have read past its answer into buffer_, so those bytes come first.
    received_ = beast::buffers_to_string(buffer_.data());
    ReadOn();
}

void HttpClient::ReadOn() {
    socket_.async_read_some(asio::buffer(chunk_), [this](beast::error_code e, std::size_t n) {
        // Appended before the error is looked at, so bytes delivered along with it are kept.
        received_.append(chunk_.data(), n);
        if (e) {
            ended_ = true;
        } else {
            ReadOn();
        }
    });
}

std::string HttpClient::AwaitEnd() {
    WatchForEnd();
    Complete(bench_, ended_, [&] { socket_.close(); });
    return received_;
}

std::string Request(const Bench& bench, std::string_view target, std::string_view extra,
                    std::string_view method) {
    // Each line in extra must bring its own "\r\n", as in "Range: bytes=0-3\r\n". The last "\r\n"
    // is the empty line that ends the headers.
    return std::string(method) + " " + std::string(target) + " HTTP/1.1\r\nHost: " +
           bench.Host() + "\r\n" + std::string(extra) + "\r\n";
}

std::optional<Reply> Ask(Bench& bench, std::string_view request, bool head) {
    HttpClient client(bench);
    client.Send(request);
    return client.Receive(head);
}

PageClient::PageClient(Bench& bench) : bench_(bench), socket_(bench.Clients()) {
    socket_.next_layer().connect({asio::ip::address_v4::loopback(), bench.Server().Port()});
}

unsigned PageClient::Open(std::optional<std::string> origin, std::string target) {
    if (target.empty()) target = "/" + bench_.Secret() + "/socket";
    // Without an origin the handshake carries no Origin header, which differs from sending an
    // empty one.
    socket_.set_option(websocket::stream_base::decorator([origin](websocket::request_type& r) {
        if (origin) r.set(http::field::origin, *origin);
    }));
    websocket::response_type response;
    bool done = false;
    // The error is dropped because a refused handshake is an error too, and its status is read
    // from response.
    socket_.async_handshake(response, bench_.Host(), target, [&](beast::error_code) {
        done = true;
    });
    Complete(bench_, done, [&] { socket_.next_layer().close(); });
    return response.result_int();
}

void PageClient::Write(std::vector<std::string> texts) {
    std::size_t written = 0;
    bool done = false;
    std::function<void()> writeNext = [&] {
        socket_.text(true);
        socket_.async_write(asio::buffer(texts[written]), [&](beast::error_code e, std::size_t) {
            // A WebSocket stream allows one write at a time, so the next starts in the handler of
            // the last. With three texts, written goes 1, 2, 3 and the third ends the chain, as
            // does any error.
            if (!e && ++written < texts.size()) return writeNext();
            done = true;
        });
    };
    writeNext();
    Complete(bench_, done, [&] { socket_.next_layer().close(); });
}

std::optional<std::string> PageClient::Read() {
    bool done = false;
    beast::error_code error;
    // async_read appends to the buffer, so the previous message would otherwise lead this one.
    buffer_.clear();
    socket_.async_read(buffer_, [&](beast::error_code e, std::size_t) {
        error = e;
        done = true;
    });
    Complete(bench_, done, [&] { socket_.next_layer().close(); });
    if (error) return std::nullopt;
    return beast::buffers_to_string(buffer_.data());
}

void PageClient::Close() {
    bool done = false;
    // Closing waits for the peer's close frame, so the server has to be polled meanwhile.
    socket_.async_close(websocket::close_code::normal, [&](beast::error_code) { done = true; });
    Complete(bench_, done, [&] { socket_.next_layer().close(); });
}

}  // namespace guide::loopback::testing
