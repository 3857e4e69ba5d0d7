/*
 * Tests the lookup of a Windows path below a folder of the host system. LookUpBelow takes the
 * folder and a relative path and returns in one PathLookup what was found, how it is spelled on
 * disk, or which name or character stopped it. The fixture folder "case" is read from disk, with
 * names in mixed case that a case-sensitive system would not match by itself.
 */
#include "windows_paths.h"

#include <gtest/gtest.h>

#include "fixtures.h"

namespace guide::links_tool {
namespace {

using testing::FixtureFolder;

// Capitals, digits and signs must come back unchanged, and so must ß, which has no single capital
// here. The code number is printed on failure, since a char16_t is hard to read in a message.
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

// Cyrillic letters are matched like Latin ones, but a trailing blank still makes a different name.
TEST(SameWindowsName, IgnoresLetterCaseOnly) {
    EXPECT_TRUE(SameWindowsName(u"Пособие.DOC", u"пособие.doc"));
    EXPECT_FALSE(SameWindowsName(u"manual.doc", u"manual.doc "));
    EXPECT_FALSE(SameWindowsName(u"manual.doc", u"manuel.doc"));
}

// The expected result for one relative path. An invalid path has a null last field, and the test
// then compares neither names nor spelling.
struct LookUpCase {
    const char16_t* relative;
    PathLookup::Kind kind;
    bool caseDiffers;
    const char16_t* onDiskOrMissing;  // the names on disk when found, the missing name else
};

class LookUpBelowTest : public ::testing::TestWithParam<LookUpCase> {};

// The fixture "case" holds Docs\manual.DOC and Docs\ПОСОБИЕ.TXT.
TEST_P(LookUpBelowTest, FindsAsWindowsWould) {
    const LookUpCase& c = GetParam();
    // The folder is passed without a separator at its end; the relative path may begin with one,
    // as a case below does.
    const PathLookup found = LookUpBelow(HostPath(FixtureFolder("case")), c.relative);
    EXPECT_EQ(found.kind, c.kind);
    EXPECT_EQ(found.caseDiffers, c.caseDiffers);
    if (c.kind == PathLookup::Kind::Nothing) {
        EXPECT_EQ(found.missingName, c.onDiskOrMissing);
    } else if (c.kind != PathLookup::Kind::Invalid) {
        EXPECT_EQ(found.onDisk, c.onDiskOrMissing);
    }
}

using Kind = PathLookup::Kind;
// Letter case is reported as different only when a name on disk is spelled otherwise:
// "Docs/manual.DOC" has another separator and still counts as the same. An empty path is the
// folder itself, with no names on disk. A file name followed by another name fails at that next
// name, "inner".
INSTANTIATE_TEST_SUITE_P(
    Cases, LookUpBelowTest,
    ::testing::Values(
        LookUpCase{u"Docs\\manual.DOC", Kind::File, false, u"Docs\\manual.DOC"},
        LookUpCase{u"docs\\MANUAL.doc", Kind::File, true, u"Docs\\manual.DOC"},
        LookUpCase{u"docs\\пособие.txt", Kind::File, true, u"Docs\\ПОСОБИЕ.TXT"},
        LookUpCase{u"Docs/manual.DOC", Kind::File, false, u"Docs\\manual.DOC"},
        LookUpCase{u"\\Docs\\\\manual.DOC", Kind::File, false, u"Docs\\manual.DOC"},
        LookUpCase{u"Docs\\.\\manual.DOC", Kind::File, false, u"Docs\\manual.DOC"},
        LookUpCase{u"nowhere\\..\\Docs\\manual.DOC", Kind::File, false, u"Docs\\manual.DOC"},
        LookUpCase{u"Docs\\manual.DOC. ", Kind::File, false, u"Docs\\manual.DOC"},
        LookUpCase{u"Docs", Kind::Folder, false, u"Docs"},
        LookUpCase{u"Docs\\", Kind::Folder, false, u"Docs"},
        LookUpCase{u"", Kind::Folder, false, u""},
        LookUpCase{u"Docs\\absent.doc", Kind::Nothing, false, u"absent.doc"},
        LookUpCase{u"Docs\\manual.DOC\\inner", Kind::Nothing, false, u"inner"},
        LookUpCase{u"C:\\Docs\\manual.DOC", Kind::Invalid, false, nullptr},
        LookUpCase{u"Docs\\manual?.DOC", Kind::Invalid, false, nullptr},
        LookUpCase{u"Docs\\manual.DOC:stream", Kind::Invalid, false, nullptr}));

// "docs" is found as "Docs" and reported that way; "deeper" is the first name not found, so the
// lookup never gets to x.doc.
TEST(LookUpBelow, NamesTheFolderWhereANameIsMissing) {
    const PathLookup found = LookUpBelow(HostPath(FixtureFolder("case")), u"docs\\deeper\\x.doc");
    EXPECT_EQ(found.missingName, u"deeper");
    EXPECT_EQ(found.missingIn, u"Docs");
}

// The refused character itself is returned, so that a message can name it.
TEST(LookUpBelow, TellsTheCharacterNoPathMayHold) {
    EXPECT_EQ(LookUpBelow(HostPath(FixtureFolder("case")), u"C:\\x").invalidCharacter, u':');
    EXPECT_EQ(LookUpBelow(HostPath(FixtureFolder("case")), u"a|b").invalidCharacter, u'|');
}

}  // namespace
}  // namespace guide::links_tool
