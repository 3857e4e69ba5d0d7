/*
 * Tests how a path written for Windows is read and then found on disk, on whatever system the
 * tests run. SplitWindowsPath first reduces the text to the names to look up, or stops at a
 * character no name may hold; WindowsPathModel then matches those names, folder by folder, against
 * what a FolderListing returns, ignoring letter case. Some tests use a listing in memory, to count
 * calls and to build trees at will; others use the machine's own listing on fixture or temporary
 * folders. The upper-case mapping is tested by itself, since matching names rests on it.
 */
#include "platform/windows_path_model.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "fixtures.h"
#include "platform/text.h"
#include "platform/windows_path.h"

namespace guide {
namespace {

using links_tool::testing::FixtureFolder;

// The distance between a small letter and its capital varies, so no single offset will do: я is
// 0x20 above Я, ё is 0x50 above Ё, and ÿ has its capital outside Latin-1. In some pairs the
// capital has the even code (ā, ґ), in others the odd one (ž, ӂ). The sign ÷ lies among the small
// letters but must stay as it is; subtracting 0x20 would make it ×. The final ς stays too,
// although Unicode gives it a capital.
TEST(WindowsUpperCase, MapsTheLettersNamesUse) {
    const std::pair<char16_t, char16_t> cases[] = {
        {u'a', u'A'}, {u'z', u'Z'}, {u'A', u'A'}, {u'1', u'1'}, {u'_', u'_'},
        {u'я', u'Я'}, {u'а', u'А'}, {u'ё', u'Ё'}, {u'ў', u'Ў'}, {u'Я', u'Я'},
        {u'é', u'É'}, {u'ÿ', u'Ÿ'}, {u'ß', u'ß'}, {u'÷', u'÷'}, {u'ł', u'Ł'}, {u'ž', u'Ž'}, {u'Ł', u'Ł'}, {u'ā', u'Ā'},
        {u'ω', u'Ω'}, {u'ς', u'ς'}, {u'ѣ', u'Ѣ'},
        // The rest of the Cyrillic block, as Windows maps it: Ukrainian, Kazakh, Tatar, ...
        {u'ѐ', u'Ѐ'}, {u'џ', u'Џ'}, {u'ѡ', u'Ѡ'}, {u'ҁ', u'Ҁ'}, {u'҂', u'҂'}, {u'ҋ', u'Ҋ'},
        {u'ґ', u'Ґ'}, {u'Ґ', u'Ґ'}, {u'қ', u'Қ'}, {u'ү', u'Ү'}, {u'ҿ', u'Ҿ'}, {u'Ҿ', u'Ҿ'},
        {u'Ӏ', u'Ӏ'}, {u'ӂ', u'Ӂ'}, {u'Ӂ', u'Ӂ'}, {u'ӎ', u'Ӎ'}, {u'ӏ', u'Ӏ'}, {u'ӑ', u'Ӑ'},
        {u'ә', u'Ә'}, {u'ө', u'Ө'}, {u'ӿ', u'Ӿ'}, {u'Ӿ', u'Ӿ'},
    };
    for (const auto& [lower, upper] : cases)
        EXPECT_EQ(WindowsUpperCase(lower), upper) << static_cast<int>(lower);
}

// The blank at the end counts here: dropping trailing dots and blanks is the work of
// SplitWindowsPath, not of the name comparison.
TEST(SameWindowsName, IgnoresLetterCaseOnly) {
    EXPECT_TRUE(SameWindowsName(u"Пособие.DOC", u"пособие.doc"));
    EXPECT_FALSE(SameWindowsName(u"manual.doc", u"manual.doc "));
    EXPECT_FALSE(SameWindowsName(u"manual.doc", u"manuel.doc"));
}

// Writes a split path as one line for the table below. It uses the looked-up form of each name, so
// the dots and blanks that were dropped show in the result.
std::string Reduced(const WindowsPathNames& path) {
    std::string text;
    // Zero means that no character was refused. Otherwise the character alone is the result, and
    // the names are left out.
    if (path.invalidCharacter) {
        // Appended piece by piece: GCC 12 warns falsely on literal + temporary here.
        text = "invalid ";
        text += Utf16ToUtf8(std::u16string(1, path.invalidCharacter));
        return text;
    }
    for (const auto& name : path.names) {
        if (!text.empty()) text += '|';
        text += Utf16ToUtf8(name.lookedUp);
        // The mark is needed because the text is not enough: "..." before a separator loses one
        // dot and is looked up as "..", yet it is an ordinary name and no way up.
        if (name.up) text += '^';
    }
    if (path.endsWithSeparator) text += '|';
    return text;
}

// The names Windows looks up, "|" between them and at the end for a trailing separator, "^"
// on a ".." that leaves the folder.
TEST(SplitWindowsPath, ReducesAsWindowsDoes) {
    // Three rules meet here. A ".." takes away the name before it, and stays only when no name is
    // left: in "..\x\..\..\a.doc" the second ".." removes x and the third leaves the folder. A
    // name before a separator loses one trailing dot but keeps its blanks. The end of the whole
    // path loses all its dots and blanks, so "docs\. ." becomes "docs\" and counts as ending with
    // a separator, while in "docs\." the last name is a plain "." and leaves no separator behind.
    const std::pair<const char16_t*, const char*> cases[] = {
        {u"docs\\a.doc", "docs|a.doc"},
        {u"docs/a.doc", "docs|a.doc"},
        {u"\\docs\\\\a.doc", "docs|a.doc"},
        {u"docs\\", "docs|"},
        {u"", ""},
        {u"docs\\.\\a.doc", "docs|a.doc"},
        {u"docs\\.", "docs"},
        {u"docs\\.\\", "docs|"},
        {u"x\\y\\..\\..\\docs", "docs"},
        {u"..\\a.doc", "..^|a.doc"},
        {u"..\\..\\a.doc", "..^|..^|a.doc"},            // a ".." after one that left stays
        {u"x\\..\\..\\a.doc", "..^|a.doc"},
        {u"..\\x\\..\\..\\a.doc", "..^|..^|a.doc"},
        {u"docs\\..", ""},
        // Trailing dots and blanks go only at the end of the whole path.
        {u"docs \\a.doc", "docs |a.doc"},
        {u" docs\\a.doc", " docs|a.doc"},
        {u"docs.\\a.doc", "docs|a.doc"},
        {u"docs..\\a.doc", "docs.|a.doc"},
        {u"docs...\\a.doc", "docs..|a.doc"},
        {u"docs\\a.doc. . ", "docs|a.doc"},
        {u"docs \\.", "docs "},
        {u"docs\\. .", "docs|"},
        // "..." is a name, never a way up; a ".." after it takes it away like any other.
        {u"...\\a.doc", "..|a.doc"},
        {u"...\\..\\docs", "docs"},
        {u"docs\\...", "docs|"},
        // The characters Windows refuses in a name below a folder, and the blank it takes.
        {u"C:\\docs", "invalid :"},
        {u"docs\\a?.doc", "invalid ?"},
        {u"docs\\*.doc", "invalid *"},
        {u"docs\\<a>.doc", "invalid <"},
        {u"docs\\a>.doc", "invalid >"},
        {u"docs\\\"a\".doc", "invalid \""},
        {u"docs\\a|b.doc", "invalid |"},
        {u"docs\\a\x1B.doc", "invalid \x1B"},
        {u"docs\\a\x1F.doc", "invalid \x1F"},
        {u"\x01", "invalid \x01"},
        {u"docs\\a b.doc", "docs|a b.doc"},
        {u"docs\\a\x7F.doc", "docs|a\x7F.doc"},
    };
    for (const auto& [relative, expected] : cases)
        EXPECT_EQ(Reduced(SplitWindowsPath(relative)), expected) << Utf16ToUtf8(relative);
}

// The form as written is kept beside the looked-up one, so that a message can quote the name the
// way the path has it: "docs." is looked up as "docs" but must be reported with its dot.
TEST(SplitWindowsPath, KeepsEachNameAsWritten) {
    const WindowsPathNames path = SplitWindowsPath(u"docs.\\a.doc ");
    ASSERT_EQ(path.names.size(), 2u);
    EXPECT_EQ(path.names[0].written, u"docs.");
    EXPECT_EQ(path.names[1].written, u"a.doc ");
}

// A folder tree in memory, counting the listings asked for.
class FakeListing final : public FolderListing {
public:
    // The keys are compared exactly, so they must be spelled as the model asks for them: native
    // separators, names as on disk, and a separator at the end.
    std::map<std::u16string, std::vector<FolderEntry>> folders;
    // Mutable because List is const and still has to count.
    mutable int lists = 0;

