#include <gtest/gtest.h>

#include "platform/text.h"

namespace guide {
namespace {

TEST(Text, Utf8RoundTripKeepsEveryPlane) {
    const std::u16string text = u"ASCII, Кириллица, \u20AC, \U0001F600";
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
    EXPECT_EQ(Utf16ToUtf8(u"Ё"), "\xD0\x81");
}

TEST(Text, MalformedInputBecomesReplacementCharacter) {
    EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");       // overlong "/"
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD");       // cut short
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(Text, DecimalTextKeepsTheSign) {
    EXPECT_EQ(DecimalText(-42), u"-42");
    EXPECT_EQ(DecimalText(0), u"0");
}

}  // namespace
}  // namespace guide
