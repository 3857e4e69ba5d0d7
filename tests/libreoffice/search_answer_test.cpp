#include <gtest/gtest.h>

#include "platform/libreoffice/search_answer.h"
#include "platform/text.h"

namespace guide {
namespace {

struct AnswerCase {
    const char* answer;
    const char* shown;  // nullptr: no box
};

class SearchAnswer : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(SearchAnswer, GivesTheBoxText) {
    const auto message = SearchAnswerMessage(GetParam().answer);
    if (GetParam().shown == nullptr) {
        EXPECT_FALSE(message) << Utf16ToUtf8(*message);
    } else {
        ASSERT_TRUE(message);
        EXPECT_EQ(Utf16ToUtf8(*message), GetParam().shown);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SearchAnswer, ::testing::Values(
    AnswerCase{"found", nullptr},
    AnswerCase{"not-found", nullptr},
    // The office showed its own dialog, or the user cancelled the load.
    AnswerCase{"not-loaded", nullptr},
    AnswerCase{"not-installed", "LibreOffice не найден"},
    AnswerCase{"bridge-lost", "Связь с LibreOffice потеряна"},
    // The office's message, trimmed as the Windows search trims Word's.
    AnswerCase{"uno-error\nUnsupported URL <file:///x.odt>: \"type detection failed\".\r\n",
               "Unsupported URL <file:///x.odt>: \"type detection failed\""},
    AnswerCase{"uno-error\nЗапись невозможна...\t", "Запись невозможна"},
    // Nothing left of the message, or a helper that died before or while answering.
    AnswerCase{"uno-error\n. \n", "Связь с LibreOffice потеряна"},
    AnswerCase{"", "Связь с LibreOffice потеряна"},
    AnswerCase{"uno-err", "Связь с LibreOffice потеряна"}));

}  // namespace
}  // namespace guide
