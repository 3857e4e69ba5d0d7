#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>

#include "platform/text.h"

namespace guide {
namespace {

TEST(Text, Utf8RoundTripKeepsEveryPlane) {
    const std::u16string text = u"ASCII, Кириллица, \u20AC, \U0001F600";
    EXPECT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
    EXPECT_EQ(Utf16ToUtf8(u"Ё"), "\xD0\x81");
    EXPECT_EQ(Utf8ToUtf16("\xF4\x8F\xBF\xBF"), u"\U0010FFFF");  // the last code point
}

// Each way, the last code point of a width and the first of the next.
TEST(Text, WidthBoundariesEncodeBothWays) {
    const std::pair<std::u16string, std::string> cases[] = {
        {u"\u007F", "\x7F"},
        {u"\u0080", "\xC2\x80"},
        {u"\u07FF", "\xDF\xBF"},
        {u"\u0800", "\xE0\xA0\x80"},
        {u"\uD7FF", "\xED\x9F\xBF"},  // just below the surrogates
        {u"\uE000", "\xEE\x80\x80"},  // just above them
        {u"\uFFFF", "\xEF\xBF\xBF"},
        {u"\U00010000", "\xF0\x90\x80\x80"},
        {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& [utf16, utf8] : cases) {
        EXPECT_EQ(Utf16ToUtf8(utf16), utf8) << utf8.size() << " bytes";
        EXPECT_EQ(Utf8ToUtf16(utf8), utf16) << utf8.size() << " bytes";
    }
}

std::u16string Units(std::initializer_list<char16_t> units) { return std::u16string(units); }

TEST(Text, MalformedInputBecomesReplacementCharacter) {
    const std::pair<std::string, std::u16string> fromUtf8[] = {
        {"a\xFF" "b", u"a\uFFFDb"},
        {"\xC0\xAF", u"\uFFFD"},                    // overlong "/"
        {"\xE0\x9F\xBF", u"\uFFFD"},                // overlong U+07FF
        {"\xF0\x8F\xBF\xBF", u"\uFFFD"},            // overlong U+FFFF
        {"\xE2\x82", u"\uFFFD"},                    // cut short
        {"\xE2\x82" "a", u"\uFFFD" "a"},             // cut short, and the next character kept
        {"\xF4\x90\x80\x80", u"\uFFFD"},            // U+110000, past the last one
        {"\xED\xA0\x80", u"\uFFFD"},                // an encoded high surrogate
        {"\xED\xBF\xBF", u"\uFFFD"},                // an encoded low surrogate
        {"\xED\xA0\xBD\xED\xB8\x80", u"\uFFFD\uFFFD"},  // an encoded pair stays two faults
    };
    for (const auto& [utf8, utf16] : fromUtf8)
        EXPECT_EQ(Utf8ToUtf16(utf8), utf16) << utf8.size() << " bytes";
    // F8 to FF lead no sequence, not even before three continuation bytes: each of the four
    // bytes is a fault of its own, and the next character is kept.
    for (int lead = 0xF8; lead <= 0xFF; ++lead)
        EXPECT_EQ(Utf8ToUtf16(std::string{char(lead), '\x90', '\x80', '\x80', 'a'}),
                  u"\uFFFD\uFFFD\uFFFD\uFFFDa")
            << "lead " << std::hex << lead;

    const std::pair<std::u16string, std::string> fromUtf16[] = {
        {Units({0xD800}), "\xEF\xBF\xBD"},                // a lone high surrogate
        {Units({0xDC00}), "\xEF\xBF\xBD"},                // a lone low surrogate
        {Units({0xD83D, u'a'}), "\xEF\xBF\xBD" "a"},        // a high one before no low one
        {Units({0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD"},  // a pair the wrong way round
        {Units({0xDE00, 0xDE00}), "\xEF\xBF\xBD\xEF\xBF\xBD"},  // two low ones
        {Units({0xD83D, 0xD83D, 0xDE00}), "\xEF\xBF\xBD\xF0\x9F\x98\x80"},  // the second one pairs
        {Units({0xDBFF, 0xDFFF}), "\xF4\x8F\xBF\xBF"},   // the last pair
    };
    for (std::size_t i = 0; i < std::size(fromUtf16); ++i)
        EXPECT_EQ(Utf16ToUtf8(fromUtf16[i].first), fromUtf16[i].second) << "case " << i;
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
