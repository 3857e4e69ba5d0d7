#include "docsearch/word_search.h"

#include <cstdint>

#include "docsearch/word_application.h"
#include "platform/exception.h"

namespace guide {
namespace {

constexpr std::int32_t wdWindowStateMinimize = 2;

// What a search holds only while it runs. Declared before the application connection, so
// that it is released after that connection has gone.
struct InterimReferences {
    std::unique_ptr<AutomationObject> documents;
    AutomationResult opened;
    std::unique_ptr<AutomationObject> range;
    std::unique_ptr<AutomationObject> find;
    std::unique_ptr<AutomationObject> parent;
    std::unique_ptr<AutomationObject> parentRange;
};

DocumentConnection& HandToMainWindow(DocumentConnections& documents) {
    return *documents.emplace_back(std::make_unique<DocumentConnection>());
}

// Read-only, added to the recent files; Revert false, so that a document the user already
// has open keeps its unsaved changes. Everything else is left to the word processor.
std::vector<AutomationValue> OpenArguments(const AutomationValue& path) {
    const Omitted omitted;
    return {path,    false,   true,    true,    omitted, omitted, false,   omitted,
            omitted, omitted, omitted, omitted, omitted, omitted, omitted, omitted};
}

// FindText, then fourteen parameters left to the word processor's own settings.
std::vector<AutomationValue> ExecuteArguments(const AutomationValue& find) {
    std::vector<AutomationValue> arguments(15, Omitted{});
    arguments.front() = find;
    return arguments;
}

// Minimising and restoring the window brings it in front of the others.
void BringToFront(WordApplication& word, AutomationObject& document) {
    AutomationObject& application = word.Application();
    const AutomationValue state = TakeValue(application.Get(u"WindowState"));
    application.Put(u"WindowState", wdWindowStateMinimize);
    application.Put(u"WindowState", state);
    word.Show();
    application.Call(u"Activate");
    document.Call(u"Activate");
}

void ShowFailure(MessageBoxes& messages, std::exception_ptr failure) {
    if (const auto message = ExceptionMessage(failure)) messages.ShowPlain(*message);
}

}  // namespace

void SearchInWordDocument(Automation& automation, MessageBoxes& messages,
                          DocumentConnections& documents, const std::u16string& documentPath,
                          const std::u16string& text) {
    const AutomationValue pathVariant = documentPath;
    InterimReferences interim;
    WordApplication word(automation);
    try {
        word.ConnectHidden();
        DocumentConnection& connection = HandToMainWindow(documents);

        interim.documents = TakeObject(word.Application().Get(u"Documents"));
        interim.opened = interim.documents->Call(u"Open", OpenArguments(pathVariant));

        connection.document = TakeObject(word.Application().Get(u"ActiveDocument"));
        AutomationObject& document = *connection.document;

        const AutomationValue findVariant = text;
        interim.range = TakeObject(document.Call(u"Range", {Omitted{}, Omitted{}}));
        interim.find = TakeObject(interim.range->Get(u"Find"));
        AutomationObject& find = *interim.find;

        find.Call(u"ClearFormatting");
        find.Put(u"Text", text);
        find.Call(u"Execute", ExecuteArguments(findVariant));
        if (IsTrue(find.Get(u"Found"))) {
            interim.parent = TakeObject(find.Get(u"Parent"));
            interim.parentRange = interim.parent->Query(kWordRangeInterface);
            interim.parentRange->Call(u"Select");
        }
        // Found or not, the document is shown: only the selection differs.
        BringToFront(word, document);
    } catch (...) {
        word.RestoreVisibility();
        ShowFailure(messages, std::current_exception());
    }
    word.Disconnect();
}

}  // namespace guide
