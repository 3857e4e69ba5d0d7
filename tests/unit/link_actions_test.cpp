/*
 * Checks how a link entry turns into an action, first by calling the single steps (address test,
 * path building, the two decisions) with literal entries, then by running the whole route from key
 * to effect. The fixture puts an XML table into a fake platform, and the link functions look the
 * key up there, decide and carry the decision out. The fakes and the search recorder write to one
 * shared log, so comparing that log checks which effects took place and in what order. The
 * fixture's helpers empty the log before each action, so what they return belongs to that action
 * alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "fakes.h"
#include "links/link_actions.h"
#include "links/link_table.h"

namespace guide {
namespace {

using testing::Element;
using testing::FakePlatform;
using testing::Log;
using testing::U8;

// The same text names the table in the fake file set and in the fake XML documents; if the two
// differed, a lookup would find no table or no content.
constexpr char16_t kTable[] = u"C:\\Guide\\ident.xml";
constexpr PathStyle kWindows = PathStyle::Windows;

// Writes searches into the log the platform fakes use, so a search, a shell call and a message box
// can all be compared as plain log lines.
class RecordingSearch final : public DocumentSearch {
public:
    explicit RecordingSearch(Log& log) : log_(log) {}
    void SearchInWordDocument(const std::u16string& path, const std::u16string& text) override {
        log_.push_back("search " + U8(path) + " for " + U8(text));
    }

private:
    // Refers to the platform's own log rather than a copy, so clearing that log also drops earlier
    // searches.
    Log& log_;
};

class LinkActions : public ::testing::Test {
protected:
    // The table file exists from the start. Without it a lookup ends with no effect, and the tests
    // that expect one would fail.
    LinkActions() { platform.files.files.insert(kTable); }

    // Makes the table hold one entry under the key "k".
    void Link(std::u16string file, std::u16string dir, std::u16string find) {
        // Three levels: the root, a group without attributes, and the entry. The assignment
        // replaces the whole document, so a second call leaves nothing of the first link.
        platform.xml.documents[kTable] = Element(
            {}, {Element({}, {Element({{u"arg", u"k"}, {u"file", file}, {u"dir", dir}, {u"find", find}})})});
    }

    Log Exec(const std::u16string& key = u"k") {
        platform.log.clear();
        ExecLink(context, key);
        // Returned by value, so a later action cannot change a result already taken. When the
        // action throws, this line is not reached and the test reads platform.log itself.
        return platform.log;
    }

    Log Open(const std::u16string& key = u"k") {
        platform.log.clear();
        OpenLinkFolder(context, key);
        return platform.log;
    }

    // The order of these members matters: search binds to platform.log, and context to
    // platform.services and search, so platform has to be constructed first.
    FakePlatform platform;
    RecordingSearch search{platform.log};
    LinkContext context{platform.services, testing::kMainWindow, search};
};

TEST(IsWebAddress, SchemeDecides) {
    // The colon belongs to the match and nothing is needed after it: "http:" passes, while "http"
    // and "httpx:" fail. The scheme must also stand at the very start, which rules out a leading
    // blank or folder.
    const std::pair<std::u16string, bool> cases[] = {
        {u"http://example.org/a", true},
        {u"https://example.org/a", true},
        {u"http:", true},                          // the bare scheme still counts
        {u"HTTPS://example.org", true},            // scheme letters in any case
        {u"hTtP://example.org:8080/x?y=1:2", true},  // ports and later colons are fine
        {u" http://example.org", false},           // a blank in front
        {u"ftp://example.org", false},
        {u"httpx://example.org", false},
        {u"http", false},
        {u"htt:", false},
        {u"", false},
        {u"docs\\http:", false},
    };
    for (const auto& [file, expected] : cases) EXPECT_EQ(IsWebAddress(file), expected) << U8(file);
}

TEST(LinkPaths, JoinedByPlainConcatenation) {
    // The folder text already ends in a backslash. A document path is folder, dir, one more
    // backslash, then file, and that backslash is added even when dir is empty or ends in one,
    // hence the doubled ones below.
    const std::u16string folder = u"C:\\Guide\\";
    EXPECT_EQ(DocumentPath(folder, {u"a.doc", u"docs", u""}, kWindows), u"C:\\Guide\\docs\\a.doc");
    EXPECT_EQ(DocumentPath(folder, {u"a.doc", u"", u""}, kWindows), u"C:\\Guide\\\\a.doc");
    EXPECT_EQ(DocumentPath(folder, {u"a.doc", u"docs\\", u""}, kWindows), u"C:\\Guide\\docs\\\\a.doc");
    // A drive letter gets no special treatment; the text is appended like any other file name.
    EXPECT_EQ(DocumentPath(folder, {u"D:\\a.doc", u"", u""}, kWindows), u"C:\\Guide\\\\D:\\a.doc");
    // A folder path is folder plus dir with no separator after it, so an empty dir gives the
    // program folder as it stands.
    EXPECT_EQ(FolderPath(folder, {u"", u"docs", u""}, kWindows), u"C:\\Guide\\docs");
    EXPECT_EQ(FolderPath(folder, {u"", u"", u""}, kWindows), u"C:\\Guide\\");
}


// The platform's file test over a set of paths, counting the tests.
class CountingFiles final : public FileSystem {
public:
    // Paths match by exact text, so one backslash more or less makes a file count as missing.
    std::set<std::u16string> files;
    // Mutable because the interface's FileExists is const, yet each call has to be counted.
    mutable int tests = 0;
    bool FileExists(const std::u16string& path) const override {
        ++tests;
        return files.count(path) != 0;
    }
};

constexpr char16_t kFolder[] = u"C:\\Guide\\";

// A directory of nullopt means none is passed, which is not the same as an empty text. The show
// state is fixed here, so comparing whole calls checks it too.
ShellCall Shell(std::u16string verb, std::u16string file, std::optional<std::u16string> directory) {
    return {std::move(verb), std::move(file), std::move(directory), kShowNormal};
}

// The key "k" is part of the text, so this suits only decisions made for that key. The path
// appears twice, inside the text and as a value of its own.
MissingFileMessage Missing(const std::u16string& path) {
    return {u"Метка \"k\" указывает на несуществующий файл или папку: " + path, path};
}

// When fileExists is true, the path built from the entry is put into the fake file set; fileTests
// is the exact number of existence tests the decision may make.
struct ExecCase {
    const char* why;
    std::u16string file, dir, find;
    bool fileExists;
    LinkDecision decision;
    int fileTests;
};

TEST(DecideExec, DecisionTable) {
    // The cases pin the order of the choice: a web address in file comes first, then a file with a
    // find text (search), then a file alone (existence test, open or message), then a dir alone
    // (explore), and otherwise nothing. A find text without a file changes nothing.
    const ExecCase cases[] = {
        {"web address, dir and find ignored", u"https://example.org/a:b", u"docs", u"text", false,
         Shell(u"open", u"https://example.org/a:b", std::nullopt), 0},
        {"bare scheme", u"http:", u"", u"", false, Shell(u"open", u"http:", std::nullopt), 0},
        {"search without existence test", u"a.doc", u"docs", u"Раздел 2", false,
         DocumentSearchCall{u"C:\\Guide\\docs\\a.doc", u"Раздел 2"}, 0},
        {"an existing file with a search text: still no existence test", u"a.doc", u"docs", u"x",
         true, DocumentSearchCall{u"C:\\Guide\\docs\\a.doc", u"x"}, 0},
        {"no web address: search on the built path", u"ftp://host/a.doc", u"", u"x", false,
         DocumentSearchCall{u"C:\\Guide\\\\ftp://host/a.doc", u"x"}, 0},
        {"existing file opens in its folder", u"a.doc", u"docs", u"", true,
         Shell(u"open", u"C:\\Guide\\docs\\a.doc", u"C:\\Guide\\docs"), 1},
        {"existing file, empty dir: program folder", u"a.doc", u"", u"", true,
         Shell(u"open", u"C:\\Guide\\\\a.doc", u"C:\\Guide\\"), 1},
        {"missing file", u"a.doc", u"docs", u"", false, Missing(u"C:\\Guide\\docs\\a.doc"), 1},
        {"missing file, empty dir shows the doubled backslash", u"a.doc", u"", u"", false,
         Missing(u"C:\\Guide\\\\a.doc"), 1},
        {"drive letter is appended and names nothing", u"D:\\a.doc", u"", u"", false,
         Missing(u"C:\\Guide\\\\D:\\a.doc"), 1},
        {"folder link, whether or not it exists", u"", u"docs", u"text", false,
         Shell(u"explore", u"C:\\Guide\\docs", std::nullopt), 0},
        {"blanks are a file text", u" ", u"", u"", false, Missing(u"C:\\Guide\\\\ "), 1},
        {"only a find text", u"", u"", u"text", false, NoAction{}, 0},
        {"all empty", u"", u"", u"", false, NoAction{}, 0},
    };
    for (const auto& c : cases) {
        const LinkEntry entry{c.file, c.dir, c.find};
        // A fresh object for each case starts the count at 0 and carries over no file from the
        // case before.
        CountingFiles files;
        // Built with DocumentPath so that doubled backslashes match what the decision asks for;
        // the spelling itself is checked in the LinkPaths tests.
        if (c.fileExists) files.files.insert(DocumentPath(kFolder, entry, kWindows));
        EXPECT_EQ(DecideExec(u"k", entry, kFolder, kWindows, files), c.decision) << c.why;
        EXPECT_EQ(files.tests, c.fileTests) << c.why;
    }
}

TEST(DecideExec, NoEntryDoesNothing) {
    CountingFiles files;
    // NoAction is wrapped so that both sides of the comparison have the decision type.
    EXPECT_EQ(DecideExec(u"k", std::nullopt, kFolder, kWindows, files), LinkDecision(NoAction{}));
    EXPECT_EQ(files.tests, 0);
}

TEST(DecideOpen, ShowsOnlyTheFolder) {
    // Only dir counts here: a web address in file is ignored, and an empty dir gives no action
    // whatever the other texts say. A single blank is not trimmed, so it counts as a folder name.
    const std::pair<std::optional<LinkEntry>, LinkDecision> cases[] = {
        {LinkEntry{u"https://example.org", u"docs", u"text"},
         Shell(u"explore", u"C:\\Guide\\docs", std::nullopt)},
        {LinkEntry{u"a.doc", u"docs\\", u""}, Shell(u"explore", u"C:\\Guide\\docs\\", std::nullopt)},
        {LinkEntry{u"", u" ", u""}, Shell(u"explore", u"C:\\Guide\\ ", std::nullopt)},
        {LinkEntry{u"a.doc", u"", u"text"}, NoAction{}},
        {LinkEntry{u"", u"", u""}, NoAction{}},
        {std::nullopt, NoAction{}},
    };
    for (const auto& [entry, decision] : cases) EXPECT_EQ(DecideOpen(entry, kFolder, kWindows), decision);
}

// A POSIX system reads the same table texts as native paths under its program folder,
// whose own backslashes (legal in a POSIX name) stay.
TEST(LinkPaths, PosixStyleJoinsWithSlashesAndWritesTheTablesBackslashesAsSlashes) {
    const std::u16string folder = u"/home/a\\b/guide/";
    // The separator rule is the same as for Windows, only with a slash: "docs\\sub\\" becomes
    // "docs/sub/", and the added slash makes it "docs/sub//".
    const std::pair<LinkEntry, std::u16string> documents[] = {
        {{u"a.doc", u"docs", u""}, u"/home/a\\b/guide/docs/a.doc"},
        {{u"a.doc", u"", u""}, u"/home/a\\b/guide//a.doc"},
        {{u"Part 1\\a.doc", u"docs\\sub\\", u""}, u"/home/a\\b/guide/docs/sub//Part 1/a.doc"},
        {{u"D:\\a.doc", u"", u""}, u"/home/a\\b/guide//D:/a.doc"},
    };
    for (const auto& [entry, path] : documents)
        EXPECT_EQ(DocumentPath(folder, entry, PathStyle::Posix), path);
    EXPECT_EQ(FolderPath(folder, {u"", u"docs\\sub", u""}, PathStyle::Posix),
              u"/home/a\\b/guide/docs/sub");
    // With no files registered the decision must be the message, whose text and path both have to
    // show the converted slashes.
    CountingFiles files;
    EXPECT_EQ(DecideExec(u"k", LinkEntry{u"a.doc", u"docs\\x", u""}, folder, PathStyle::Posix,
                         files),
              LinkDecision(Missing(u"/home/a\\b/guide/docs/x/a.doc")));
    EXPECT_EQ(DecideOpen(LinkEntry{u"", u"docs\\x", u""}, folder, PathStyle::Posix),
              LinkDecision(Shell(u"explore", u"/home/a\\b/guide/docs/x", std::nullopt)));
}

TEST_F(LinkActions, CarriesOutEachKindOfDecision) {
    const std::pair<LinkDecision, Log> cases[] = {
        {NoAction{}, {}},
        {Shell(u"open", u"C:\\Guide\\a.doc", u"C:\\Guide\\"),
         {"shell open C:\\Guide\\a.doc params=<none> dir=C:\\Guide\\ show=1 owner=main"}},
        {Shell(u"explore", u"C:\\Guide\\docs", std::nullopt),
         {"shell explore C:\\Guide\\docs params=<none> dir=<none> show=1 owner=main"}},
        {Missing(u"C:\\Guide\\a.doc"),
         {"box: Метка \"k\" указывает на несуществующий файл или папку: C:\\Guide\\a.doc"}},
        {DocumentSearchCall{u"C:\\Guide\\a.doc", u"Раздел"}, {"search C:\\Guide\\a.doc for Раздел"}},
    };
    for (const auto& [decision, effects] : cases) {
        // This loop calls CarryOut directly, not through a helper that clears the log, so it must
        // do so itself.
        platform.log.clear();
        CarryOut(context, decision);
        EXPECT_EQ(platform.log, effects);
    }
}

// Look up, decide, carry out: the table's entry and the platform's file test reach the decision.
TEST_F(LinkActions, ExecAndOpenCarryOutTheDecisionForTheKeysEntry) {
    Link(u"a.doc", u"docs", u"");
    EXPECT_EQ(Exec(), Log{"box: Метка \"k\" указывает на несуществующий файл или папку: C:\\Guide\\docs\\a.doc"});
    // Adding this one path turns the same link from a message into an open call.
    platform.files.files.insert(u"C:\\Guide\\docs\\a.doc");
    EXPECT_EQ(Exec(), Log{"shell open C:\\Guide\\docs\\a.doc params=<none> dir=C:\\Guide\\docs show=1 owner=main"});
    EXPECT_EQ(Open(), Log{"shell explore C:\\Guide\\docs params=<none> dir=<none> show=1 owner=main"});
    // The file still exists, but the find text now sends the link to the search instead.
    Link(u"a.doc", u"docs", u"Раздел");
    EXPECT_EQ(Exec(), Log{"search C:\\Guide\\docs\\a.doc for Раздел"});
}

TEST_F(LinkActions, MessageNamesTheArgumentWithItsBlanks) {
    // Written out by hand because Link always uses the key "k". The blanks must survive both the
    // lookup and the message.
    platform.xml.documents[kTable] = Element(
        {}, {Element({}, {Element({{u"arg", u" Ключ "}, {u"file", u"a.doc"}, {u"dir", u""}, {u"find", u""}})})});
    EXPECT_EQ(Exec(u" Ключ "),
              Log{"box: Метка \" Ключ \" указывает на несуществующий файл или папку: C:\\Guide\\\\a.doc"});
}

TEST_F(LinkActions, UnknownKeyOrMissingTableDoesNothing) {
    Link(u"a.doc", u"docs", u"");
    EXPECT_EQ(Exec(u"other"), Log{});
    EXPECT_EQ(Open(u"other"), Log{});
    // This removes the table as well, since its path is in the same set.
    platform.files.files.clear();
    EXPECT_EQ(Exec(), Log{});
    EXPECT_EQ(Open(), Log{});
    // The two loads come from the lookups of "other", which have to read the table to learn that
    // the key is absent; the two after the clearing add none.
    EXPECT_EQ(platform.xml.loads, 2) << "a missing table is never loaded";
}

TEST_F(LinkActions, LookupFailureEndsTheActionBeforeAnyStep) {
    // The entry has no dir attribute at all, which is not the same as an empty one: the lookup
    // throws instead of treating it as empty text.
    platform.xml.documents[kTable] =
        Element({}, {Element({}, {Element({{u"arg", u"k"}, {u"file", u"a.doc"}, {u"find", u""}})})});
    EXPECT_THROW(Exec(), EVariantTypeCastError);
    EXPECT_TRUE(platform.log.empty());
    // From here on the load itself fails, so the parse error appears before any entry is read.
    platform.xml.failure = EDOMParseError(u"broken", 1, u"<");
    EXPECT_THROW(Open(), EDOMParseError);
    EXPECT_TRUE(platform.log.empty());
}

TEST_F(LinkActions, TableIsReleasedAfterEveryLookup) {
    Link(u"a.doc", u"docs", u"");
    Exec();
    EXPECT_EQ(platform.xml.liveDocuments, 0);
    // An entry with only its key makes the lookup throw while the document is open, so the release
    // has to happen during unwinding too.
    platform.xml.documents[kTable] = Element({}, {Element({}, {Element({{u"arg", u"k"}})})});
    EXPECT_THROW(Exec(), EVariantTypeCastError);
    EXPECT_EQ(platform.xml.liveDocuments, 0);
}

}  // namespace
}  // namespace guide
