// Requests the server must refuse: each gets 404 with nothing else and its connection ends,
// and the page is served right afterwards.
#include <gtest/gtest.h>

#include "bench.h"

namespace guide::loopback::testing {
namespace {

// Sends each request of the table to a server of its own and expects a bare 404, then the end of
// the connection. The table is written before any server exists, so its texts hold holes, which
// Filled replaces once the test has its Bench. The same test then fetches the page without that
// client, which shows that the refusal left the server working, and checks that the program heard
// nothing of it.
struct HostileCase {
    // Becomes the end of the test's name through the lambda below the table, so it must be unique
    // there and hold only letters, digits and underscores.
    const char* name;
    // The raw request; "{s}" stands for the secret, "{S}" for it in capitals, "{h}" for the
    // right Host's value, "{p}" for the port.
    std::string request;
};

std::string Filled(std::string text, const Bench& bench) {
    // Capitals change only the letters of the hex secret: "0a1f" becomes "0A1F". The cast to
    // unsigned char is needed because std::toupper is undefined for negative values.
    std::string secretCapitals = bench.Secret();
    for (char& c : secretCapitals) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::pair<std::string, std::string> holes[] = {
        {"{s}", bench.Secret()}, {"{S}", secretCapitals}, {"{h}", bench.Host()},
        {"{p}", std::to_string(bench.Server().Port())}};
    // The holes are filled one kind after another, so a later kind is also looked for in values
    // already put in. That is harmless while no value holds braces. A text without holes comes
    // back unchanged.
    for (const auto& [hole, value] : holes) {
        for (auto at = text.find(hole); at != std::string::npos; at = text.find(hole, at)) {
            text.replace(at, hole.size(), value);
            // The search goes on behind the value just put in, so the loop ends even if a value
            // held its own hole.
            at += value.size();
        }
    }
    return text;
}

// The target goes in as it stands, with no escaping, so that a case can send blanks, NULs or
// backslashes. Each line in headers must bring its own CRLF, since only the blank line that ends
// them is added here: Get("/", "") gives "GET / HTTP/1.1\r\n\r\n", a request with no Host. A body
// is appended by the caller.
std::string Get(const std::string& target, const std::string& headers = "Host: {h}\r\n") {
    return "GET " + target + " HTTP/1.1\r\n" + headers + "\r\n";
}

// Ends with CRLF, so it can follow other header lines and still leave the blank line to Get. The
// upgrade itself is complete, which leaves the Host, the Origin or the path as the reason for a
// refusal.
const std::string kUpgrade =
    "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";

class Hostile : public ::testing::TestWithParam<HostileCase> {};

// Runs once for each row of the table. The order matters: the refusal is read first, then the
// connection's end, and only then is the page asked for.
TEST_P(Hostile, GetsNotFoundAloneAndThePageIsServedAfter) {
    // Declared before the client, so it is destroyed after it.
    Bench bench;
    HttpClient client(bench);
    client.Send(Filled(GetParam().request, bench));
    const auto reply = client.Receive();
    // Stops the test here when nothing came, as the lines below dereference the reply.
    ASSERT_TRUE(reply) << "no answer at all";
    EXPECT_EQ(reply->status, 404u);
    EXPECT_EQ(reply->body, "");
    // Together with the empty body this keeps the refusal uniform: it gives no hint whether the
    // secret, the Host or the path was wrong.
    EXPECT_FALSE(reply->Header("Content-Type"));
    // Anything sent after the 404 would turn up here. In body_on_get, for example, the five bytes
    // "hello" must not be taken for a second request and answered too.
    EXPECT_EQ(client.AwaitEnd(), "") << "more after the refusal";

    const auto page = Ask(bench, Request(bench, "/" + bench.Secret() + "/player.html"));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200u);
    EXPECT_EQ(page->body, kTestPage);
    // The socket cases depend on this: a refused upgrade must not be reported as "connected".
    EXPECT_TRUE(bench.events.empty());
}

// Most rows spoil one thing in a request that would otherwise be served, so a row that fails
// points at the check concerned. Texts with a NUL inside need their length spelled out: in the
// "nul" row 21 characters, the NUL and ".txt" make 26. Without the length the string would end at
// the NUL and ask for ruffle.js, which is served. In "socket_two_origins" the first Origin is the
// right one, so a server that looked only at the first would let it in.
INSTANTIATE_TEST_SUITE_P(
    Requests, Hostile,
    ::testing::Values(
        // The secret.
        HostileCase{"page_without_secret", Get("/player.html")},
        HostileCase{"movie_without_secret", Get("/movie/main.swf")},
        HostileCase{"wrong_secret", Get("/0123456789abcdef0123456789abcdef/player.html")},
        HostileCase{"secret_in_capitals", Get("/{S}/player.html")},
        HostileCase{"secret_lengthened", Get("/{s}0/player.html")},
        HostileCase{"secret_as_query", Get("/player.html?{s}")},
        HostileCase{"secret_encoded_slash", Get("/{s}%2fplayer.html")},
        // Host: only 127.0.0.1:PORT (a rebound name, another port, a copy).
        HostileCase{"no_host", Get("/{s}/player.html", "")},
        HostileCase{"host_localhost", Get("/{s}/player.html", "Host: localhost:{p}\r\n")},
        HostileCase{"host_rebound_name", Get("/{s}/player.html", "Host: guide.example:{p}\r\n")},
        HostileCase{"host_without_port", Get("/{s}/player.html", "Host: 127.0.0.1\r\n")},
        HostileCase{"host_other_port", Get("/{s}/player.html", "Host: 127.0.0.1:1\r\n")},
        HostileCase{"two_hosts", Get("/{s}/player.html", "Host: {h}\r\nHost: evil.example\r\n")},
        HostileCase{"http10_without_host", "GET /{s}/player.html HTTP/1.0\r\n\r\n"},
        HostileCase{"public_file_rebound", Get("/ruffle/ruffle.js", "Host: guide.example:{p}\r\n")},
        // Methods: GET and HEAD only.
        HostileCase{"post", "POST /{s}/player.html HTTP/1.1\r\nHost: {h}\r\nContent-Length: 0\r\n\r\n"},
        HostileCase{"options", "OPTIONS /{s}/player.html HTTP/1.1\r\nHost: {h}\r\n\r\n"},
        HostileCase{"put", "PUT /{s}/movie/main.swf HTTP/1.1\r\nHost: {h}\r\nContent-Length: 0\r\n\r\n"},
        HostileCase{"lower_case_get", "get /{s}/player.html HTTP/1.1\r\nHost: {h}\r\n\r\n"},
        HostileCase{"body_on_get", Get("/{s}/player.html", "Host: {h}\r\nContent-Length: 5\r\n") + "hello"},
        HostileCase{"chunked_get", Get("/{s}/player.html", "Host: {h}\r\nTransfer-Encoding: chunked\r\n") + "5\r\nhello\r\n0\r\n\r\n"},
        HostileCase{"tls_hello", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03", 11) + "\r\n\r\n"},
        // Paths: nothing beyond the served set, however written.
        HostileCase{"dot_dot_to_page", Get("/{s}/ruffle/../player.html")},
        HostileCase{"dot_dot_past_public", Get("/ruffle/../{s}/player.html")},
        HostileCase{"dot_dot_out", Get("/{s}/ruffle/../../outside.txt")},
        HostileCase{"dot_dot_public_out", Get("/ruffle/../outside.txt")},
        HostileCase{"encoded_dot_dot", Get("/{s}/ruffle/%2e%2e/outside.txt")},
        HostileCase{"encoded_dot_dot_capitals", Get("/ruffle/%2E%2E/outside.txt")},
        HostileCase{"encoded_slash", Get("/{s}/ruffle/..%2foutside.txt")},
        HostileCase{"encoded_backslash", Get("/{s}/ruffle/..%5coutside.txt")},
        HostileCase{"backslash", Get("/ruffle/..\\outside.txt")},
        HostileCase{"encoded_served_name", Get("/{s}/ruffle/ruffle%2ejs")},
        HostileCase{"absolute_path", Get("/{s}/ruffle//etc/passwd")},
        HostileCase{"absolute_windows_path", Get("/{s}/ruffle/C:%5cWindows%5cwin.ini")},
        HostileCase{"drive_path", Get("/ruffle/C:/Windows/win.ini")},
        HostileCase{"absolute_form_target", Get("http://{h}/{s}/player.html")},
        HostileCase{"asterisk_target", Get("*")},
        HostileCase{"encoded_nul", Get("/{s}/ruffle/ruffle.js%00.txt")},
        HostileCase{"nul", Get(std::string("/{s}/ruffle/ruffle.js\0.txt", 26))},
        HostileCase{"trailing_dot", Get("/ruffle/ruffle.js.")},
        HostileCase{"trailing_blank_encoded", Get("/ruffle/ruffle.js%20")},
        HostileCase{"other_case", Get("/ruffle/RUFFLE.JS")},
        HostileCase{"device_name", Get("/ruffle/NUL")},
        HostileCase{"hidden_file", Get("/ruffle/.hidden")},
        HostileCase{"subfolder_file", Get("/{s}/ruffle/extra/inner.js")},
        HostileCase{"player_folder", Get("/{s}/ruffle/")},
        HostileCase{"secret_folder", Get("/{s}/")},
        HostileCase{"root", Get("/")},
        HostileCase{"movie_folder", Get("/{s}/movie/")},
        HostileCase{"movie_other_name", Get("/{s}/movie/other.swf")},
        HostileCase{"movie_as_folder", Get("/{s}/movie/main.swf/")},
        HostileCase{"movie_at_top", Get("/{s}/main.swf")},
        HostileCase{"no_such_page_file", Get("/{s}/outside.txt")},
        HostileCase{"page_without_folder", Get("/{s}/player.html/")},
        // The socket: our page's Origin, the secret, an upgrade.
        HostileCase{"socket_without_upgrade", Get("/{s}/socket")},
        HostileCase{"socket_without_origin", Get("/{s}/socket", "Host: {h}\r\n" + kUpgrade)},
        HostileCase{"socket_other_origin",
                    Get("/{s}/socket", "Host: {h}\r\nOrigin: http://evil.example\r\n" + kUpgrade)},
        HostileCase{"socket_localhost_origin",
                    Get("/{s}/socket", "Host: {h}\r\nOrigin: http://localhost:{p}\r\n" + kUpgrade)},
        HostileCase{"socket_null_origin", Get("/{s}/socket", "Host: {h}\r\nOrigin: null\r\n" + kUpgrade)},
        HostileCase{"socket_two_origins",
                    Get("/{s}/socket", "Host: {h}\r\nOrigin: http://{h}\r\nOrigin: http://evil.example\r\n" + kUpgrade)},
        HostileCase{"socket_without_secret", Get("/socket", "Host: {h}\r\nOrigin: http://{h}\r\n" + kUpgrade)},
        HostileCase{"socket_rebound_host",
                    Get("/{s}/socket", "Host: guide.example:{p}\r\nOrigin: http://guide.example:{p}\r\n" + kUpgrade)},
        HostileCase{"upgrade_of_page", Get("/{s}/player.html", "Host: {h}\r\nOrigin: http://{h}\r\n" + kUpgrade)},
        // Sizes: the request line and the headers.
        HostileCase{"oversize_line", Get("/{s}/" + std::string(9000, 'a'))},
        HostileCase{"oversize_header", Get("/{s}/player.html", "Host: {h}\r\nX-Big: " + std::string(9000, 'a') + "\r\n")},
        HostileCase{"many_headers", Get("/{s}/player.html", [] {
                        // The right Host comes first, so that its absence can't be the reason for
                        // the refusal.
                        std::string lines = "Host: {h}\r\n";
                        // Each line is only 8 bytes long, but 2000 of them make 16000 bytes: the
                        // headers are too big as a whole, not in any one line.
                        for (int i = 0; i < 2000; ++i) lines += "X-N: 1\r\n";
                        return lines;
                    }())}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace guide::loopback::testing
