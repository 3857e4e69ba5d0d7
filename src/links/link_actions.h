#pragma once

#include <string>

#include "links/link_decision.h"
#include "platform/native_window.h"
#include "platform/services.h"

namespace guide {

// Opens a document in the word processor with the first occurrence of a text selected, and
// reports its own failures: nothing comes back to the caller.
class DocumentSearch {
public:
    virtual ~DocumentSearch() = default;
    virtual void SearchInWordDocument(const std::u16string& documentPath,
                                      const std::u16string& text) = 0;
};

// What a link action needs: the platform, the owner window of its shell calls and the
// document search.
struct LinkContext {
    PlatformServices& platform;
    NativeWindow owner;
    DocumentSearch& search;
};

// Does what a link command decided.
void CarryOut(const LinkContext& context, const LinkDecision& decision);

// The movie's "exec": looks the key up, decides and carries it out.
void ExecLink(const LinkContext& context, const std::u16string& argument);

// The movie's "open": shows the link's folder.
void OpenLinkFolder(const LinkContext& context, const std::u16string& argument);

}  // namespace guide
