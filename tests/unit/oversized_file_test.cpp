// The size rule every parser applies to a table before reading it.

#include <gtest/gtest.h>

#include "platform/text.h"
#include "platform/xml.h"

namespace guide {
namespace {

TEST(OversizedFileError, RefusesOnlyWhatIsOverTheLimitAndNamesItsSize) {
    constexpr std::int64_t limit = 16 * 1024 * 1024;
    EXPECT_FALSE(OversizedFileError(0, limit));
    EXPECT_FALSE(OversizedFileError(limit, limit));
    const auto refusal = OversizedFileError(limit + 1, limit);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(Utf16ToUtf8(refusal->Reason()), "Файл слишком велик: 16777217 байт");
    EXPECT_EQ(refusal->Line(), 0);
    // Sizes past 32 bits are named exactly.
    EXPECT_EQ(Utf16ToUtf8(OversizedFileError(5'000'000'000, limit)->Reason()),
              "Файл слишком велик: 5000000000 байт");
}

}  // namespace
}  // namespace guide
