// The system's random source behind the secret.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "platform/loopback/system_random.h"

namespace guide::loopback {
namespace {

TEST(SystemRandom, FillsEveryByteAndNeverRepeatsItself) {
    std::set<std::array<std::byte, 16>> seen;
    std::array<int, 256> counts{};
    for (int i = 0; i < 64; ++i) {
        std::array<std::byte, 16> bytes{};
        FillWithSystemRandom(bytes);
        EXPECT_TRUE(seen.insert(bytes).second) << "the same 128 bits twice";
        for (const auto b : bytes) ++counts[std::to_integer<unsigned>(b)];
    }
    // 1024 bytes: a source that left bytes zero or repeated a few values shows here (a fair
    // one gives no value more than a dozen times but with a chance of about 1 in 10^9).
    EXPECT_LE(*std::max_element(counts.begin(), counts.end()), 20);
}

TEST(SystemRandom, FillsALargeBufferWhole) {
    std::vector<std::byte> bytes(1 << 20);
    FillWithSystemRandom(bytes);
    const auto zeros = std::count(bytes.begin(), bytes.end(), std::byte{0});
    // About 4096 expected; far fewer or more means unfilled stretches.
    EXPECT_GT(zeros, 3500);
    EXPECT_LT(zeros, 4700);
}

}  // namespace
}  // namespace guide::loopback
