// What the server hands out, and how it labels it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "bench.h"
#include "test_data.h"

namespace guide::loopback::testing {
namespace {

// Checks the replies to requests the server grants: every row of the table is fetched by GET and
// by HEAD and compared in type, length or bytes. Expected bodies come from the fixture files or
// the bench's own texts. Targets hold "{s}" until WithSecret fills it in, because each Bench has
// its own secret. Files under the secret must be marked no-store, the public ones under /ruffle/
// no-cache. Single tests then cover the address, the secret, reuse of a connection and the address
// listened on.
std::string FixtureBytes(const std::string& name) {
    std::ifstream in(guide::testing::TestData() / "loopback" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ServedCase {
    // Ends the test's name, so it must be unique in the table and fit for an identifier.
    const char* name;
    std::string target;  // "{s}" stands for the secret
    std::string contentType;
    std::string body;
    std::string cacheControl;
};

// Fills the first hole only, 3 being the length of "{s}": with the secret "ab", "/{s}/player.js"
// becomes "/ab/player.js". A public target has no hole and comes back as it is.
std::string WithSecret(std::string target, const std::string& secret) {
    const auto at = target.find("{s}");
    if (at != std::string::npos) target.replace(at, 3, secret);
    return target;
}

// Both tests below run for each of the nine rows, which makes eighteen tests.
class Served : public ::testing::TestWithParam<ServedCase> {};

TEST_P(Served, GoesOutWithItsTypeAndBytes) {
    Bench bench;
    const auto& served = GetParam();
    const auto reply = Ask(bench, Request(bench, WithSecret(served.target, bench.Secret())));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200u);
    EXPECT_EQ(reply->Header("Content-Type"), served.contentType);
    EXPECT_EQ(reply->body, served.body);
    EXPECT_EQ(reply->Header("Cache-Control"), served.cacheControl);
    EXPECT_EQ(reply->Header("X-Content-Type-Options"), "nosniff");
}

TEST_P(Served, HeadGivesTheHeadersWithoutTheBody) {
    Bench bench;
    const auto& served = GetParam();
    HttpClient client(bench);
    client.Send(Request(bench, WithSecret(served.target, bench.Secret()), {}, "HEAD"));
    // A HEAD answer names a length but has no body behind it. The argument tells the client so, as
    // it would otherwise wait for bytes that never come.
    const auto reply = client.Receive(true);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 200u);
    EXPECT_EQ(reply->Header("Content-Type"), served.contentType);
    // The length is the one GET would send, not 0.
    EXPECT_EQ(reply->Header("Content-Length"), std::to_string(served.body.size()));
    EXPECT_EQ(reply->body, "");
    // The connection stays for the next request, which shows that no body was sent after all.
    client.Send(Request(bench, "/" + bench.Secret() + "/player.html"));
    const auto next = client.Receive();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->body, kTestPage);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Served,
    ::testing::Values(
        ServedCase{"page", "/{s}/player.html", "text/html; charset=utf-8", kTestPage, "no-store"},
        ServedCase{"page_script", "/{s}/player.js", "text/javascript", kTestScript, "no-store"},
        ServedCase{"movie", "/{s}/movie/main.swf", "application/x-shockwave-flash",
                   FixtureBytes("main.swf"), "no-store"},
        ServedCase{"movie_with_query", "/{s}/movie/main.swf?run=2", "application/x-shockwave-flash",
                   FixtureBytes("main.swf"), "no-store"},
        ServedCase{"player_script", "/{s}/ruffle/ruffle.js", "text/javascript",
                   FixtureBytes("player/ruffle.js"), "no-store"},
        ServedCase{"player_wasm", "/{s}/ruffle/core.ruffle.wasm", "application/wasm",
                   FixtureBytes("player/core.ruffle.wasm"), "no-store"},
        ServedCase{"public_player_script", "/ruffle/ruffle.js", "text/javascript",
                   FixtureBytes("player/ruffle.js"), "no-cache"},
        ServedCase{"public_player_wasm", "/ruffle/core.ruffle.wasm", "application/wasm",
                   FixtureBytes("player/core.ruffle.wasm"), "no-cache"},
        ServedCase{"public_licence", "/ruffle/LICENSE_MIT", "application/octet-stream",
                   FixtureBytes("player/LICENSE_MIT"), "no-cache"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PageServer, AddressCarriesA128BitSecretOnTheLoopbackAndASystemPort) {
    Bench bench;
    // Group 1 is the port, group 2 the secret: 32 hex digits of 4 bits each make 128 bits.
    // Capitals don't match.
    const std::regex form(R"(http://127\.0\.0\.1:([0-9]+)/([0-9a-f]{32})/player\.html)");
    std::smatch parts;
    // Kept in a variable because the matches in parts point into this string.
    const std::string address = bench.Server().PageAddress();
    ASSERT_TRUE(std::regex_match(address, parts, form)) << address;
    EXPECT_EQ(parts[1].str(), std::to_string(bench.Server().Port()));
    // Port 0 only asks the system to choose one, so the address must carry the port that was
    // chosen.
    EXPECT_NE(bench.Server().Port(), 0);
    EXPECT_EQ(parts[2].str(), bench.Secret());
}

TEST(PageServer, EachServerHasItsOwnPortAndSecret) {
    // Both servers run at the same time, so they can't share a port.
    Bench first;
    Bench second;
    EXPECT_NE(first.Server().Port(), second.Server().Port());
    EXPECT_NE(first.Secret(), second.Secret());
    // Each knows only its own secret.
    const auto reply = Ask(first, Request(first, "/" + second.Secret() + "/player.html"));
    // The request carries the first server's own Host, so only the foreign secret can be the
    // reason for the 404.
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 404u);
}

TEST(PageServer, KeepsTheConnectionForTheNextRequests) {
    Bench bench;
    HttpClient client(bench);
    // One client sends all three requests, so a server that closed after a reply would fail at the
    // second name.
    for (const auto* name : {"player.html", "player.js", "player.html"}) {
        client.Send(Request(bench, "/" + bench.Secret() + "/" + name));
        const auto reply = client.Receive();
        ASSERT_TRUE(reply) << name;
        EXPECT_EQ(reply->status, 200u) << name;
    }
}

TEST(PageServer, ListensOn127001Only) {
    Bench bench;
    // Another loopback address of the machine reaches the port only when the server listens
    // on every address.
    tcp::socket probe(bench.Clients());
    beast::error_code error;
    // With the error code passed in, a failed connect is reported there instead of thrown. Only a
    // refusal passes: a timeout or another error fails the test.
    probe.connect({asio::ip::make_address_v4("127.0.0.2"), bench.Server().Port()}, error);
    EXPECT_EQ(error, asio::error::connection_refused);
}

}  // namespace
}  // namespace guide::loopback::testing
