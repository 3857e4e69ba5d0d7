#pragma once

#include "links/link_actions.h"
#include "platform/message_boxes.h"

namespace guide::gtk {

// Until this edition drives a word processor, a link with a search text says so.
class PlaceholderDocumentSearch final : public DocumentSearch {
public:
    explicit PlaceholderDocumentSearch(MessageBoxes& messages) : messages_(messages) {}

    void SearchInWordDocument(const std::u16string& documentPath,
                              const std::u16string& text) override;

private:
    MessageBoxes& messages_;
};

}  // namespace guide::gtk
