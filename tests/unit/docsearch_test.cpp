#include <gtest/gtest.h>

#include <algorithm>

#include "app/MainUnit.h"
#include "app/startup.h"
#include "docsearch/word_search.h"
#include "fakes.h"

namespace guide {
namespace {

using testing::Element;
using testing::FakeAutomation;
using testing::FakeMainWindow;
using testing::FakePlatform;
using testing::Log;

const std::string kConnect =
    "connect {000209FF-0000-0000-C000-000000000046} {00020970-0000-0000-C000-000000000046}";
const std::string kOpen =
    "Documents.Open(\"C:\\Guide\\docs\\a.doc\", false, true, true, <omitted>, <omitted>, false, "
    "<omitted>, <omitted>, <omitted>, <omitted>, <omitted>, <omitted>, <omitted>, <omitted>, "
    "<omitted>)";
const std::string kExecute =
    "Find.Execute(\"Раздел 2\", <omitted>, <omitted>, <omitted>, <omitted>, <omitted>, "
    "<omitted>, <omitted>, <omitted>, <omitted>, <omitted>, <omitted>, <omitted>, <omitted>, "
    "<omitted>)";

// Everything up to the search itself, the same in every search that reaches it.
const Log kUpToFound = {
    kConnect,
    "Application.Visible",
    "Application.Visible = false",
    "Application.Documents",
    kOpen,
    "Application.ActiveDocument",
    "Document.Range(<omitted>, <omitted>)",
    "Range.Find",
    "Find.ClearFormatting()",
    "Find.Text = \"Раздел 2\"",
    kExecute,
    "Find.Found",
};

// The found text selected.
const Log kSelection = {
    "Find.Parent",
    "Parent.Query {0002095E-0000-0000-C000-000000000046}",
    "FoundRange.Select()",
};

// The document shown in front, the word processor's normal window state put back.
const Log kShown = {
    "Application.WindowState",
    "Application.WindowState = 2",
    "Application.WindowState = 0",
    "Application.Visible = true",
    "Application.Activate()",
    "Document.Activate()",
    "release Application",
};

Log Joined(Log first, const Log& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class WordSearch : public ::testing::Test {
protected:
    Log Search() {
        platform.log.clear();
        SearchInWordDocument(word, platform.messages, documents, u"C:\\Guide\\docs\\a.doc",
                             u"Раздел 2");
        return platform.log;
    }

    FakePlatform platform;
    FakeAutomation& word = platform.automation;
    DocumentConnections documents;
};

TEST_F(WordSearch, FoundTextIsSelectedAndTheWordProcessorComesToTheFront) {
    word.windowState = std::int32_t{1};
    EXPECT_EQ(Search(), Joined(Joined(kUpToFound, kSelection), {
        "Application.WindowState",
        "Application.WindowState = 2",
        "Application.WindowState = 1",
        "Application.Visible = true",
        "Application.Activate()",
        "Document.Activate()",
        "release Application",
    }));
}

TEST_F(WordSearch, WindowStateIsPutBackWhateverItWas) {
    const std::pair<AutomationValue, std::string> cases[] = {
        {std::int32_t{0}, "0"},  // normal
        {std::int32_t{2}, "2"},  // minimised before: minimised again
        {std::int32_t{7}, "7"},  // a state of a later version, unknown here
    };
    for (const auto& [state, text] : cases) {
        word.windowState = state;
        const Log log = Search();
        ASSERT_GE(log.size(), 6u) << text;
        const Log tail(log.end() - 6, log.end() - 3);
        EXPECT_EQ(tail, (Log{"Application.WindowState = 2", "Application.WindowState = " + text,
                             "Application.Visible = true"}))
            << text;
    }
}

// Not found: the document is shown all the same, with nothing selected and no message.
TEST_F(WordSearch, TextNotFoundStillShowsTheDocument) {
    word.found = false;
    EXPECT_EQ(Search(), Joined(kUpToFound, kShown));
    EXPECT_TRUE(word.visible);
}

// A boolean may come as an integer: any but 0 is true.
TEST_F(WordSearch, IntegerFoundIsTrueUnlessZero) {
    const std::pair<std::int32_t, bool> cases[] = {{-1, true}, {1, true}, {0, false}};
    for (const auto& [found, selected] : cases) {
        word.values["Find.Found"] = found;
        EXPECT_EQ(Search(), Joined(kUpToFound, selected ? Joined(kSelection, kShown) : kShown))
            << found;
    }
}

// An object that does not come, whether as an empty object or as nothing, is a type
// mismatch: the search ends there and the word processor it launched is shown again.
TEST_F(WordSearch, MissingObjectEndsTheSearchAsATypeMismatch) {
    const char* members[] = {"Application.Documents", "Application.ActiveDocument",
                             "Document.Range", "Range.Find", "Find.Parent"};
    for (const char* member : members) {
        for (const bool asNothing : {false, true}) {
            SCOPED_TRACE(std::string(member) + (asNothing ? " as nothing" : " as an empty object"));
            FakePlatform fresh;
            if (asNothing) {
                fresh.automation.values[member] = Omitted{};
            } else {
                fresh.automation.emptyObjects.insert(member);
            }
            DocumentConnections kept;
            SearchInWordDocument(fresh.automation, fresh.messages, kept, u"C:\\Guide\\docs\\a.doc",
                                 u"Раздел 2");
            const Log& log = fresh.log;
            ASSERT_GE(log.size(), 4u);
            EXPECT_EQ(log[log.size() - 4].rfind(member, 0), 0u) << log[log.size() - 4];
            EXPECT_EQ(Log(log.end() - 3, log.end()),
                      (Log{"Application.Visible = true", "box: Type mismatch", "release Application"}));
        }
    }
}

// A document the user has open with unsaved changes is not reloaded from disk: Revert, the
// seventh of Open's parameters, is false.
TEST_F(WordSearch, OpenNeverRevertsAnOpenDocument) {
    const Log log = Search();
    const std::string open = log.at(4);
    ASSERT_EQ(open.rfind("Documents.Open(", 0), 0u);
    std::vector<std::string> arguments;
    for (std::size_t start = open.find('(') + 1, end; start < open.size(); start = end + 2) {
        end = open.find_first_of(",)", start);
        arguments.push_back(open.substr(start, end - start));
    }
    ASSERT_EQ(arguments.size(), 16u);
    EXPECT_EQ(arguments[6], "false");
}

// The connection to the application is made and dropped by each search (the second attaches
// to the instance the first launched); the document connection stays, and nothing else the
// search held outlives it.
TEST_F(WordSearch, EachSearchConnectsAnewAndKeepsOnlyItsDocument) {
    for (const Log& log : {Search(), Search()}) {
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.front(), kConnect);
        EXPECT_EQ(log.back(), "release Application");
    }
    EXPECT_EQ(word.live["Application"], 0);
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_EQ(word.live["Document"], 2);
    for (const char* interim : {"Documents", "OpenedDocument", "Range", "Find", "Parent", "FoundRange"}) {
        EXPECT_EQ(word.live[interim], 0) << interim;
    }
    // Of each search's seven released objects, the application connection goes first.
    ASSERT_EQ(word.released.size(), 14u);
    EXPECT_EQ(word.released.at(0), "Application");
    EXPECT_EQ(word.released.at(7), "Application");
}

struct FailureCase {
    const char* what;
    bool running;
    bool visible;
    std::string failingLine;
    std::u16string message;
    Log expectedEnd;  // the log from the failed call on
    std::size_t documentsKept;
};

// A failure ends the search at once: its message is shown as it stands (no full stop added),
// the application connection is dropped, nothing reaches the caller. A word processor this
// search hid is shown again if it was visible before or was launched by the search.
TEST_F(WordSearch, FailureIsShownAndTheWordProcessorIsNotLeftInvisible) {
    const FailureCase cases[] = {
        {"no word processor", false, false, "connect",
         u"OLE error 80040154, ClassID: {000209FF-0000-0000-C000-000000000046}",
         {kConnect, "box: OLE error 80040154, ClassID: {000209FF-0000-0000-C000-000000000046}"}, 0},
        {"application interface refused", true, true, "connect", u"Interface not supported",
         {kConnect, "box: Interface not supported"}, 0},
        {"visibility unreadable: never hidden", true, true, "Application.Visible",
         u"Сбой вызова", {"Application.Visible", "box: Сбой вызова", "release Application"}, 0},
        {"hiding refused", true, true, "Application.Visible = false", u"Сбой вызова",
         {"Application.Visible = false", "box: Сбой вызова", "release Application"}, 0},
        {"missing document, launched: shown again", false, false, "Documents.Open",
         u"Документ не найден", {kOpen, "Application.Visible = true", "box: Документ не найден",
                                  "release Application"}, 1},
        {"missing document, visible before: shown again", true, true, "Documents.Open",
         u"x", {kOpen, "Application.Visible = true", "box: x", "release Application"}, 1},
        {"missing document, hidden before: stays hidden", true, false, "Documents.Open",
         u"x", {kOpen, "box: x", "release Application"}, 1},
        {"range interface refused", true, true, "Parent.Query", u"Interface not supported",
         {"Parent.Query {0002095E-0000-0000-C000-000000000046}", "Application.Visible = true",
          "box: Interface not supported", "release Application"}, 1},
        {"activation refused after showing: not shown twice", true, true, "Document.Activate",
         u"Сбой вызова", {"Document.Activate()", "box: Сбой вызова", "release Application"}, 1},
    };
    for (const FailureCase& c : cases) {
        FakePlatform fresh;
        fresh.automation.running = c.running;
        fresh.automation.visible = c.visible;
        fresh.automation.failures[c.failingLine] = c.message;
        DocumentConnections kept;
        SearchInWordDocument(fresh.automation, fresh.messages, kept, u"C:\\Guide\\docs\\a.doc",
                             u"Раздел 2");
        const Log& log = fresh.log;
        ASSERT_GE(log.size(), c.expectedEnd.size()) << c.what;
        EXPECT_EQ(Log(log.end() - static_cast<std::ptrdiff_t>(c.expectedEnd.size()), log.end()),
                  c.expectedEnd)
            << c.what;
        EXPECT_EQ(kept.size(), c.documentsKept) << c.what;
        EXPECT_EQ(fresh.automation.live["Application"], 0) << c.what;
    }
}

// The attempt to show the word processor again may fail too: the first failure is the one shown.
TEST_F(WordSearch, FailedRestoreIsIgnored) {
    word.running = true;
    word.visible = true;
    word.failures["Documents.Open"] = u"Документ не найден";
    word.failures["Application.Visible = true"] = u"Сервер занят";
    const Log log = Search();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(Log(log.end() - 3, log.end()),
              (Log{"Application.Visible = true", "box: Документ не найден", "release Application"}));
}

// Through the main window: the document connections stay with it until it is destroyed.
TEST(MainWindowSearch, KeepsDocumentConnectionsUntilTheWindowGoes) {
    FakePlatform platform;
    platform.registry.granted[kFlashClassKey] = {0x20019};
    platform.files.files.insert(u"C:\\Guide\\ident.xml");
    platform.xml.documents[u"C:\\Guide\\ident.xml"] = Element(
        {}, {Element({}, {Element({{u"arg", u"k"}, {u"file", u"a.doc"}, {u"dir", u"docs"},
                                   {u"find", u"Раздел 2"}})})});
    {
        FakeMainWindow window{platform.log, kApplicationTitle};
        TForm1 form{window, platform.application, platform.services};
        form.FormCreate();
        window.Raise(u"exec", u"k");
        window.Raise(u"exec", u"k");
        EXPECT_EQ(std::count(platform.log.begin(), platform.log.end(), kOpen), 2);
        EXPECT_EQ(platform.automation.live["Application"], 0);
        EXPECT_EQ(platform.automation.live["Document"], 2);
    }
    EXPECT_EQ(platform.automation.live["Document"], 0);
}

}  // namespace
}  // namespace guide
