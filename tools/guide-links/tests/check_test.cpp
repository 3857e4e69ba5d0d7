/*
 * Runs CheckFolder on fixture folders and compares the findings with an exact, ordered list. Check
 * sets up the real platform for a fixture, ExpectFindings compares severity, kind, line and key,
 * and Mentions then looks for parts of a message. ExpectFindings stops with a fatal failure when
 * the number of findings is wrong, so its callers wrap it in ASSERT_NO_FATAL_FAILURE before they
 * index into the list. The last tests cover the printed text and the JSON.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "commands.h"
#include "fixtures.h"
#include "output.h"
#include "platform/text.h"
#include "platform_fixture.h"

namespace guide::links_tool {
namespace {

using testing::FixtureFolder;
using testing::NodeLine;

// The platform and the temporary folder are gone when this returns, so the report must not refer
// to anything they own.
CheckReport Check(const std::string& fixture) {
    testing::RealPlatform platform;
    return CheckFolder(ProgramFolder(FixtureFolder(fixture)), platform.Get());
}

// One finding as a test expects it. The line is the one in the fixture's ident.xml and goes
// through NodeLine before it is compared, so 0 (no line) stays 0, and on Windows each line is
// expected to be 0.
struct Expected {
    Severity severity;
    const char* kind;
    int line;
    std::optional<std::u16string> key;
};

// Puts the whole finding into the failure message, so a mismatch in one field also shows which
// finding it was. A finding without a key shows "-".
std::string Shown(const Finding& f) {
    return std::to_string(static_cast<int>(f.severity)) + " " + f.kind + " line " +
           std::to_string(f.line) + " key " + (f.key ? Utf16ToUtf8(*f.key) : "-") + ": " +
           Utf16ToUtf8(f.text);
}

void ExpectFindings(const CheckReport& report, const std::vector<Expected>& expected) {
    // The loop below indexes the findings by the expected count, so a different size must stop
    // here. ASSERT leaves only this function; the calling test goes on unless it checks for the
    // failure itself.
    ASSERT_EQ(report.findings.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Finding& f = report.findings[i];
        const Expected& e = expected[i];
        EXPECT_EQ(f.severity, e.severity) << Shown(f);
        EXPECT_EQ(f.kind, e.kind) << Shown(f);
        EXPECT_EQ(f.line, NodeLine(e.line)) << Shown(f);
        EXPECT_EQ(f.key, e.key) << Shown(f);
    }
}

// Looks for a part of the message, so a test fixes the words it cares about and leaves the rest of
// the sentence free.
bool Mentions(const Finding& finding, const std::u16string& text) {
    return finding.text.find(text) != std::u16string::npos;
}

TEST(Check, ACleanTableHasOnlyItsWebAddressToTell) {
    const CheckReport report = Check("clean");
    ASSERT_NO_FATAL_FAILURE(ExpectFindings(report, {{Severity::Note, "web-address", 5, u"site"}}));
    // A note does not count as a failure, so a table whose one finding is a note still passes.
    EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kNothingFails);
    EXPECT_TRUE(Mentions(report.findings[0], u"\"https://example.org:8080/guide\""));
}

// The movie beside the table: each key it sends is looked up as the program looks it up.
TEST(CheckMovie, ReportsWhatTheMovieSendsThatDoesNothing) {
    const CheckReport report = Check("movie");
    ASSERT_NO_FATAL_FAILURE(ExpectFindings(report, {
        {Severity::Error, "misplaced-key", 3, u"lost"},
        {Severity::Error, "unknown-key", 0, u"manul"},
        {Severity::Error, "unknown-key", 0, u"lost"},
        {Severity::Warning, "unknown-command", 0, std::nullopt},
        {Severity::Warning, "unknown-command", 0, std::nullopt},
        {Severity::Note, "unused-entry", 6, u"unused"},
    }));
    EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kSomethingFails);
    // One flag for each expected finding, in the same order. The unused entry counts as the
    // table's, since its line is there, although it takes the movie to know that nothing sends its
    // key.
    const std::vector<bool> inMovie = {false, true, true, true, true, false};
    for (std::size_t i = 0; i < inMovie.size(); ++i)
        EXPECT_EQ(report.findings[i].inMovie, inMovie[i]) << Shown(report.findings[i]);
    EXPECT_TRUE(Mentions(report.findings[1], u"frame 1: \"exec\" sends a key that no entry carries"));
    EXPECT_TRUE(Mentions(report.findings[2], u"sprite 3, frame 1: \"open\""));
    EXPECT_TRUE(Mentions(report.findings[2], u"only an element that is no entry carries"));
    // Commands are compared exactly: "FullScreen" differs from "fullscreen" only in letter case,
    // and "quit " in the next finding only by a trailing space, yet both are unknown.
    EXPECT_TRUE(Mentions(report.findings[3], u"button 8 (release): the movie sends \"FullScreen\""));
    EXPECT_TRUE(Mentions(report.findings[3], u"it acts on \"fullscreen\""));
    EXPECT_TRUE(Mentions(report.findings[4], u"\"quit \""));
    EXPECT_TRUE(report.movie.ends_with(u"main.swf"));
}

TEST(CheckMovie, AMovieThatSendsEveryKeyLeavesTheTableAsItWas) {
    const CheckReport report = Check("clean");
    // The list is exact, so it also shows that no key of the movie is unknown and no entry of the
    // table is unused.
    ASSERT_NO_FATAL_FAILURE(ExpectFindings(report, {{Severity::Note, "web-address", 5, u"site"}}));
    EXPECT_FALSE(report.movie.empty());
}

// Someone else's movie (translate-swf's fscommand test, BSD): three commands built from an
// undefined variable, so no entry can be called unused.
TEST(CheckMovie, ComputedCommandsAreNotedAndKeepEntriesFromBeingCalledUnused) {
    const CheckReport report = Check("movie-computed");
    ASSERT_NO_FATAL_FAILURE(ExpectFindings(report, {
        {Severity::Note, "computed-key", 0, std::nullopt},
        {Severity::Note, "computed-key", 0, std::nullopt},
        {Severity::Note, "computed-key", 0, std::nullopt},
    }));
    EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kNothingFails);
}

TEST(CheckMovie, ADamagedMovieIsAnErrorOfItsOwnAndTheTableIsStillJudged) {
    const CheckReport report = Check("movie-damaged");
    // Neither an unknown key nor an unused entry is listed: a movie that cannot be read tells
    // nothing about the keys it sends. The misplaced key comes from the table alone and is still
    // found.
    ASSERT_NO_FATAL_FAILURE(ExpectFindings(report, {
        {Severity::Error, "misplaced-key", 3, u"lost"},
        {Severity::Error, "unreadable-movie", 0, std::nullopt},
    }));
    EXPECT_TRUE(Mentions(report.findings[1], u"of the unpacked movie)")) << Shown(report.findings[1]);
    EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kSomethingFails);
}

// Shumway's LZMA test movie (Apache-2.0): an ActionScript 3 "quit", which needs no entry.
// Debian has no LZMA library for Windows, so the Windows checker says it cannot read it.
TEST(CheckMovie, AnLzmaMovieIsReadWhereTheBuildHasLzma) {
    const CheckReport report = Check("movie-lzma");
#ifdef _WIN32
    ASSERT_NO_FATAL_FAILURE(ExpectFindings(report, {{Severity::Error, "unreadable-movie", 0, std::nullopt}}));
    EXPECT_TRUE(Mentions(report.findings[0], u"cannot unpack LZMA")) << Shown(report.findings[0]);
#else
    // No finding at all means that the movie was unpacked and that its command was accepted
    // without a key in the table.
    EXPECT_TRUE(report.findings.empty());
#endif
}

// MAIN.SWF where the program asks for main.swf: read from the name found on disk, so its key
// is known and the table's one entry is used.
TEST(CheckMovie, AMovieFoundUnderAnotherLetterCaseIsRead) {
    const CheckReport report = Check("movie-case");
    ASSERT_NO_FATAL_FAILURE(ExpectFindings(report, {{Severity::Warning, "letter-case", 0, std::nullopt}}));
    EXPECT_TRUE(Mentions(report.findings[0], u"\"MAIN.SWF\"")) << Shown(report.findings[0]);
    // The report keeps the name the program asks for; the name found on disk is told in the
    // warning's message.
    EXPECT_TRUE(report.movie.ends_with(u"main.swf"));
}

TEST(CheckMovie, WithoutATableTheMovieIsOnlyRead) {
    const CheckReport report = Check("missing-table");
    // The missing table is the one finding. With no table to look keys up in, none is reported as
    // unknown.
    ASSERT_NO_FATAL_FAILURE(ExpectFindings(report, {{Severity::Error, "missing-table", 0, std::nullopt}}));
}

TEST(Check, ReportsEveryFaultOfTheBrokenTableInDocumentOrder) {
    const CheckReport report = Check("broken");
    ASSERT_NO_FATAL_FAILURE(ExpectFindings(report, {
        {Severity::Error, "misplaced-key", 3, u"lost"},
        {Severity::Error, "missing-document", 6, u"nodoc"},
        {Severity::Error, "missing-attribute", 7, u"nodir"},
        {Severity::Note, "duplicate-key", 8, u"manual"},
        {Severity::Error, "invalid-path", 9, u"drive"},
        {Severity::Error, "invalid-path", 9, u"drive"},
        {Severity::Error, "missing-folder", 10, u"nofolder"},
        {Severity::Error, "not-a-file", 11, u"folderfile"},
        {Severity::Error, "missing-document", 12, u"search"},
        {Severity::Error, "missing-folder", 12, u"search"},
        {Severity::Note, "web-address", 13, u"web"},
        {Severity::Note, "ignored-find", 13, u"web"},
        {Severity::Error, "invalid-path", 14, u"blank"},
        {Severity::Note, "does-nothing", 15, u"empty"},
        {Severity::Note, "keyless-entry", 16, std::nullopt},
        {Severity::Note, "misplaced-key", 18, u"manual"},
        {Severity::Error, "misplaced-key", 19, u"below"},
    }));
    EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kSomethingFails);
}

TEST(Check, SaysWhatTheUserWouldSeeAndWhichPathTheProgramBuilt) {
    const CheckReport report = Check("broken");
    // The text ends with a separator, so the expected paths below are made by appending the
    // table's words to it, as the program does.
    const std::u16string folder = ProgramFolder(FixtureFolder("broken")).Text();
    // The highest index used below is 8, so at least nine findings are needed.
    ASSERT_GE(report.findings.size(), 9u);
    const auto& missing = report.findings[1];
    // The backslash after "docs" is expected on each platform; only the folder text in front of it
    // uses the platform's own separator.
    EXPECT_TRUE(Mentions(missing, u"\"" + folder + u"docs\\absent.doc\""));
    EXPECT_TRUE(Mentions(missing, u"no \"absent.doc\" in \"docs\""));
    EXPECT_TRUE(Mentions(missing, u"Метка \"nodoc\" указывает на несуществующий файл или папку: " +
                                      folder + u"docs\\absent.doc"));
    EXPECT_TRUE(Mentions(report.findings[2], u"lacks \"dir\""));
    EXPECT_TRUE(Mentions(report.findings[2],
                         u"\"Could not convert variant of type (Null) into type (OleStr)\""));
    // A "dir" that names a drive is still appended to the program folder, so the colon lands
    // inside the path and makes it invalid. Finding 4 is about the document path and finding 5
    // about the folder that "open" explores.
    EXPECT_TRUE(Mentions(report.findings[4], u"\"" + folder + u"C:\\docs\\manual.doc\""));
    EXPECT_TRUE(Mentions(report.findings[4], u"no \":\""));
    EXPECT_TRUE(Mentions(report.findings[5], u"\"open\": the shell explores the folder \"" +
                                                 folder + u"C:\\docs\""));
    // Here both commands fail on the same folder, and one finding names them both instead of two
    // findings repeating it.
    EXPECT_TRUE(Mentions(report.findings[6], u"\"exec\" and \"open\""));
    EXPECT_TRUE(Mentions(report.findings[8], u"word processor"));
}

TEST(Check, AMissingTableIsAFailure) {
    // In the second fixture a folder bears the table's name. The program needs a file, so this
    // counts as a missing table too; the message tells the difference, as checked below.
    for (const char* fixture : {"missing-table", "folder-table"}) {
        const CheckReport report = Check(fixture);
        ASSERT_NO_FATAL_FAILURE(
            ExpectFindings(report, {{Severity::Error, "missing-table", 0, std::nullopt}}));
        EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kSomethingFails);
    }
    const CheckReport folderTable = Check("folder-table");
    ASSERT_EQ(folderTable.findings.size(), 1u);
    EXPECT_TRUE(Mentions(folderTable.findings[0], u"is a folder"));
}

TEST(Check, AnUnreadableTableGivesTheLoadersOwnMessage) {
    const std::u16string folder = ProgramFolder(FixtureFolder("parse-error")).Text();
    std::optional<EDOMParseError> loaderSays;
    // The parser is first asked directly about the same file, and the check must then give the
    // same line and words. This way the test need not know how either parser words its errors.
    try {
        // The visitor only asks for the next element, so the parser reads on until it meets the
        // fault.
        CreateXmlParser()->Read(folder + u"ident.xml", [](const XmlElement&) { return WalkStep::Next; });
    } catch (const EDOMParseError& error) {
        loaderSays = error;
    }
    // Without this, a fixture that parses without an error would leave nothing to dereference
    // below.
    ASSERT_TRUE(loaderSays);
    const CheckReport report = Check("parse-error");
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_EQ(report.findings[0].kind, "parse-error");
    // The loader's own line and words, whatever they are: libxml2 and MSXML word it differently.
    EXPECT_EQ(report.findings[0].line, loaderSays->Line());
#ifndef _WIN32
    // Wine's MSXML tells no line for a table cut short (line 0, the reason a bare "error").
    EXPECT_EQ(report.findings[0].line, 7);
#endif
    EXPECT_TRUE(Mentions(report.findings[0], WithClosingFullStop(loaderSays->Message())));
    // An unreadable table has an exit status of its own. The error finding alone would give
    // kSomethingFails, as it does for a missing table, so the unreadable flag must take
    // precedence.
    EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kUnreadable);
}

TEST(Check, WarnsWhereLetterCaseDiffersFromTheNamesOnDisk) {
    const CheckReport report = Check("case");
    // Each entry gives two warnings, the first of them about the document path. They do not fail
    // the check, because Windows finds the files in spite of the different case.
    ASSERT_NO_FATAL_FAILURE(ExpectFindings(report, {
        {Severity::Warning, "letter-case", 3, u"manual"},
        {Severity::Warning, "letter-case", 3, u"manual"},
        {Severity::Warning, "letter-case", 4, u"cyrillic"},
        {Severity::Warning, "letter-case", 4, u"cyrillic"},
    }));
    EXPECT_TRUE(Mentions(report.findings[0], u"\"Docs\\manual.DOC\""));
    // Letter case has to be ignored for Cyrillic names as well as for Latin ones, or this document
    // would be reported as missing.
    EXPECT_TRUE(Mentions(report.findings[2], u"\"Docs\\ПОСОБИЕ.TXT\""));
    EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kNothingFails);
}

TEST(Check, FindsTheTableWhateverTheCaseOfItsName) {
    const CheckReport report = Check("upper-case-table");
    ASSERT_NO_FATAL_FAILURE(ExpectFindings(report, {
        {Severity::Warning, "letter-case", 0, std::nullopt},
        {Severity::Note, "web-address", 3, u"site"},
    }));
    EXPECT_TRUE(Mentions(report.findings[0], u"\"IDENT.XML\""));
    EXPECT_EQ(ExitStatus(report.findings, report.unreadable), kNothingFails);
}

TEST(Check, PrintsOneLinePerFindingWithTheTableAndLine) {
    const CheckReport report = Check("broken");
    const std::string text = CheckText(report);
    // Seventeen findings take one line each and the summary takes the last: 11 errors, 0 warnings
    // and 6 notes make 17, and one more gives 18.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);
    const std::string table = Utf16ToUtf8(report.table);
    // Where the parser tells no line, NodeLine gives 0, and the number is expected to be left out
    // together with its colon.
    const std::string line = NodeLine(6) ? ":6" : "";
    EXPECT_NE(text.find(table + line + ": error: key \"nodoc\": \"exec\": the document"), std::string::npos);
    const std::string keyless = NodeLine(16) ? ":16" : "";
    EXPECT_NE(text.find(table + keyless + ": note: an entry without \"arg\""), std::string::npos);
    EXPECT_TRUE(text.ends_with("\n11 errors, 0 warnings, 6 notes\n")) << text;
}

TEST(Check, WritesJsonForScripts) {
    const CheckReport report = Check("missing-table");
    std::string table;
    // Doubles the backslashes of a Windows path as JSON requires. Nothing else is escaped here, so
    // the comparison relies on a fixture path without quotation marks or control characters.
    for (char c : Utf16ToUtf8(report.table)) {
        if (c == '\\') table += '\\';
        table += c;
    }
    // Cuts off the nine characters of "ident.xml" and puts the movie's name in their place. The
    // name holds no backslash, so the escaping above has not changed its length.
    const std::string movie = table.substr(0, table.size() - 9) + "main.swf";
    EXPECT_EQ(CheckJson(report),
              "{\"table\":\"" + table + "\",\"movie\":\"" + movie +
              "\",\"status\":1,\"findings\":[{\"severity\":\"error\","
              "\"kind\":\"missing-table\",\"line\":null,\"key\":null,\"file\":\"table\","
              "\"message\":\"\\\"" + table +
              "\\\" does not exist: every \\\"exec\\\" and \\\"open\\\" does nothing\"}]}\n");
}

}  // namespace
}  // namespace guide::links_tool
