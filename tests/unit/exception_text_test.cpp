/*
 * Checks how a failure becomes message box text: which message is taken, when a full stop is
 * added, and when there is no text at all. Failures go in as exception pointers, made straight
 * from a value or built up by nested throws.
 */
#include <gtest/gtest.h>

#include "links/link_table.h"
#include "platform/exception.h"
#include "platform/text.h"
#include "platform/xml.h"

namespace guide {
namespace {

template <typename E>
std::optional<std::u16string> BoxTextOf(const E& failure) {
    return ExceptionBoxText(std::make_exception_ptr(failure));
}

TEST(ExceptionBoxText, AppendsFullStopOnlyAfterCharactersAboveFullStop) {
    // ")" sorts below ".": the conversion error is shown as it stands.
    EXPECT_EQ(BoxTextOf(EVariantTypeCastError()),
              u"Could not convert variant of type (Null) into type (OleStr)");
    // A parse error whose faulty line ends in ">" gets one.
    EXPECT_EQ(BoxTextOf(EDOMParseError(u"Tag mismatch", 3, u"<a></b>")),
              u"Tag mismatch\r\nLine: 3\r\n<a></b>.");
    EXPECT_EQ(BoxTextOf(Exception(u"Внимание!")), u"Внимание!");
    // "?" is U+003F, above the full stop's U+002E, so a stop follows it; "!" is U+0021 and gets
    // none.
    EXPECT_EQ(BoxTextOf(Exception(u"Что это?")), u"Что это?.");
    EXPECT_EQ(BoxTextOf(Exception(u"Уже с точкой.")), u"Уже с точкой.");
    EXPECT_EQ(BoxTextOf(Exception(u"")), u"");
}

TEST(ExceptionBoxText, AbortIsNeverShown) {
    // No value at all, unlike the empty message above, which still yields a text.
    EXPECT_EQ(BoxTextOf(EAbort()), std::nullopt);
}

// Each outer failure wraps the one before it: "ошибка 1" is the innermost.
std::exception_ptr NestedFailure(int depth) {
    // The depth must be at least 1, since the recursion ends only there.
    std::exception_ptr failure;
    try {
        if (depth == 1) throw Exception(u"ошибка 1");
        try {
            std::rethrow_exception(NestedFailure(depth - 1));
        } catch (...) {
            // Has to stay inside the catch block: throw_with_nested attaches the exception being
            // handled at that moment.
            std::throw_with_nested(Exception(u"ошибка " + DecimalText(depth)));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    return failure;
}

TEST(ExceptionBoxText, NestedFailureShowsInnermostMessage) {
    for (int depth = 1; depth <= 4; ++depth) {
        EXPECT_EQ(ExceptionBoxText(NestedFailure(depth)), u"ошибка 1.") << depth << " deep";
        EXPECT_EQ(ExceptionMessage(NestedFailure(depth)), u"ошибка 1") << depth << " deep";
    }
}

TEST(ExceptionBoxText, StandardExceptionShowsItsUtf8Text) {
    EXPECT_EQ(BoxTextOf(std::runtime_error("нет памяти")), u"нет памяти.");
}

}  // namespace
}  // namespace guide
