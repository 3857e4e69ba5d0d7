/*
 * Runs ResolveKey on fixture folders and compares what it predicts for "exec" and "open". Shell,
 * Search and Message build expected outcomes, Cases lists them with the exit status, and one test
 * goes through the list. The other tests look at the entry and its paths, the printed text, an
 * unreadable table and the JSON.
 */
#include <gtest/gtest.h>

#include "commands.h"
#include "fixtures.h"
#include "output.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "platform_fixture.h"

namespace guide::links_tool {
namespace {

using testing::FixtureFolder;
using testing::NodeLine;

ResolveReport Resolve(const std::string& fixture, const std::u16string& key) {
    testing::RealPlatform platform;
    return ResolveKey(ProgramFolder(FixtureFolder(fixture)), key, platform.Get());
}

std::u16string Folder(const std::string& fixture) {
    return ProgramFolder(FixtureFolder(fixture)).Text();
}

Outcome Shell(std::u16string verb, std::u16string file, std::optional<std::u16string> directory) {
    // The show command is fixed here, so each comparison with such an outcome also checks that the
    // decision asks for a normal window.
    return LinkDecision(ShellCall{std::move(verb), std::move(file), std::move(directory), kShowNormal});
}

Outcome Search(std::u16string path, std::u16string text) {
    return LinkDecision(DocumentSearchCall{std::move(path), std::move(text)});
}

// The path comes first here, but the text comes first in MissingFileMessage. Both are strings, so
// the compiler would not notice if they were swapped.
Outcome Message(std::u16string path, std::u16string text) {
    return LinkDecision(MissingFileMessage{std::move(text), std::move(path)});
}

// Expected where a command does nothing, be it for an unknown key, a missing table or an entry
// that gives it nothing to act on. The exit status tells some of these apart: 1 for the unknown
// key "Manual", 0 for the entry "empty".
const Outcome kNothing = LinkDecision(NoAction{});

struct ResolveCase {
    const char* fixture;
    std::u16string key;
    Outcome exec;
    Outcome open;
    // One failing command is enough for 1: with "nodoc", "exec" shows a message while "open" still
    // explores the folder.
    int status;
};

// The outcomes as the program's own decisions make them.
std::vector<ResolveCase> Cases() {
    const std::u16string clean = Folder("clean");
    const std::u16string broken = Folder("broken");
    // "nodir" lacks its "dir", and both commands need that text, so both end in this error.
    const std::u16string conversion = u"Could not convert variant of type (Null) into type (OleStr)";
    // Separators are kept as they were joined, never merged. For "readme", a "dir" ending in two
    // backslashes gets one more before the file name, which makes three. For "top", an empty "dir"
    // still adds its backslash after the folder text, and the directory is the folder text alone.
    // A web address is passed on by itself, without folder or directory. Keys must match exactly,
    // so "Manual" and "manual " find nothing.
    return {
        {"clean", u"manual", Search(clean + u"docs\\manual.doc", u"Раздел 2"),
         Shell(u"explore", clean + u"docs", std::nullopt), 0},
        {"clean", u"site", Shell(u"open", u"https://example.org:8080/guide", std::nullopt), kNothing, 0},
        {"clean", u"samples", Shell(u"explore", clean + u"Samples", std::nullopt),
         Shell(u"explore", clean + u"Samples", std::nullopt), 0},
        {"clean", u"top", Shell(u"open", clean + u"\\top.txt", clean), kNothing, 0},
        {"clean", u"readme", Shell(u"open", clean + u"docs\\\\\\readme.txt", clean + u"docs\\\\"),
         Shell(u"explore", clean + u"docs\\\\", std::nullopt), 0},
        {"clean", u"Manual", kNothing, kNothing, 1},
        {"clean", u"manual ", kNothing, kNothing, 1},
        {"broken", u"nodoc",
         Message(broken + u"docs\\absent.doc",
                 u"Метка \"nodoc\" указывает на несуществующий файл или папку: " + broken +
                     u"docs\\absent.doc"),
         Shell(u"explore", broken + u"docs", std::nullopt), 1},
        {"broken", u"nodir", ErrorBox{conversion}, ErrorBox{conversion}, 1},
        {"broken", u"lost", kNothing, kNothing, 1},
        {"broken", u"web", Shell(u"open", u"HTTP://example.org", std::nullopt), kNothing, 0},
        {"broken", u"empty", kNothing, kNothing, 0},
        {"missing-table", u"a", kNothing, kNothing, 1},
    };
}

TEST(Resolve, TellsWhatExecAndOpenDo) {
    for (const auto& c : Cases()) {
        // The cases share the assertions below, so a failure has to name the fixture and key it
        // belongs to.
        SCOPED_TRACE(std::string(c.fixture) + " " + Utf16ToUtf8(c.key));
        const ResolveReport report = Resolve(c.fixture, c.key);
        EXPECT_EQ(report.outcomes.exec, c.exec) << Utf16ToUtf8(DescribeOutcome(report.outcomes.exec));
        EXPECT_EQ(report.outcomes.open, c.open) << Utf16ToUtf8(DescribeOutcome(report.outcomes.open));
        EXPECT_EQ(ExitStatus(report.findings, report.unreadable), c.status);
    }
}

TEST(Resolve, TellsTheEntryAndThePathsBuiltFromIt) {
    const ResolveReport report = Resolve("broken", u"manual");
    ASSERT_TRUE(report.entry);
    EXPECT_EQ(report.entry->line, NodeLine(5));
    EXPECT_EQ(report.documentPath, Folder("broken") + u"docs\\manual.doc");
    EXPECT_EQ(report.folderPath, Folder("broken") + u"docs");
    EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kNothingFails);
}

TEST(Resolve, SaysItInWords) {
    const std::u16string folder = Folder("clean");
    // The table's path is passed in but does not appear in the expected text, which for this key
    // ends after the two commands.
    const std::string text =
        ResolveText(Resolve("clean", u"manual"), folder + u"ident.xml");
    const std::string line = NodeLine(4) ? " on line 4" : "";
    EXPECT_EQ(text, "key \"manual\": the entry" + line +
                        ": file \"manual.doc\", dir \"docs\", find \"Раздел 2\"\n"
                        "document path: " + Utf16ToUtf8(folder) + "docs\\manual.doc\n"
                        "folder path: " + Utf16ToUtf8(folder) + "docs\n"
                        "exec: document search: \"" + Utf16ToUtf8(folder) +
                        "docs\\manual.doc\", text \"Раздел 2\"\n"
                        "open: shell call: verb \"explore\", file \"" + Utf16ToUtf8(folder) +
                        "docs\", directory none\n");
}

TEST(Resolve, AnUnreadableTableShowsTheParseErrorForBothCommands) {
    const ResolveReport report = Resolve("parse-error", u"a");
    // Only the kind of outcome is checked, since the parsers word their errors differently.
    // Comparing the two commands then shows that both get the same text.
    EXPECT_TRUE(std::holds_alternative<ErrorBox>(report.outcomes.exec));
    EXPECT_EQ(report.outcomes.open, report.outcomes.exec);
    EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kUnreadable);
}

TEST(Resolve, WritesJsonForScripts) {
    const std::string json = ResolveJson(Resolve("broken", u"nodir"));
    // The absent "dir" is expected as null and not as an empty string, so a script can see what
    // caused the conversion error.
    const std::string line = NodeLine(7) ? "7" : "null";
    EXPECT_NE(json.find("\"entry\":{\"line\":" + line +
                        ",\"file\":\"manual.doc\",\"dir\":null,\"find\":\"\"}"),
              std::string::npos)
        << json;
    // A command's outcome is written as an array of calls, here with the error box as its single
    // element.
    EXPECT_NE(json.find("\"exec\":[{\"call\":\"error-box\",\"text\":\"Could not convert variant of "
                        "type (Null) into type (OleStr)\"}]"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"status\":1"), std::string::npos);
}

}  // namespace
}  // namespace guide::links_tool
