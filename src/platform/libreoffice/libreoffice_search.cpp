#include "platform/libreoffice/libreoffice_search.h"

#include "platform/libreoffice/helper_process.h"
#include "platform/libreoffice/search_answer.h"
#include "platform/text.h"

namespace guide {

LibreOfficeSearch::LibreOfficeSearch(MessageBoxes& messages, const FileSystem& files)
    : messages_(messages), files_(files), helper_(ExecutableFolder() + GUIDE_WRITER_SEARCH_HELPER) {}

void LibreOfficeSearch::SearchInWordDocument(const std::u16string& documentPath,
                                             const std::u16string& text) {
    // Checked here, before any office is started for it.
    if (!files_.FileExists(documentPath)) {
        messages_.ShowPlain(MissingDocumentMessage(documentPath));
        return;
    }
    // The interpreter that python3-uno is built for, whatever a user's PATH puts first.
    const auto answer = RunAndReadOutput(
        {GUIDE_UNO_PYTHON, helper_, Utf16ToUtf8(documentPath), Utf16ToUtf8(text)});
    const auto message = answer ? SearchAnswerMessage(*answer) : SearchAnswerMessage("not-installed");
    if (message) messages_.ShowPlain(*message);
}

}  // namespace guide
