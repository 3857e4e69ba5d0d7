#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/automation.h"
#include "platform/message_boxes.h"

namespace guide {

inline constexpr char16_t kWordApplicationClass[] = u"{000209FF-0000-0000-C000-000000000046}";
inline constexpr char16_t kWordApplicationInterface[] = u"{00020970-0000-0000-C000-000000000046}";
inline constexpr char16_t kWordRangeInterface[] = u"{0002095E-0000-0000-C000-000000000046}";

// The main window's handle on the document a search opened: made before the document is
// opened, connected to it once it is the active document, and kept until the window goes.
struct DocumentConnection {
    std::unique_ptr<AutomationObject> document;
};
using DocumentConnections = std::vector<std::unique_ptr<DocumentConnection>>;

// Opens the document read-only in the word processor, selects the first occurrence of the
// text and brings the word processor to the front with the document shown. A failure is
// shown in the plain message box; nothing is thrown to the caller.
void SearchInWordDocument(Automation& automation, MessageBoxes& messages,
                          DocumentConnections& documents, const std::u16string& documentPath,
                          const std::u16string& text);

}  // namespace guide
