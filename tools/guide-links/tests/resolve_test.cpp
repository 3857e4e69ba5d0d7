#include <gtest/gtest.h>

#include "commands.h"
#include "fixtures.h"
#include "output.h"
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

Action Shell(std::u16string verb, std::u16string file, std::optional<std::u16string> directory) {
    return {Action::Kind::Shell, std::move(verb), std::move(file), std::move(directory), {}};
}

Action Search(std::u16string path, std::u16string text) {
    return {Action::Kind::Search, {}, std::move(path), std::nullopt, std::move(text)};
}

Action Box(Action::Kind kind, std::u16string tested, std::u16string text) {
    return {kind, {}, std::move(tested), std::nullopt, std::move(text)};
}

struct ResolveCase {
    const char* fixture;
    std::u16string key;
    std::vector<Action> exec;
    std::vector<Action> open;
    int status;
};

// The actions as the program's own ExecLink and OpenLinkFolder make them.
std::vector<ResolveCase> Cases() {
    const std::u16string clean = Folder("clean");
    const std::u16string broken = Folder("broken");
    const std::u16string conversion = u"Could not convert variant of type (Null) into type (OleStr)";
    return {
        {"clean", u"manual", {Search(clean + u"docs\\manual.doc", u"Раздел 2")},
         {Shell(u"explore", clean + u"docs", std::nullopt)}, 0},
        {"clean", u"site", {Shell(u"open", u"https://example.org:8080/guide", std::nullopt)}, {}, 0},
        {"clean", u"samples", {Shell(u"explore", clean + u"Samples", std::nullopt)},
         {Shell(u"explore", clean + u"Samples", std::nullopt)}, 0},
        {"clean", u"top", {Shell(u"open", clean + u"\\top.txt", clean)}, {}, 0},
        {"clean", u"readme", {Shell(u"open", clean + u"docs\\\\\\readme.txt", clean + u"docs\\\\")},
         {Shell(u"explore", clean + u"docs\\\\", std::nullopt)}, 0},
        {"clean", u"Manual", {}, {}, 1},
        {"clean", u"manual ", {}, {}, 1},
        {"broken", u"nodoc",
         {Box(Action::Kind::Message, broken + u"docs\\absent.doc",
              u"Метка \"nodoc\" указывает на несуществующий файл или папку: " + broken +
                  u"docs\\absent.doc")},
         {Shell(u"explore", broken + u"docs", std::nullopt)}, 1},
        {"broken", u"nodir", {Box(Action::Kind::ErrorBox, {}, conversion)},
         {Box(Action::Kind::ErrorBox, {}, conversion)}, 1},
        {"broken", u"lost", {}, {}, 1},
        {"broken", u"web", {Shell(u"open", u"HTTP://example.org", std::nullopt)}, {}, 0},
        {"broken", u"empty", {}, {}, 0},
        {"missing-table", u"a", {}, {}, 1},
    };
}

TEST(Resolve, RecordsWhatExecAndOpenDo) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(std::string(c.fixture) + " " + Utf16ToUtf8(c.key));
        const ResolveReport report = Resolve(c.fixture, c.key);
        EXPECT_EQ(report.actions.exec, c.exec);
        EXPECT_EQ(report.actions.open, c.open);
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
    ASSERT_EQ(report.actions.exec.size(), 1u);
    EXPECT_EQ(report.actions.exec[0].kind, Action::Kind::ErrorBox);
    EXPECT_EQ(report.actions.open, report.actions.exec);
    EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kUnreadable);
}

TEST(Resolve, WritesJsonForScripts) {
    const std::string json = ResolveJson(Resolve("broken", u"nodir"));
    const std::string line = NodeLine(7) ? "7" : "null";
    EXPECT_NE(json.find("\"entry\":{\"line\":" + line +
                        ",\"file\":\"manual.doc\",\"dir\":null,\"find\":\"\"}"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"exec\":[{\"call\":\"error-box\",\"text\":\"Could not convert variant of "
                        "type (Null) into type (OleStr)\"}]"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"status\":1"), std::string::npos);
}

}  // namespace
}  // namespace guide::links_tool
