/*
 * Locates the document, runs the helper on it, and shows a message box only when the outcome calls
 * for one.
 */
#include "platform/libreoffice/libreoffice_search.h"

#include <system_error>

#include "platform/libreoffice/helper_process.h"
#include "platform/libreoffice/search_answer.h"
#include "platform/text.h"

namespace guide {

// The error_code overload keeps a failed lookup from throwing; a folder or an unreachable path
// gives nothing, just as a missing file does.
std::optional<std::filesystem::path> ExistingFile(const std::u16string& documentPath) {
    std::filesystem::path path(Utf16ToUtf8(documentPath));
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    return path;
}

LibreOfficeSearch::LibreOfficeSearch(MessageBoxes& messages, DocumentLocator locate,
                                     WaitReadable wait)
    : messages_(messages),
      locate_(std::move(locate)),
      wait_(std::move(wait)),
      helper_(ExecutableFolder() + GUIDE_WRITER_SEARCH_HELPER) {}

void LibreOfficeSearch::SearchInWordDocument(const std::u16string& documentPath,
                                             const std::u16string& text) {
    // Checked here, before any office is started for it.
    const auto document = locate_(documentPath);
    if (!document) {
        messages_.ShowPlain(MissingDocumentMessage(documentPath));
        return;
    }
    // The interpreter that python3-uno is built for, whatever a user's PATH puts first.
    const auto answer = RunAndReadOutput(
        {GUIDE_UNO_PYTHON, helper_, document->string(), Utf16ToUtf8(text)}, wait_);
    // No value means the helper could not be started, which is reported as not installed. A helper
    // that started but wrote nothing gives an empty string, which SearchAnswerMessage turns into
    // the lost connection text.
    const auto message = answer ? SearchAnswerMessage(*answer) : SearchAnswerMessage("not-installed");
    if (message) messages_.ShowPlain(*message);
}

}  // namespace guide
