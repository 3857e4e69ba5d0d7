// The page's socket: who may open it, its messages both ways, a reload, a nested Poll.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bench.h"

namespace guide::loopback::testing {
namespace {

using Events = std::vector<std::string>;

// Plays the page's end of the socket against a running server and compares what each side gets:
// the client reads texts, while bench.events gathers "connected", "message ..." and
// "disconnected". The client may have its answer before the program has its event, so the tests
// let Drive run until the expected number of events is there and only then compare them. One page
// is current at a time, and what is sent while there is none waits for the next.
TEST(PageSocket, OpensForOurPagesOriginOnly) {
    Bench bench;
    // No Origin at all, then near misses: the https scheme and the trailing slash differ from the
    // right value only slightly, so the whole text has to match.
    const std::optional<std::string> refused[] = {
        std::nullopt, "http://evil.example", "http://localhost:" + std::to_string(bench.Server().Port()),
        "https://" + bench.Host(), "null", bench.Origin() + "/"};
    for (const auto& origin : refused) {
        PageClient stranger(bench);
        EXPECT_EQ(stranger.Open(origin), 404u) << origin.value_or("(none)");
    }
    // The right Origin doesn't make up for a path without the secret.
    PageClient withoutSecret(bench);
    EXPECT_EQ(withoutSecret.Open(bench.Origin(), "/socket"), 404u);
    EXPECT_TRUE(bench.events.empty());

    PageClient page(bench);
    EXPECT_EQ(page.Open(), 101u);
    ASSERT_TRUE(bench.Drive([&] { return !bench.events.empty(); }));
    EXPECT_EQ(bench.events, Events{"connected"});
}

TEST(PageSocket, CarriesMessagesBothWaysInOrder) {
    Bench bench;
    bench.Server().Send(R"({"call":"setMenu","value":false})");  // before any page: kept
    PageClient page(bench);
    ASSERT_EQ(page.Open(), 101u);
    EXPECT_EQ(page.Read(), R"({"call":"setMenu","value":false})");
    page.Write(R"({"type":"metadata","frames":3})");
    page.Write(R"({"type":"fscommand","command":"quit","args":""})");
    ASSERT_TRUE(bench.Drive([&] { return bench.events.size() == 3; }));
    // The outer parentheses keep the commas within the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(bench.events, (Events{"connected", R"(message {"type":"metadata","frames":3})",
                                    R"(message {"type":"fscommand","command":"quit","args":""})"}));
    bench.Server().Send("one");
    bench.Server().Send("two");
    EXPECT_EQ(page.Read(), "one");
    EXPECT_EQ(page.Read(), "two");
    page.Close();
    ASSERT_TRUE(bench.Drive([&] { return bench.events.size() == 4; }));
    EXPECT_EQ(bench.events.back(), "disconnected");
}

TEST(PageSocket, AReloadsPageReplacesTheOldOne) {
    Bench bench;
    PageClient old(bench);
    ASSERT_EQ(old.Open(), 101u);
    PageClient reloaded(bench);
    ASSERT_EQ(reloaded.Open(), 101u);
    ASSERT_TRUE(bench.Drive([&] { return bench.events.size() == 2; }));
    // The old page's socket is closed by the server; its end is no news to the program.
    EXPECT_EQ(old.Read(), std::nullopt);
    bench.Server().Send("to the page in view");
    EXPECT_EQ(reloaded.Read(), "to the page in view");
    // Two "connected" with no "disconnected" between them: the program must not take the old
    // page's end for the loss of the new one.
    EXPECT_EQ(bench.events, (Events{"connected", "connected"}));
    reloaded.Close();
    ASSERT_TRUE(bench.Drive([&] { return bench.events.size() == 3; }));
    EXPECT_EQ(bench.events.back(), "disconnected");
}

TEST(PageSocket, APageBackAfterTheOldClosedGetsWhatWasSentMeanwhile) {
    Bench bench;
    {
        PageClient first(bench);
        ASSERT_EQ(first.Open(), 101u);
        first.Close();
    }
    // Waits for "disconnected" before sending, since a message sent earlier could still go to the
    // page that is closing.
    ASSERT_TRUE(bench.Drive([&] { return bench.events.size() == 2; }));
    bench.Server().Send("meanwhile");
    PageClient back(bench);
    ASSERT_EQ(back.Open(), 101u);
    EXPECT_EQ(back.Read(), "meanwhile");
    ASSERT_TRUE(bench.Drive([&] { return bench.events.size() == 3; }));
    EXPECT_EQ(bench.events, (Events{"connected", "disconnected", "connected"}));
}

TEST(PageSocket, AnOversizeMessageClosesTheSocketAndAPageMayComeBack) {
    ServerLimits limits;
    limits.messageBytes = 1024;
    Bench bench(limits);
    PageClient page(bench);
    ASSERT_EQ(page.Open(), 101u);
    // One byte over the limit of 1024. The message of exactly 1024 bytes further down is accepted,
    // which pins the limit from both sides.
    page.Write(std::string(1025, 'x'));
    EXPECT_EQ(page.Read(), std::nullopt);
    ASSERT_TRUE(bench.Drive([&] { return bench.events.size() == 2; }));
    EXPECT_EQ(bench.events, (Events{"connected", "disconnected"}));

    PageClient back(bench);
    ASSERT_EQ(back.Open(), 101u);
    back.Write(std::string(1024, 'y'));
    ASSERT_TRUE(bench.Drive([&] { return bench.events.size() == 4; }));
    EXPECT_EQ(bench.events.back(), "message " + std::string(1024, 'y'));
}

TEST(PageSocket, AHandlerMayPollAgainAndIsHandedTheNextMessageThere) {
    // A message box opened for a message runs a nested loop, which polls the server.
    Bench bench;
    PageClient page(bench);
    ASSERT_EQ(page.Open(), 101u);
    int depth = 0;
    Events seenInside;
    // "first" arrives at depth 0 and drives the server again from inside its own handler. "second"
    // then arrives at depth 1, is noted and returns, which ends the inner Drive.
    bench.onMessage = [&](const std::string& text) {
        if (depth > 0) {
            seenInside.push_back(text);
            return;
        }
        ++depth;
        bench.Drive([&] { return !seenInside.empty(); });
        --depth;
    };
    // Both go in one call, so that "second" is on its way while "first" is still being handled.
    page.Write(std::vector<std::string>{"first", "second"});
    ASSERT_TRUE(bench.Drive([&] { return bench.events.size() == 3; }));
    EXPECT_EQ(seenInside, Events{"second"});
    // "message first" stands first although its handler finishes last: an event is noted before
    // its handler runs.
    EXPECT_EQ(bench.events, (Events{"connected", "message first", "message second"}));
}

}  // namespace
}  // namespace guide::loopback::testing
