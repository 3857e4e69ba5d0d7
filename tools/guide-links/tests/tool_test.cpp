/*
 * Runs the command-line tool in process, through RunTool, and checks what a caller sees: the exit
 * status, the output text and the error text. Each run goes through RunWith, which pairs the
 * arguments with a new real platform, so the fixture folders are read anew and the tests share no
 * state. The tests cover faulty command lines, the check, resolve and movie commands, option
 * parsing, and the escaping of control characters in printed text.
 */
#include "tool.h"

#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform_fixture.h"

namespace guide::links_tool {
namespace {

using testing::FixtureFolder;

// The arguments begin at the command, without the program's own name, so an empty list stands for
// a bare call.
ToolRun RunWith(const std::vector<std::u16string>& arguments) {
    testing::RealPlatform platform;
    return RunTool(arguments, platform.Get());
}

TEST(Tool, ACommandLineItCannotUseIsAUsageError) {
    // In order: no command, an unknown command, a missing folder, a folder too many, a missing
    // key, a key too many, an unknown option, and movie without a folder and with an extra
    // argument.
    const std::vector<std::vector<std::u16string>> wrong = {
        {},
        {u"verify", FixtureFolder("clean")},
        {u"check"},
        {u"check", FixtureFolder("clean"), FixtureFolder("broken")},
        {u"resolve", FixtureFolder("clean")},
        {u"resolve", FixtureFolder("clean"), u"a", u"b"},
        {u"--yaml", u"check", FixtureFolder("clean")},
        {u"movie"},
        {u"movie", FixtureFolder("clean"), u"a"},
    };
    for (const auto& arguments : wrong) {
        const ToolRun run = RunWith(arguments);
        EXPECT_EQ(run.status, kUnreadable);
        // The usage text goes to the error text alone, so a caller that parses the output finds
        // nothing there to mistake for a report.
        EXPECT_TRUE(run.out.empty());
        EXPECT_TRUE(run.err.starts_with("guide-links: ")) << run.err;
        EXPECT_NE(run.err.find("usage: guide-links"), std::string::npos);
    }
}

// The listing is compared as one text, so the order counts too: the button's command stands
// between those of frame 1 and frame 2. A command without an argument still shows an empty pair of
// quotes.
TEST(Tool, MovieListsEachCommandOnALine) {
    const ToolRun run = RunWith({u"movie", FixtureFolder("movie")});
    EXPECT_EQ(run.status, kNothingFails);
    EXPECT_EQ(run.out,
              "init actions of sprite 2: alert \"ready\"\n"
              "frame 1: exec \"manual\"\n"
              "frame 1: exec \"manul\"\n"
              "sprite 3, frame 1: open \"lost\"\n"
              "button 8 (release): FullScreen \"true\"\n"
              "frame 2: quit  \"\"\n");
    // In JSON a command can be null, which differs from an empty string; its argument is still
    // given.
    const ToolRun computed = RunWith({u"--json", u"movie", FixtureFolder("movie-computed")});
    EXPECT_NE(computed.out.find("\"version\":5,\"commands\":[{\"where\":\"frame 1\","
                                "\"command\":null,\"argument\":\"1\"}"),
              std::string::npos)
        << computed.out;
}

// The folder "broken" can be checked, with findings, yet has no movie that can be read. The quote
// right after the prefix tells this message from a usage error.
TEST(Tool, MovieFailsOnAMovieItCannotRead) {
    for (const char* fixture : {"movie-damaged", "broken"}) {
        const ToolRun run = RunWith({u"movie", FixtureFolder(fixture)});
        EXPECT_EQ(run.status, kUnreadable);
        EXPECT_TRUE(run.out.empty());
        EXPECT_TRUE(run.err.starts_with("guide-links: \"")) << run.err;
    }
}

// Help that was asked for goes to the output with status 0; the same usage text after a faulty
// command line goes to the error text.
TEST(Tool, HelpIsNoError) {
    const ToolRun run = RunWith({u"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("usage: guide-links"));
}

// An unreadable table has a status of its own, apart from a table that was read and has faulty
// entries.
TEST(Tool, ExitStatusFollowsTheFindings) {
    EXPECT_EQ(RunWith({u"check", FixtureFolder("clean")}).status, kNothingFails);
    EXPECT_EQ(RunWith({u"check", FixtureFolder("broken")}).status, kSomethingFails);
    EXPECT_EQ(RunWith({u"check", FixtureFolder("parse-error")}).status, kUnreadable);
    EXPECT_EQ(RunWith({u"resolve", FixtureFolder("clean"), u"manual"}).status, kNothingFails);
    EXPECT_EQ(RunWith({u"resolve", FixtureFolder("broken"), u"nodoc"}).status, kSomethingFails);
}

TEST(Tool, JsonMayStandAnywhereAndADoubleDashEndsOptions) {
    const ToolRun before = RunWith({u"--json", u"check", FixtureFolder("clean")});
    const ToolRun after = RunWith({u"check", FixtureFolder("clean"), u"--json"});
    EXPECT_TRUE(before.out.starts_with("{\"table\":"));
    EXPECT_EQ(before.out, after.out);
    // After the double dash "--json" is the key to resolve, so the report comes as plain text.
    const ToolRun dashed = RunWith({u"resolve", u"--", FixtureFolder("clean"), u"--json"});
    EXPECT_TRUE(dashed.out.starts_with("exec: nothing\n")) << dashed.out;
}

TEST(Tool, AKeyStartingWithADashFollowsADoubleDash) {
    EXPECT_EQ(RunWith({u"resolve", FixtureFolder("clean"), u"-k"}).status, kUnreadable);
    // The double dash may even stand before the command: what follows is still read as command,
    // folder and key. The status is now that of a key not found, no longer that of a usage error.
    const ToolRun run = RunWith({u"--", u"resolve", FixtureFolder("clean"), u"-k"});
    EXPECT_EQ(run.status, kSomethingFails);
    EXPECT_NE(run.out.find("key \"-k\": no entry carries this key"), std::string::npos) << run.out;
    // A dash alone is no option: it is a key as it stands.
    const ToolRun dash = RunWith({u"resolve", FixtureFolder("clean"), u"-"});
    EXPECT_EQ(dash.status, kSomethingFails) << dash.err;
    EXPECT_NE(dash.out.find("key \"-\": no entry carries this key"), std::string::npos) << dash.out;
    EXPECT_NE(RunWith({u"--help"}).out.find("--       ends the options"), std::string::npos);
}

TEST(Tool, ControlCharactersNeverReachTheTerminal) {
    const std::u16string key = u"\x1B]0;title\x07\x1B[2J\u0085\x7F\t\x01";
    const ToolRun run = RunWith({u"resolve", FixtureFolder("clean"), key});
    EXPECT_NE(run.out.find("key \"\\x1B]0;title\\x07\\x1B[2J\\u{0085}\\x7F\\x09\\x01\": no entry"),
              std::string::npos)
        << run.out;
    // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be negative
    // there and fail the comparison.
    for (char c : run.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
    // These two bytes are U+0085 in UTF-8. Both are above 0x20, so the loop above would let them
    // pass.
    EXPECT_EQ(run.out.find("\xC2\x85"), std::string::npos);
}

// What a key is shown as in text output: each C1 control escaped, the line breaks of the
// program's messages shown each as one mark.
TEST(Tool, KeysAreShownOnOneLine) {
    // A carriage return with a line feed after it is one break; in the reverse order they are two.
    // Each mark brings a blank on both sides, hence two blanks between neighbouring marks.
    std::vector<std::pair<std::u16string, std::string>> cases = {
        {u"a\r\nb", "a \xE2\x86\xB5 b"},
        {u"a\rb\nc", "a \xE2\x86\xB5 b \xE2\x86\xB5 c"},
        {u"a\n\rb", "a \xE2\x86\xB5  \xE2\x86\xB5 b"},
        {u"a\r\n\r\nb", "a \xE2\x86\xB5  \xE2\x86\xB5 b"},
        {u"a\r", "a \xE2\x86\xB5 "},
        {u"\u00A0\u00FF", "\xC2\xA0\xC3\xBF"},  // no controls
    };
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (char16_t c = 0x80; c <= 0x9F; ++c)
        cases.push_back({std::u16string(1, c), std::string("\\u{00") + kDigits[c >> 4] + kDigits[c & 0xF] + "}"});
    for (const auto& [key, shown] : cases) {
        const ToolRun run = RunWith({u"resolve", FixtureFolder("clean"), key});
        EXPECT_NE(run.out.find("key \"" + shown + "\": no entry"), std::string::npos) << run.out;
    }
}

// A faulty line that carries escape sequences (to set the terminal's title and clear it):
// the parse error quotes the line, and the checker shows its controls escaped.
TEST(Tool, ControlCharactersOfAFaultyLineNeverReachTheTerminal) {
    const ToolRun run =
        RunWith({u"check", testing::HostileTableFolder("control-sequences-in-faulty-line")});
    // The parse error is part of the check report and so stands in the output, unlike the errors
    // of the movie command.
    EXPECT_EQ(run.status, kUnreadable);
#ifndef _WIN32
    // Wine's MSXML gives no text of the faulty line, only "error" at line 0.
    EXPECT_NE(run.out.find("arg=\"\\x1B]0;owned\\x07\\x1B[2J\""), std::string::npos) << run.out;
#endif
    for (char c : run.out) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << int(c);
}

}  // namespace
}  // namespace guide::links_tool