    std::optional<std::vector<FolderEntry>> List(const std::u16string& folder) const override {
        ++lists;
        const auto found = folders.find(folder);
        // An unknown folder gives no list at all, which is different from a folder that is there
        // and empty.
        if (found == folders.end()) return std::nullopt;
        return found->second;
    }
    // Fixed for all systems, so the native paths expected in these tests are the same everywhere.
    char16_t Separator() const override { return u'/'; }
};

std::u16string Numbered(std::u16string prefix, int number) {
    prefix += DecimalText(number);
    return prefix;
}

TEST(WindowsPathModel, ListsEachFolderOnce) {
    FakeListing listing;
    // The reference stays valid when "g/" is added below, since a std::map does not move its
    // elements.
    std::vector<FolderEntry>& docs = listing.folders[u"g/docs/"];
    for (int i = 0; i < 1000; ++i) docs.push_back({Numbered(u"f", i), FolderEntry::Kind::File});
    listing.folders[u"g/"] = {{u"docs", FolderEntry::Kind::Folder}};
    const WindowsPathModel model(u"g/", listing);
    // The folder is asked for as "DOCS" here and as "docs" after the loop. Both must lead to the
    // one stored listing of "g/docs/".
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(model.FileExists(Numbered(u"g/DOCS\\F", i)));
    EXPECT_FALSE(model.FileExists(u"g/docs\\f1000"));
    // One listing of "g/" and one of "g/docs/" serve all 1001 lookups, the failed one included.
    EXPECT_EQ(listing.lists, 2);
}

// Each ".." leaves one more folder, in the path as in the names found on disk.
TEST(WindowsPathModel, EveryWayUpLeavesOneMoreFolder) {
    FakeListing listing;
    // The ways up are kept in the path instead of being worked out: the parent of "g/a/b/" is
    // listed as "g/a/b/../". Only the folder two levels up holds x.doc, so a lookup that climbs
    // once must miss it.
    listing.folders[u"g/a/b/"] = {};
    listing.folders[u"g/a/b/../"] = {};
    listing.folders[u"g/a/b/../../"] = {{u"x.doc", FolderEntry::Kind::File}};
    const WindowsPathModel model(u"g/a/b/", listing);
    const FoundPath found = model.Find(u"g/a/b/..\\..\\X.DOC");
    EXPECT_EQ(found.kind, FoundPath::Kind::File);
    // The names on disk are joined with backslashes, as in the program's own paths; the native
    // path uses the separator of the listing.
    EXPECT_EQ(found.onDisk, u"..\\..\\x.doc");
    EXPECT_EQ(found.native, u"g/a/b/../../x.doc");
    EXPECT_EQ(model.Find(u"g/a/b/..\\x.doc").kind, FoundPath::Kind::Nothing);
    const FoundPath up = model.Find(u"g/a/b/..\\..");
    EXPECT_EQ(up.kind, FoundPath::Kind::Folder);
    EXPECT_EQ(up.native, u"g/a/b/../..");
    EXPECT_EQ(model.Find(u"g/a/b/..\\..\\..").kind, FoundPath::Kind::Nothing);  // not listed
}

TEST(WindowsPathModel, AnEntryNeitherFileNorFolderIsNothing) {
    FakeListing listing;
    listing.folders[u"g/"] = {{u"pipe", FolderEntry::Kind::Other}};
    // This listing would let a lookup go on below "pipe". The kind of the entry has to stop it,
    // even when the path ends with a separator.
    listing.folders[u"g/pipe/"] = {{u"x.doc", FolderEntry::Kind::File}};
    const WindowsPathModel model(u"g/", listing);
    EXPECT_EQ(model.Find(u"g/pipe").kind, FoundPath::Kind::Nothing);
    EXPECT_EQ(model.Find(u"g/PIPE\\").kind, FoundPath::Kind::Nothing);
    EXPECT_FALSE(model.FileExists(u"g/pipe"));
}

// This machine's listing: what a FIFO and each kind of symbolic link count as.
TEST(WindowsPathModel, SpecialEntriesOnDiskAreNeitherFileNorFolder) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "guide-links-special-entries";
    // Clears what an earlier run may have left: a skip or a failed ASSERT returns before the
    // removal at the end, and mkfifo fails when the name is taken.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "dir");
    std::ofstream(folder / "file.doc") << "x";
    std::error_code failed;
    // The first link is also the trial: where links are not allowed the error code is set and the
    // test is skipped. The later calls have no error code and would throw.
    std::filesystem::create_symlink(folder / "file.doc", folder / "to-file", failed);
    if (failed) GTEST_SKIP() << "symbolic links cannot be made here: " << failed.message();
    std::filesystem::create_directory_symlink(folder / "dir", folder / "to-dir");
    // A link may be made to a target that does not exist. It appears in the listing but must count
    // as nothing, under its exact name as well as in another case.
    std::filesystem::create_symlink(folder / "gone.doc", folder / "dangling");
    std::vector<std::pair<std::u16string, FoundPath::Kind>> cases = {
        {u"file.doc", FoundPath::Kind::File},  {u"dir", FoundPath::Kind::Folder},
        {u"to-file", FoundPath::Kind::File},   {u"to-dir", FoundPath::Kind::Folder},
        {u"dangling", FoundPath::Kind::Nothing}, {u"DANGLING", FoundPath::Kind::Nothing},
    };
#ifndef _WIN32
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "fifo", folder / "to-fifo");
    cases.push_back({u"fifo", FoundPath::Kind::Nothing});
    cases.push_back({u"to-fifo", FoundPath::Kind::Nothing});
#endif
    const auto listing = CreateFolderListing();
    // The program folder is given with its separator at the end, because names are appended to it
    // directly.
    const WindowsPathModel model(folder.u16string() + listing->Separator(), *listing);
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(model.Find(model.ProgramFolder() + name).kind, kind) << Utf16ToUtf8(name);
    std::filesystem::remove_all(folder);
}

