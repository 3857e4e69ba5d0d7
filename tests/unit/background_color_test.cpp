/*
 * Checks which texts ParseBackgroundColor turns into a 24-bit colour and which it rejects with
 * EConvertError. Both tests run over tables and attach the text to each failure, so one bad entry
 * does not hide the others.
 */
#include <gtest/gtest.h>

#include "app/background_color.h"
#include "platform/exception.h"
#include "platform/text.h"

namespace guide {
namespace {

TEST(ParseBackgroundColor, AcceptedNotations) {
    const std::pair<std::u16string, std::int32_t> cases[] = {
        {u"#FF8000", 0xFF8000},  // red in the high byte, as the player takes it
        {u"#00ff00", 0x00FF00},
        {u"0x0000FF", 0x0000FF},
        {u"0XFFFFFF", 0xFFFFFF},
        {u"0xff", 0xFF},         // numeric notations may drop leading zeros
        {u"$123456", 0x123456},
        {u"0", 0},
        {u"16777215", 0xFFFFFF},
        {u"255", 255},
    };
    for (const auto& [text, colour] : cases) {
        EXPECT_EQ(ParseBackgroundColor(text), colour) << Utf16ToUtf8(text);
    }
}

TEST(ParseBackgroundColor, TextsThatDenoteNoColourNameTheTextInRussian) {
    // Covers the edges: 16777216 is 0x1000000, one above the largest colour; "#-12345" has the
    // right length but a sign among its digits; blanks around a number are not trimmed.
    const std::u16string cases[] = {
        u"",          u"red",      u"#FFF",      u"#FF80001",  u"#GG0000", u"0x",
        u"0x1000000", u"$",        u"16777216",  u"-1",        u" 255",    u"255 ",
        u"+255",      u"12a",      u"#-12345",   u"0x-1",      u"1e3",     u"99999999999999999999",
    };
    for (const auto& text : cases) {
        try {
            ParseBackgroundColor(text);
            ADD_FAILURE() << "accepted " << Utf16ToUtf8(text);
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), u"Цвет фона задан неверно: \"" + text + u"\"");
        }
    }
}

}  // namespace
}  // namespace guide
