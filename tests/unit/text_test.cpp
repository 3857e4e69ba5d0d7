#include <gtest/gtest.h>

#include "platform/text.h"

namespace guide {
namespace {

TEST(Text, Utf8RoundTripKeepsEveryPlane) {
    const std::u16string text = u"ASCII, Кириллица, \u20AC, \U0001F600";
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
    EXPECT_EQ(Utf16ToUtf8(u"Ё"), "\xD0\x81");
    EXPECT_EQ(Utf8ToUtf16("\xF4\x8F\xBF\xBF"), u"\U0010FFFF");  // the last code point
}

TEST(Text, MalformedInputBecomesReplacementCharacter) {
    EXPECT_EQ(Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");       // overlong "/"
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), u"\uFFFD");       // cut short
    EXPECT_EQ(Utf8ToUtf16("\xF4\x90\x80\x80"), u"\uFFFD");  // U+110000, past the last one
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(Text, DecimalTextKeepsTheSign) {
    EXPECT_EQ(DecimalText(-42), u"-42");
    EXPECT_EQ(DecimalText(0), u"0");
}

TEST(Text, TrailingStopsGoInnerOnesStay) {
    EXPECT_EQ(WithoutTrailingStops(u"Файл v1.2 не найден. \r\n.\t"), u"Файл v1.2 не найден");
    EXPECT_EQ(WithoutTrailingStops(std::u16string(u"x\0", 2)), u"x");
    EXPECT_EQ(WithoutTrailingStops(u"...\n"), u"");
    EXPECT_EQ(WithoutTrailingStops(u"done!"), u"done!");
}

}  // namespace
}  // namespace guide