TEST(WindowsPathModel, AnExactNameWinsOverOneInAnotherCase) {
    FakeListing listing;
    // Such a pair can exist where the file system tells case apart. "docs" must find the file
    // although "Docs" comes first, so an entry that differs only in case may not end the search.
    // "DOCS" matches neither exactly and gets the first of the two, with the difference reported.
    listing.folders[u"g/"] = {{u"Docs", FolderEntry::Kind::Folder}, {u"docs", FolderEntry::Kind::File}};
    const WindowsPathModel model(u"g/", listing);
    EXPECT_EQ(model.Find(u"g/docs").kind, FoundPath::Kind::File);
    EXPECT_EQ(model.Find(u"g/Docs").kind, FoundPath::Kind::Folder);
    const FoundPath other = model.Find(u"g/DOCS");
    EXPECT_EQ(other.kind, FoundPath::Kind::Folder);
    EXPECT_TRUE(other.caseDiffers);
    EXPECT_EQ(other.native, u"g/Docs");
}

// One path below the fixture folder and what must be found for it. The last field is null for an
// invalid path, where there is neither a found nor a missing name.
struct FindCase {
    const char16_t* relative;
    FoundPath::Kind kind;
    bool caseDiffers;
    const char16_t* onDiskOrMissing;  // the names on disk when found, the missing name else
};

