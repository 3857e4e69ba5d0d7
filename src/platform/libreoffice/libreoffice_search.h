#pragma once

#include <string>

#include "links/link_actions.h"
#include "platform/file_system.h"
#include "platform/message_boxes.h"

namespace guide {

// The document search in LibreOffice Writer, through the helper script installed beside
// the program. The path is a native absolute path.
class LibreOfficeSearch final : public DocumentSearch {
public:
    LibreOfficeSearch(MessageBoxes& messages, const FileSystem& files);

    void SearchInWordDocument(const std::u16string& documentPath,
                              const std::u16string& text) override;

private:
    MessageBoxes& messages_;
    const FileSystem& files_;
    std::string helper_;
};

}  // namespace guide
