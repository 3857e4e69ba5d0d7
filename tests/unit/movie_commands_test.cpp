/*
 * Sends command and argument texts to the movie command dispatcher and compares the log of what it
 * did. The window, its control and the platform fakes share one log, emptied before each dispatch,
 * so an empty log means that the command had no effect. Most commands act on the window or the
 * control directly, while "exec" and "open" go through the link context to the table.
 */
#include <gtest/gtest.h>

#include "app/movie_commands.h"
#include "fakes.h"

namespace guide {
namespace {

using testing::Element;
using testing::FakeMainWindow;
using testing::FakePlatform;
using testing::Log;

// Fails the running test if a search is started, so entries used here must have an empty find
// text.
class NoSearch final : public DocumentSearch {
public:
    void SearchInWordDocument(const std::u16string&, const std::u16string&) override {
        ADD_FAILURE() << "no command here reaches the document search";
    }
};

class MovieCommands : public ::testing::Test {
protected:
    // Carries out one command and gives what it did.
    Log Dispatch(const std::u16string& command, const std::u16string& args) {
        platform.log.clear();
        DispatchMovieCommand({window, window.control, links}, command, args);
        return platform.log;
    }

    // The declaration order matters: window takes platform.log, and links takes the platform's
    // services, the window's handle and search.
    FakePlatform platform;
    FakeMainWindow window{platform.log, u"caption"};
    NoSearch search;
    LinkContext links{platform.services, window.Handle(), search};
};

struct CommandCase {
    const char* why;
    std::u16string command;
    std::u16string args;
    Log effects;
};

TEST_F(MovieCommands, TableOfCommands) {
    // Names and arguments are compared exactly, and the odd texts fall on different sides: only
    // "true" maximises or shows the menu, while only "false" stops cropping. The colour #102030
    // becomes 16 * 65536 + 32 * 256 + 48 = 1056816.
    const CommandCase cases[] = {
        {"maximise", u"fullscreen", u"true", {"window maximized"}},
        {"case differs from true", u"fullscreen", u"True", {"window normal"}},
        {"empty argument", u"fullscreen", u"", {"window normal"}},
        {"any other text", u"fullscreen", u"false", {"window normal"}},
        {"colour", u"bgcolor", u"#102030", {"control BackgroundColor 1056816"}},
        {"menu on", u"showmenu", u"true", {"control Menu -1"}},
        {"menu off by case", u"showmenu", u"TRUE", {"control Menu 0"}},
        {"menu off", u"showmenu", u"false", {"control Menu 0"}},
        {"only false shows all", u"allowscale", u"false", {"control Scale ShowAll"}},
        {"true crops", u"allowscale", u"true", {"control Scale noborder"}},
        {"False by case crops", u"allowscale", u"False", {"control Scale noborder"}},
        {"empty crops", u"allowscale", u"", {"control Scale noborder"}},
        {"quit with no argument", u"quit", u"", {"window close"}},
        {"quit ignores its argument", u"quit", u"now please", {"window close"}},
        {"name differs in case", u"Quit", u"", {}},
        {"trailing blank", u"quit ", u"", {}},
        {"leading blank", u" fullscreen", u"true", {}},
        {"empty command", u"", u"true", {}},
        {"unknown command", u"play", u"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Dispatch(c.command, c.args), c.effects) << c.why;
    }
}

TEST_F(MovieCommands, BadColourChangesNothingAndReportsTheText) {
    // Caught by hand rather than with EXPECT_THROW because the message has to be compared as well.
    try {
        Dispatch(u"bgcolor", u"purple");
        FAIL() << "a text that is no colour must fail";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), u"Цвет фона задан неверно: \"purple\"");
    }
    // The text must be converted before the property is set, or a change would show here.
    EXPECT_TRUE(platform.log.empty());
}

TEST_F(MovieCommands, RefusedPropertyLeavesTheDispatcher) {
    // Makes the control reject this one property, to show that the dispatcher lets the exception
    // through.
    window.control.refuse.insert("Menu");
    EXPECT_THROW(Dispatch(u"showmenu", u"true"), Exception);
}

// An entry with a file and a folder, for which "exec" opens the file and "open" shows the folder.
TEST_F(MovieCommands, ExecAndOpenPassTheirArgumentUnchanged) {
    // The assignment replaces the whole set, so the table's own path has to be listed beside the
    // document.
    platform.files.files = {u"C:\\Guide\\ident.xml", u"C:\\Guide\\Папка\\Файл.doc"};
    platform.xml.documents[u"C:\\Guide\\ident.xml"] =
        Element({}, {Element({}, {Element({{u"arg", u" Key "}, {u"file", u"Файл.doc"},
                                           {u"dir", u"Папка"}, {u"find", u""}})})});
    EXPECT_EQ(Dispatch(u"exec", u" Key "),
              Log{"shell open C:\\Guide\\Папка\\Файл.doc params=<none> dir=C:\\Guide\\Папка "
                  "show=1 owner=main"});
    EXPECT_EQ(Dispatch(u"open", u" Key "),
              Log{"shell explore C:\\Guide\\Папка params=<none> dir=<none> show=1 owner=main"});
    // The key without its blanks, and below it the key in another case, find nothing: the argument
    // is neither trimmed nor folded.
    EXPECT_EQ(Dispatch(u"exec", u"Key"), Log{});
    EXPECT_EQ(Dispatch(u"open", u" key "), Log{});
}

}  // namespace
}  // namespace guide