class WindowsPathModelOnDisk : public ::testing::TestWithParam<FindCase> {};

// The fixture "case" holds Docs\manual.DOC and Docs\ПОСОБИЕ.TXT; read through this machine's
// own listing (FindFirstFileExW on Windows).
TEST_P(WindowsPathModelOnDisk, FindsAsWindowsWould) {
    const FindCase& c = GetParam();
    const auto listing = CreateFolderListing();
    const std::u16string folder = FixtureFolder("case") + listing->Separator();
    const FoundPath found = WindowsPathModel(folder, *listing).Find(folder + c.relative);
    EXPECT_EQ(found.kind, c.kind);
    EXPECT_EQ(found.caseDiffers, c.caseDiffers);
    if (c.kind == FoundPath::Kind::Nothing) {
        EXPECT_EQ(found.missingName, c.onDiskOrMissing);
    } else if (c.kind != FoundPath::Kind::Invalid) {
        // Reached only for a file or a folder, so the expected text is not null here.
        EXPECT_EQ(found.onDisk, c.onDiskOrMissing);
        const std::u16string below(c.onDiskOrMissing);
        std::u16string native = folder;
        // The expected native path is the folder followed by the names on disk, each backslash
        // replaced by this machine's separator.
        for (char16_t ch : below) native += ch == u'\\' ? listing->Separator() : ch;
        EXPECT_EQ(found.native, below.empty() ? folder : native);
    }
}

