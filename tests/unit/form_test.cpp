/*
 * Runs the main form and the start-up sequence against fakes that write their effects, in order,
 * to one shared log, which the tests compare with the expected lines. A test first sets what the
 * fakes grant, hold or refuse, then calls FormCreate or RunGuide, and only then raises commands.
 * Clearing the log after creation leaves just the effects of the commands. Teardown and the choice
 * of player have tests of their own, with local fakes in place of the shared fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/MainUnit.h"
#include "app/control_data.h"
#include "app/startup.h"
#include "fakes.h"

namespace guide {
namespace {

using testing::Element;
using testing::FakeMainWindow;
using testing::FakePlatform;
using testing::Log;

// The key as the log spells it. It must name the same key as kFlashClassKey, which indexes the
// fake registry's grants; otherwise the expected lines no longer match.
const std::string kFlashKey = "CLSID\\{D27CDB6E-AE6D-11cf-96B8-444553540000}";

class Form : public ::testing::Test {
protected:
    // Takes the access masks the fake registry will grant for the key. An open with a mask outside
    // the set is refused, so a test can choose which of the form's attempts succeeds.
    void GrantFlashKey(std::set<std::uint32_t> access) {
        platform.registry.granted[kFlashClassKey] = std::move(access);
    }

    // Clears the log before FormCreate, so the result holds the lines of this call alone, even
    // when a test creates twice.
    Log Create() {
        platform.log.clear();
        form.FormCreate();
        return platform.log;
    }

    // The order of these members matters: the form is built last from the other two and destroyed
    // first, while the window and platform it uses still exist.
    FakePlatform platform;
    FakeMainWindow window{platform.log, kApplicationTitle};
    TForm1 form{window, platform.application, platform.services};
};

TEST_F(Form, MissingPlayerIsReportedThenItsPageOpensThenTheProgramEnds) {
    // The masks are tried in a fixed order, 0x20019 (131097), 0x20009 (131081), then 1. Only after
    // all three are refused does the box appear, and the page opens before the request to end.
    EXPECT_EQ(Create(), (Log{
        "registry open " + kFlashKey + " 131097 refused",
        "registry open " + kFlashKey + " 131081 refused",
        "registry open " + kFlashKey + " 1 refused",
        "box: Плеер Shockwave Flash отсутствует в системе\n\rперейдите по адресу "
        "https://get.adobe.com/flashplayer/",
        "shell open https://get.adobe.com/flashplayer/ params=<none> dir=<none> show=1 owner=main",
        "terminate",
    }));
    EXPECT_EQ(window.Caption(), u"Учебное пособие Зорвента");
}

TEST_F(Form, KeyThatGrantsOnlyQueryValueCountsAsRegistered) {
    GrantFlashKey({0x0001});
    const Log log = Create();
    ASSERT_GE(log.size(), 5u);
    // The first two attempts fill log[0] and log[1] with refusals; the third, with mask 1, is
    // enough on its own.
    EXPECT_EQ(log[2], "registry open " + kFlashKey + " 1 ok");
    EXPECT_EQ(log[3], "registry close");
    EXPECT_EQ(log[4], "control created");
}

TEST_F(Form, RegistryKeyIsClosedAtOnceOnFirstGrant) {
    // All three masks would be granted, yet one open is logged: the first success stops the
    // attempts, and the key is closed before the control is created.
    GrantFlashKey({0x20019, 0x20009, 0x0001});
    const Log log = Create();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 3),
              (Log{"registry open " + kFlashKey + " 131097 ok", "registry close", "control created"}));
}

TEST_F(Form, NormalStartLoadsTheMovieAndShowsTheFrameCount) {
    GrantFlashKey({0x20019});
    window.control.frames = 1;
    const Log log = Create();
    ASSERT_GE(log.size(), 2u);
    // Skips the two registry lines, the granted open and its close.
    EXPECT_EQ(std::vector<std::string>(log.begin() + 2, log.end()), (Log{
        "control created",
        "control Movie C:\\Guide\\main.swf",
        "control TotalFrames",
        "caption Учебное пособие Зорвента - ( main.swf 1 frames)",
    }));
    EXPECT_EQ(window.controlData, ControlData());
}

TEST_F(Form, NegativeFrameCountKeepsItsSign) {
    GrantFlashKey({0x20019});
    window.control.frames = -3;
    Create();
    EXPECT_EQ(window.Caption(), u"Учебное пособие Зорвента - ( main.swf -3 frames)");
}

// The caption is written last, after the movie is set and the frame count read, so a refusal at
// either step leaves it as it was. The exception passes out of FormCreate to the caller.
TEST_F(Form, RefusedMovieOrFrameCountLeavesTheStoredCaption) {
    GrantFlashKey({0x20019});
    for (const char* property : {"Movie", "TotalFrames"}) {
        window.control.refuse = {property};
        EXPECT_THROW(Create(), Exception) << property;
        EXPECT_EQ(window.Caption(), u"Учебное пособие Зорвента") << property;
    }
}

TEST_F(Form, CommandEventReachesTheDispatcher) {
    GrantFlashKey({0x20019});
    Create();
    platform.log.clear();
    window.Raise(u"showmenu", u"true");
    window.Raise(u"quit", u"");
    // The menu flag is logged as -1, the integer that automation uses for true.
    EXPECT_EQ(platform.log, (Log{"control Menu -1", "window close"}));
}

// The window's links reach the shell with the window as the owner of its dialogs.
TEST_F(Form, LinkCommandsCallTheShellForTheWindow) {
    platform.files.files = {u"C:\\Guide\\ident.xml", u"C:\\Guide\\docs\\a.doc"};
    platform.xml.documents[u"C:\\Guide\\ident.xml"] = Element(
        {}, {Element({}, {Element({{u"arg", u"k"}, {u"file", u"a.doc"}, {u"dir", u"docs"},
                                   {u"find", u""}})})});
    GrantFlashKey({0x20019});
    Create();
    platform.log.clear();
    window.Raise(u"exec", u"k");
    window.Raise(u"open", u"k");
    // "exec" opens the document with its own folder as the working directory; "open" shows that
    // folder instead and passes no directory.
    EXPECT_EQ(platform.log, (Log{
        "shell open C:\\Guide\\docs\\a.doc params=<none> dir=C:\\Guide\\docs show=1 owner=main",
        "shell explore C:\\Guide\\docs params=<none> dir=<none> show=1 owner=main",
    }));
}

// Releasing a document can run messages: when the document connections go, the control
// must already be disconnected and closed.
TEST(FormTeardown, TheControlGoesBeforeTheDocumentConnections) {
    FakePlatform platform;
    FakeMainWindow window{platform.log, kApplicationTitle};
    const std::u16string table = u"C:\\Guide\\ident.xml";
    platform.files.files = {table, u"C:\\Guide\\docs\\a.doc"};
    platform.xml.documents[table] = Element(
        {}, {Element({}, {Element({{u"arg", u"k"},
                                                     {u"file", u"a.doc"},
                                                     {u"dir", u"docs"},
                                                     {u"find", u"text"}})})});
    platform.registry.granted[kFlashClassKey] = {0x20019};
    // No count can be -1, so this start value tells a callback that never ran from one that found
    // no documents left.
    int documentsAtControlTeardown = -1;
    window.onDestroyControl = [&] {
        documentsAtControlTeardown = platform.automation.live["Document"];
    };
    {
        // The inner scope destroys the form while the window and platform live on, so their
        // counters can be read afterwards.
        TForm1 form{window, platform.application, platform.services};
        form.FormCreate();
        window.Raise(u"exec", u"k");
        ASSERT_EQ(platform.automation.live["Document"], 1);
        EXPECT_EQ(window.controlsDestroyed, 0);
    }
    EXPECT_EQ(window.controlsDestroyed, 1);
    // One document was still held when the control was destroyed; the count falls to 0 only after
    // that.
    EXPECT_EQ(documentsAtControlTeardown, 1);
    EXPECT_EQ(platform.automation.live["Document"], 0);
}

// An edition that plays with another player names that player's page.
TEST_F(Form, MissingPlayerNamesThePlatformsPlayerPage) {
    // The form already exists here, so the page has to be read from the services during
    // FormCreate, not copied at construction.
    platform.services.playerPage = u"https://player.example/";
    const Log log = Create();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[3], "box: Плеер Shockwave Flash отсутствует в системе\n\rперейдите по адресу "
                      "https://player.example/");
    EXPECT_EQ(log[4], "shell open https://player.example/ params=<none> dir=<none> show=1 owner=main");
}

// A platform's own document search takes the links with a search text; automation is not
// asked for.
TEST(FormWithDocumentSearch, LinkWithASearchTextGoesToThePlatformsSearch) {
    // Records each call as "path | text". It is declared before the form, which is given its
    // address, and so outlives it.
    struct RecordingSearch final : DocumentSearch {
        void SearchInWordDocument(const std::u16string& path, const std::u16string& text) override {
            searches.push_back(path + u" | " + text);
        }
        std::vector<std::u16string> searches;
    } search;
    FakePlatform platform;
    FakeMainWindow window{platform.log, kApplicationTitle};
    TForm1 form{window, platform.application, platform.services, &search};
    platform.files.files = {u"C:\\Guide\\ident.xml"};
    platform.xml.documents[u"C:\\Guide\\ident.xml"] = Element(
        {}, {Element({}, {Element({{u"arg", u"k"}, {u"file", u"a.doc"}, {u"dir", u"docs"},
                                   {u"find", u"Глава"}})})});
    platform.registry.granted[kFlashClassKey] = {0x20019};
    form.FormCreate();
    platform.log.clear();
    window.Raise(u"exec", u"k");
    EXPECT_EQ(search.searches, std::vector<std::u16string>{u"C:\\Guide\\docs\\a.doc | Глава"});
    // An empty log shows that neither the shell nor a word processor connection was used.
    EXPECT_EQ(platform.log, Log{});
}

// Without the control, the browser mode plays the movie where its player is beside the
// program and the edition has the mode; otherwise the missing-player message, as ever.
struct PlayerCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    bool registered;
    bool browserMode;
    // The whole content of the fake file system for the case, as full paths.
    std::set<std::u16string> files;
    const char* firstEffect;  // the first line after the registry's
};

class FormPlayerChoice : public ::testing::TestWithParam<PlayerCase> {};

TEST_P(FormPlayerChoice, PicksThePlayer) {
    const PlayerCase& c = GetParam();
    FakePlatform platform;
    FakeMainWindow window{platform.log, kApplicationTitle};
    TForm1 form{window, platform.application, platform.services};
    if (c.registered) platform.registry.granted[kFlashClassKey] = {0x20019};
    if (c.browserMode) platform.EnableBrowserMode();
    platform.files.files = c.files;
    form.FormCreate();
    const Log& log = platform.log;
    // The number of registry lines varies, two when the first open is granted and three when all
    // are refused, so they are skipped by prefix and not by count.
    const auto first = std::find_if(log.begin(), log.end(), [](const std::string& line) {
        return !line.starts_with("registry ");
    });
    ASSERT_NE(first, log.end());
    EXPECT_EQ(*first, c.firstEffect);
}

const std::u16string kPlayer = u"C:\\Guide\\ruffle\\ruffle.js";
const char kMissingBox[] =
    "box: Плеер Shockwave Flash отсутствует в системе\n\rперейдите по адресу "
    "https://get.adobe.com/flashplayer/";

// The first case has both players at hand and expects the control. In "player_elsewhere" each path
// gets just one part right, the program's folder or the subfolder, and neither counts.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormPlayerChoice,
    ::testing::Values(
        PlayerCase{"registered_control_wins", true, true, {kPlayer}, "control created"},
        PlayerCase{"player_beside_the_program", false, true, {kPlayer}, "browser control created"},
        PlayerCase{"no_player", false, true, {}, kMissingBox},
        PlayerCase{"player_elsewhere", false, true, {u"C:\\Guide\\ruffle.js",
                                                     u"C:\\ruffle\\ruffle.js"}, kMissingBox},
        PlayerCase{"edition_without_the_mode", false, false, {kPlayer}, kMissingBox}),
    [](const auto& info) { return std::string(info.param.name); });

// The browser mode starts as the control does: the movie, its frame count, the caption; no
// box, and the program goes on.
TEST(FormBrowserMode, LoadsTheMovieAndShowsTheFrameCountWithoutABox) {
    FakePlatform platform;
    FakeMainWindow window{platform.log, kApplicationTitle};
    TForm1 form{window, platform.application, platform.services};
    platform.EnableBrowserMode();
    platform.files.files = {kPlayer};
    platform.browserControl.frames = 2;
    form.FormCreate();
    // The three skipped lines are the refused registry opens: the browser mode is reached only
    // after the control's key has been tried with each mask.
    EXPECT_EQ(std::vector<std::string>(platform.log.begin() + 3, platform.log.end()), (Log{
        "browser control created",
        "control Movie C:\\Guide\\main.swf",
        "control TotalFrames",
        "caption Учебное пособие Зорвента - ( main.swf 2 frames)",
    }));
}

TEST(FormBrowserMode, CommandsReachTheDispatcherWithTheBrowsersControl) {
    FakePlatform platform;
    FakeMainWindow window{platform.log, kApplicationTitle};
    TForm1 form{window, platform.application, platform.services};
    platform.EnableBrowserMode();
    platform.files.files = {kPlayer};
    form.FormCreate();
    platform.log.clear();
    // The callback is set when FormCreate creates the browser control, so it can't be called
    // earlier. "#102030" becomes 0x102030, which is 16 * 65536 + 32 * 256 + 48 = 1056816, with the
    // first pair in the highest byte.
    platform.browserOnFSCommand(platform.browserControl, u"bgcolor", u"#102030");
    platform.browserOnFSCommand(platform.browserControl, u"fullscreen", u"true");
    platform.browserOnFSCommand(platform.browserControl, u"quit", u"");
    EXPECT_EQ(platform.log, (Log{"control BackgroundColor 1056816", "window maximized",
                                 "window close"}));
}

class Startup : public ::testing::Test {
protected:
    FakePlatform platform;
};

// Title and window creation follow initialization, and the message loop comes last, after the
// form's own start-up lines.
TEST_F(Startup, RunsTheSequenceInOrder) {
    platform.registry.granted[kFlashClassKey] = {0x20019};
    EXPECT_EQ(RunGuide(platform.application, platform.services), 0);
    ASSERT_GE(platform.log.size(), 4u);
    EXPECT_EQ(platform.log.front(), "initialize");
    EXPECT_EQ(platform.log[1], "title Учебное пособие Зорвента");
    EXPECT_EQ(platform.log[2], "create window Учебное пособие Зорвента");
    EXPECT_EQ(platform.log.back(), "run");
}

TEST_F(Startup, FailedCreationHandlerIsShownAndStartUpGoesOn) {
    platform.registry.granted[kFlashClassKey] = {0x20019};
    // The control refuses its movie: shown, and the window still runs.
    platform.application.refuseMovie = true;
    // A movie refused in FormCreate is reported and start-up continues, so the result is still 0
    // and "run" follows the report.
    EXPECT_EQ(RunGuide(platform.application, platform.services), 0);
    const Log& log = platform.log;
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "handled: Свойство отклонено: Movie.");
    EXPECT_EQ(log.back(), "run");
}

TEST_F(Startup, ControlThatCannotBeCreatedEndsTheProgramUnshown) {
    platform.registry.granted[kFlashClassKey] = {0x20019};
    platform.application.failControlCreation = true;
    // Here the result is 1, and the report is the last line: the message loop is never entered.
    EXPECT_EQ(RunGuide(platform.application, platform.services), 1);
    ASSERT_FALSE(platform.log.empty());
    EXPECT_EQ(platform.log.back(), "handled: Класс не зарегистрирован.");
}

TEST_F(Startup, MissingPlayerStillRunsTheLoopToReadTheEndRequest) {
    EXPECT_EQ(RunGuide(platform.application, platform.services), 0);
    const Log& log = platform.log;
    ASSERT_GE(log.size(), 2u);
    // The request to end comes before the loop starts and does not cut start-up short; the loop is
    // still entered and the result is 0.
    EXPECT_EQ(log[log.size() - 2], "terminate");
    EXPECT_EQ(log.back(), "run");
}

}  // namespace
}  // namespace guide
