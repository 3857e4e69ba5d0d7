#include <gtest/gtest.h>

#include "platform/gtk/gtk_message_boxes.h"

namespace guide::gtk {
namespace {

struct LineBreakCase {
    const char16_t* text;
    const char16_t* shown;
};

// The Windows boxes show each of these as one line break; two breaks stay two.
TEST(MessageBoxText, LineBreaksAreShownAsOnWindows) {
    const LineBreakCase cases[] = {
        {u"a\r\nb", u"a\nb"},
        {u"a\n\rb", u"a\nb"},     // the missing-player message's order
        {u"a\rb", u"a\nb"},
        {u"a\nb", u"a\nb"},
        {u"a\r\n\r\nb", u"a\n\nb"},
        {u"a\n\nb", u"a\n\nb"},   // two line feeds are two breaks, not one pair
        {u"a\r\rb", u"a\n\nb"},
        {u"\r\n", u"\n"},
        {u"no break", u"no break"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithNativeLineBreaks(c.text), c.shown) << "case " << (&c - cases);
    }
}

}  // namespace
}  // namespace guide::gtk
