#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "links/link_actions.h"
#include "platform/libreoffice/helper_process.h"
#include "platform/message_boxes.h"

namespace guide {

// Where the document a path names is on this machine, when it is an existing file.
using DocumentLocator =
    std::function<std::optional<std::filesystem::path>(const std::u16string& documentPath)>;

// The locator for paths that are native absolute paths already.
std::optional<std::filesystem::path> ExistingFile(const std::u16string& documentPath);

// The document search in LibreOffice Writer, through the helper script installed beside
// the program; `wait` waits for the helper's answer (a program's window keeps being drawn
// and its movie keeps playing meanwhile).
class LibreOfficeSearch final : public DocumentSearch {
public:
    explicit LibreOfficeSearch(MessageBoxes& messages, DocumentLocator locate = ExistingFile,
                               WaitReadable wait = BlockingWait);

    void SearchInWordDocument(const std::u16string& documentPath,
                              const std::u16string& text) override;

private:
    MessageBoxes& messages_;
    DocumentLocator locate_;
    WaitReadable wait_;
    std::string helper_;
};

}  // namespace guide