using Kind = FoundPath::Kind;
// The path is reduced before anything is looked up, so "nowhere\..\Docs" succeeds without a folder
// "nowhere". A missing name is given as written: "Docs..." keeps its three dots although "Docs.."
// is looked up. With "manual.DOC\" each name exists, but a file cannot stand where a folder is
// asked for; the result is nothing, with an empty missing name.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowsPathModelOnDisk,
    ::testing::Values(
        FindCase{u"Docs\\manual.DOC", Kind::File, false, u"Docs\\manual.DOC"},
        FindCase{u"docs\\MANUAL.doc", Kind::File, true, u"Docs\\manual.DOC"},
        FindCase{u"docs\\пособие.txt", Kind::File, true, u"Docs\\ПОСОБИЕ.TXT"},
        FindCase{u"Docs/manual.DOC", Kind::File, false, u"Docs\\manual.DOC"},
        FindCase{u"\\Docs\\\\manual.DOC", Kind::File, false, u"Docs\\manual.DOC"},
        FindCase{u"Docs\\.\\manual.DOC", Kind::File, false, u"Docs\\manual.DOC"},
        FindCase{u"nowhere\\..\\Docs\\manual.DOC", Kind::File, false, u"Docs\\manual.DOC"},
        FindCase{u"Docs\\manual.DOC. ", Kind::File, false, u"Docs\\manual.DOC"},
        FindCase{u"Docs.\\manual.DOC", Kind::File, false, u"Docs\\manual.DOC"},
        FindCase{u"Docs \\manual.DOC", Kind::Nothing, false, u"Docs "},
        FindCase{u"Docs...\\manual.DOC", Kind::Nothing, false, u"Docs..."},
        FindCase{u"...\\manual.DOC", Kind::Nothing, false, u"..."},
        FindCase{u"Docs\\manual.DOC\\", Kind::Nothing, false, u""},
        FindCase{u"Docs", Kind::Folder, false, u"Docs"},
        FindCase{u"Docs\\", Kind::Folder, false, u"Docs"},
        FindCase{u"", Kind::Folder, false, u""},
        FindCase{u"Docs\\absent.doc", Kind::Nothing, false, u"absent.doc"},
        FindCase{u"Docs\\manual.DOC\\inner", Kind::Nothing, false, u"inner"},
        FindCase{u"C:\\Docs\\manual.DOC", Kind::Invalid, false, nullptr},
        FindCase{u"Docs\\manual?.DOC", Kind::Invalid, false, nullptr},
        FindCase{u"Docs\\manual.DOC:stream", Kind::Invalid, false, nullptr}));

// The search stops at the first name it cannot find, so x.doc plays no part. The folder is
// reported as spelled on disk, "Docs", not as asked for.
TEST(WindowsPathModel, NamesTheFolderWhereANameIsMissing) {
    const auto listing = CreateFolderListing();
    const std::u16string folder = FixtureFolder("case") + listing->Separator();
    const FoundPath found = WindowsPathModel(folder, *listing).Find(folder + u"docs\\deeper\\x.doc");
    EXPECT_EQ(found.missingName, u"deeper");
    EXPECT_EQ(found.missingIn, u"Docs");
}

TEST(WindowsPathModel, TellsTheCharacterNoPathMayHold) {
    const auto listing = CreateFolderListing();
    // No folder "g/" is set up for this test: a forbidden character is found in the text of the
    // path, whatever is on disk.
    const WindowsPathModel model(u"g/", *listing);
    EXPECT_EQ(model.Find(u"g/C:\\x").invalidCharacter, u':');
    EXPECT_EQ(model.Find(u"g/a|b").invalidCharacter, u'|');
}

}  // namespace
}  // namespace guide
