#include "platform/windows_path_model.h"

#include <gtest/gtest.h>

#include <map>

#include "fixtures.h"
#include "platform/text.h"
#include "platform/windows_path.h"

namespace guide {
namespace {

using links_tool::testing::FixtureFolder;

TEST(WindowsUpperCase, MapsTheLettersNamesUse) {
    const std::pair<char16_t, char16_t> cases[] = {
        {u'a', u'A'}, {u'z', u'Z'}, {u'A', u'A'}, {u'1', u'1'}, {u'_', u'_'},
        {u'я', u'Я'}, {u'а', u'А'}, {u'ё', u'Ё'}, {u'ў', u'Ў'}, {u'Я', u'Я'},
        {u'é', u'É'}, {u'ÿ', u'Ÿ'}, {u'ß', u'ß'}, {u'÷', u'÷'}, {u'ł', u'Ł'}, {u'ž', u'Ž'}, {u'Ł', u'Ł'}, {u'ā', u'Ā'},
        {u'ω', u'Ω'}, {u'ς', u'ς'}, {u'ѣ', u'Ѣ'},
    };
    for (const auto& [lower, upper] : cases)
        EXPECT_EQ(WindowsUpperCase(lower), upper) << static_cast<int>(lower);
}

TEST(SameWindowsName, IgnoresLetterCaseOnly) {
    EXPECT_TRUE(SameWindowsName(u"Пособие.DOC", u"пособие.doc"));
    EXPECT_FALSE(SameWindowsName(u"manual.doc", u"manual.doc "));
    EXPECT_FALSE(SameWindowsName(u"manual.doc", u"manuel.doc"));
}

std::string Reduced(const WindowsPathNames& path) {
    std::string text;
    if (path.invalidCharacter) {
        // Appended piece by piece: GCC 12 warns falsely on literal + temporary here.
        text = "invalid ";
        text += Utf16ToUtf8(std::u16string(1, path.invalidCharacter));
        return text;
    }
    for (const auto& name : path.names) {
        if (!text.empty()) text += '|';
        text += Utf16ToUtf8(name.lookedUp);
        if (name.up) text += '^';
    }
    if (path.endsWithSeparator) text += '|';
    return text;
}

// The names Windows looks up, "|" between them and at the end for a trailing separator, "^"
// on a ".." that leaves the folder.
TEST(SplitWindowsPath, ReducesAsWindowsDoes) {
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
        {u"C:\\docs", "invalid :"},
        {u"docs\\a?.doc", "invalid ?"},
        {u"docs\\a\x1B.doc", "invalid \x1B"},
    };
    for (const auto& [relative, expected] : cases)
        EXPECT_EQ(Reduced(SplitWindowsPath(relative)), expected) << Utf16ToUtf8(relative);
}

TEST(SplitWindowsPath, KeepsEachNameAsWritten) {
    const WindowsPathNames path = SplitWindowsPath(u"docs.\\a.doc ");
    ASSERT_EQ(path.names.size(), 2u);
    EXPECT_EQ(path.names[0].written, u"docs.");
    EXPECT_EQ(path.names[1].written, u"a.doc ");
}

// A folder tree in memory, counting the listings asked for.
class FakeListing final : public FolderListing {
public:
    std::map<std::u16string, std::vector<FolderEntry>> folders;
    mutable int lists = 0;

    std::optional<std::vector<FolderEntry>> List(const std::u16string& folder) const override {
        ++lists;
        const auto found = folders.find(folder);
        if (found == folders.end()) return std::nullopt;
        return found->second;
    }
    char16_t Separator() const override { return u'/'; }
};

std::u16string Numbered(std::u16string prefix, int number) {
    prefix += DecimalText(number);
    return prefix;
}

TEST(WindowsPathModel, ListsEachFolderOnce) {
    FakeListing listing;
    std::vector<FolderEntry>& docs = listing.folders[u"g/docs/"];
    for (int i = 0; i < 1000; ++i) docs.push_back({Numbered(u"f", i), FolderEntry::Kind::File});
    listing.folders[u"g/"] = {{u"docs", FolderEntry::Kind::Folder}};
    const WindowsPathModel model(u"g/", listing);
    for (int i = 0; i < 1000; ++i) EXPECT_TRUE(model.FileExists(Numbered(u"g/DOCS\\F", i)));
    EXPECT_FALSE(model.FileExists(u"g/docs\\f1000"));
    EXPECT_EQ(listing.lists, 2);
}

TEST(WindowsPathModel, AnExactNameWinsOverOneInAnotherCase) {
    FakeListing listing;
    listing.folders[u"g/"] = {{u"Docs", FolderEntry::Kind::Folder}, {u"docs", FolderEntry::Kind::File}};
    const WindowsPathModel model(u"g/", listing);
    EXPECT_EQ(model.Find(u"g/docs").kind, FoundPath::Kind::File);
    EXPECT_EQ(model.Find(u"g/Docs").kind, FoundPath::Kind::Folder);
    const FoundPath other = model.Find(u"g/DOCS");
    EXPECT_EQ(other.kind, FoundPath::Kind::Folder);
    EXPECT_TRUE(other.caseDiffers);
    EXPECT_EQ(other.native, u"g/Docs");
}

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
        EXPECT_EQ(found.onDisk, c.onDiskOrMissing);
        const std::u16string below(c.onDiskOrMissing);
        std::u16string native = folder;
        for (char16_t ch : below) native += ch == u'\\' ? listing->Separator() : ch;
        EXPECT_EQ(found.native, below.empty() ? folder : native);
    }
}

using Kind = FoundPath::Kind;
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

TEST(WindowsPathModel, NamesTheFolderWhereANameIsMissing) {
    const auto listing = CreateFolderListing();
    const std::u16string folder = FixtureFolder("case") + listing->Separator();
    const FoundPath found = WindowsPathModel(folder, *listing).Find(folder + u"docs\\deeper\\x.doc");
    EXPECT_EQ(found.missingName, u"deeper");
    EXPECT_EQ(found.missingIn, u"Docs");
}

TEST(WindowsPathModel, TellsTheCharacterNoPathMayHold) {
    const auto listing = CreateFolderListing();
    const WindowsPathModel model(u"g/", *listing);
    EXPECT_EQ(model.Find(u"g/C:\\x").invalidCharacter, u':');
    EXPECT_EQ(model.Find(u"g/a|b").invalidCharacter, u'|');
}

}  // namespace
}  // namespace guide
