/*
 * Answers a document search with a plain message naming the document; nothing is opened and the
 * search text goes unused.
 */
#include "platform/gtk/placeholder_search.h"

namespace guide::gtk {

void PlaceholderDocumentSearch::SearchInWordDocument(const std::u16string& documentPath,
                                                     const std::u16string& /*text*/) {
    messages_.ShowPlain(u"Текстовый процессор не найден: поиск в документе " + documentPath +
                        u" невозможен");
}

}  // namespace guide::gtk
