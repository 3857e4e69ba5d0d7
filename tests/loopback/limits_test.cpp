// Slow and many clients: each is cut off or gives way without stalling the others.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench.h"

namespace guide::loopback::testing {
namespace {

using namespace std::chrono_literals;

ServerLimits ShortRequestTime() {
    ServerLimits limits;
    limits.requestTime = 500ms;
    return limits;
}

bool ServesThePage(Bench& bench) {
    const auto page = Ask(bench, Request(bench, "/" + bench.Secret() + "/player.html"));
    return page && page->status == 200 && page->body == kTestPage;
}

TEST(SlowClient, ThatStopsMidRequestIsCutOffWhileOthersAreServed) {
    Bench bench(ShortRequestTime());
    HttpClient slow(bench);
    slow.Send("GET /" + bench.Secret() + "/player.html HTTP/1.1\r\nHo");
    EXPECT_TRUE(ServesThePage(bench));
    // Ended by its time limit, with no answer: a refusal would have said 404.
    EXPECT_EQ(slow.AwaitEnd(), "");
    EXPECT_TRUE(ServesThePage(bench));
}

TEST(SlowClient, ThatSaysNothingIsCutOff) {
    Bench bench(ShortRequestTime());
    HttpClient silent(bench);
    EXPECT_EQ(silent.AwaitEnd(), "");
    EXPECT_TRUE(ServesThePage(bench));
}

TEST(SlowClient, ThatTricklesItsHeadersIsCutOffAtTheRequestsDeadline) {
    // A byte now and then would keep a timer of each read from firing: the deadline is the
    // whole request's.
    Bench bench(ShortRequestTime());
    HttpClient trickler(bench);
    trickler.Send("GET /" + bench.Secret() + "/player.html HTTP/1.1\r\nHost: " + bench.Host() +
                  "\r\nX-Slow: ");
    trickler.WatchForEnd();
    std::size_t trickled = 0;
    auto next = std::chrono::steady_clock::now();
    ASSERT_TRUE(bench.Drive([&] {
        if (trickler.Ended()) return true;
        if (std::chrono::steady_clock::now() >= next) {
            trickler.Send("a");
            ++trickled;
            next += 10ms;
        }
        return false;
    }));
    // No answer: cut off by the time, not refused for the size.
    EXPECT_EQ(trickler.Received(), "");
    EXPECT_LT(trickled, ServerLimits{}.requestBytes);
    EXPECT_TRUE(ServesThePage(bench));
}

TEST(ManyConnections, TheLongestIdleGiveWayToNewcomers) {
    ServerLimits limits;
    limits.connections = 8;
    limits.requestTime = 60s;  // so that only giving way ends a connection here
    Bench bench(limits);
    std::vector<std::unique_ptr<HttpClient>> idle;
    for (std::size_t i = 0; i < limits.connections; ++i) {
        idle.push_back(std::make_unique<HttpClient>(bench));
        idle.back()->WatchForEnd();
    }
    // Each newcomer is served and stays: the oldest idle connection gives way to it.
    std::vector<std::unique_ptr<HttpClient>> served;
    for (std::size_t i = 0; i < limits.connections; ++i) {
        served.push_back(std::make_unique<HttpClient>(bench));
        served.back()->Send(Request(bench, "/" + bench.Secret() + "/player.html"));
        const auto reply = served.back()->Receive();
        ASSERT_TRUE(reply) << i;
        EXPECT_EQ(reply->body, kTestPage) << i;
    }
    ASSERT_TRUE(bench.Drive([&] {
        return std::all_of(idle.begin(), idle.end(), [](const auto& c) { return c->Ended(); });
    }));
    for (const auto& client : idle) EXPECT_EQ(client->Received(), "");
    // The served ones, idle in their turn, give way as well.
    EXPECT_TRUE(ServesThePage(bench));
    EXPECT_EQ(served.front()->AwaitEnd(), "");
}

TEST(ManyConnections, ThePagesSocketStaysThroughAFlood) {
    ServerLimits limits;
    limits.connections = 4;
    Bench bench(limits);
    PageClient page(bench);
    ASSERT_EQ(page.Open(), 101u);
    std::vector<std::unique_ptr<HttpClient>> flood;
    for (int i = 0; i < 20; ++i) flood.push_back(std::make_unique<HttpClient>(bench));
    EXPECT_TRUE(ServesThePage(bench));
    bench.Server().Send("still here");
    EXPECT_EQ(page.Read(), "still here");
    EXPECT_EQ(bench.events, std::vector<std::string>{"connected"});
}

}  // namespace
}  // namespace guide::loopback::testing
