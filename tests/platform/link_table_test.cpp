// The link table read from real files through the platform's own XML parser and file test.

#include <gtest/gtest.h>

#include <fstream>

#include "links/link_table.h"
#include "platform/text.h"
#include "test_data.h"

namespace guide {
namespace {

using testing::ProgramFolderText;
using testing::ScratchFolder;
using testing::TestData;

// Looks up keys in tables kept with the tests. googletest builds the fixture anew for each test,
// so the file test and the parser are shared by the lookups of one test only.
class LinkTable : public ::testing::Test {
protected:
    // A table is named by its folder, not its file: ReadLinkEntry takes a program folder and looks
    // for ident.xml in it.
    LinkEntry Read(const std::string& table, const std::u16string& key) {
        return ReadLinkEntry(key, ProgramFolderText(TestData() / "tables" / table), *files, *xml);
    }

    // The parse error a table gives, or a test failure when it loads.
    EDOMParseError ParseErrorOf(const std::string& table) {
        try {
            // The key does not matter here: the load has to fail before any entry could be given
            // back.
            Read(table, u"k");
        } catch (const EDOMParseError& e) {
            return e;
        }
        ADD_FAILURE() << table << " loaded";
        // ADD_FAILURE lets the test go on, and a function that returns a value cannot use FAIL(),
        // so the caller gets an empty error and its own checks fail as well.
        return EDOMParseError(u"", 0, u"");
    }

    std::unique_ptr<FileSystem> files = CreateFileSystem();
    std::unique_ptr<XmlParser> xml = CreateXmlParser();
};

struct LookupCase {
    const char* why;
    std::u16string key;
    LinkEntry expected;
};

// An expected {} is the empty entry. An entry whose attributes are all empty gives the same result
// as a key that is not there, so "all-empty" and "nothing" cannot be told apart by the caller.
TEST_F(LinkTable, LookupsInOneTable) {
    const LookupCase cases[] = {
        {"first of two entries with the key", u"manual", {u"manual.doc", u"docs", u"Section 2"}},
        {"empty file and find", u"samples", {u"", u"samples", u""}},
        {"found in the second group, whatever the element's name", u"second",
         {u"second.doc", u"s", u"f"}},
        {"references replaced", u"a&b", {u"\u0444<>", u"", u""}},
        {"empty arg matches the empty key", u"", {u"empty-key.doc", u"", u""}},
        {"three empty attributes", u"all-empty", {}},
        {"other attributes ignored", u"extra", {u"e.doc", u"d", u"t"}},
        {"directly under the root: a group, never an entry", u"lost", {}},
        {"below an entry: never looked at", u"deeper", {}},
        {"inside CDATA: only text", u"cdata", {}},
        {"prefixed arg is another attribute", u"prefixed", {}},
        {"keys compare case-sensitively", u"case", {}},
        {"blanks are part of the key", u"blank", {}},
        {"with its blanks it matches", u" blank ", {u"blank.doc", u"", u""}},
        {"no such key", u"nothing", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Read("basic", c.key), c.expected) << c.why;
}

// An attribute that is absent differs from one that is empty: the empty one reads as an empty
// text, the absent one throws once its entry is the match.
TEST_F(LinkTable, FoundEntryLackingAnAttributeIsAConversionError) {
    // "dup": the first entry lacks "dir", and the complete later one is never tried.
    for (const char16_t* key : {u"dup", u"no-dir", u"prefixed-file"}) {
        try {
            Read("basic", key);
            ADD_FAILURE() << Utf16ToUtf8(key) << " was read";
        } catch (const EVariantTypeCastError& e) {
            EXPECT_EQ(e.Message(), u"Could not convert variant of type (Null) into type (OleStr)");
        }
    }
}

TEST_F(LinkTable, ChildlessRootHoldsNoEntry) {
    EXPECT_EQ(Read("childless-root", u"k"), LinkEntry{});
}

// Neither case is an error. A folder named ident.xml exists but is no file, so it is answered like
// a missing table and never reaches the parser as a fault.
TEST_F(LinkTable, MissingTableOrFolderOfThatNameGivesTheEmptyEntry) {
    ScratchFolder folder;
    const std::u16string programFolder = ProgramFolderText(folder.Path());
    EXPECT_EQ(ReadLinkEntry(u"k", programFolder, *files, *xml), LinkEntry{});
    std::filesystem::create_directory(folder.Path() / "ident.xml");
    EXPECT_EQ(ReadLinkEntry(u"k", programFolder, *files, *xml), LinkEntry{});
}

// Both lookups use the same file test and parser, so a table remembered by either of them would
// show up as "before.doc" in the second.
TEST_F(LinkTable, EditedTableTakesEffectAtTheNextLookup) {
    ScratchFolder folder;
    const auto write = [&](const char* file) {
        // The stream is a temporary: it closes at the end of this statement, so the text is in the
        // file before the next lookup opens it. Opening also empties the file, so nothing of the
        // first table stays.
        std::ofstream(folder.Path() / "ident.xml")
            << "<t><g><e arg=\"k\" file=\"" << file << "\" dir=\"\" find=\"\"/></g></t>";
    };
    write("before.doc");
    EXPECT_EQ(ReadLinkEntry(u"k", ProgramFolderText(folder.Path()), *files, *xml).file, u"before.doc");
    write("after.doc");
    EXPECT_EQ(ReadLinkEntry(u"k", ProgramFolderText(folder.Path()), *files, *xml).file, u"after.doc");
}

struct ParseErrorCase {
    const char* table;
    std::u16string reason;  // libxml2's own words, but for the refused DOCTYPE, which is ours
    int line;
};

// Two tests walk these rows: one asks only for a usable reason and holds for whatever parser is in
// use, the other compares the exact words and line.
const ParseErrorCase kParseErrors[] = {
    {"empty", u"Document is empty", 1},
    {"declaration-only", u"Start tag expected, '<' not found", 2},
    {"text-only", u"Start tag expected, '<' not found", 1},
    {"unsupported-encoding", u"Unsupported encoding x-no-such-encoding", 1},
    {"doctype", kDocumentTypeRefused, 2},
};

// Whatever the parser: a reason of its own, without the line break some parsers end it with
// (the message puts its own after it).
TEST_F(LinkTable, TablesThatCannotBeLoadedAreParseErrors) {
    for (const auto& c : kParseErrors) {
        SCOPED_TRACE(c.table);
        const std::u16string reason = ParseErrorOf(c.table).Reason();
        // back() on an empty string is undefined, so an empty reason must end the test here.
        ASSERT_FALSE(reason.empty());
        const char16_t last = reason.back();
        EXPECT_TRUE(last != u'\r' && last != u'\n' && last != u' ') << "no trailing line break or blank";
    }
}

TEST_F(LinkTable, ParseErrorsGiveTheParsersReasonAndLine) {
    for (const auto& c : kParseErrors) {
        SCOPED_TRACE(c.table);
        const EDOMParseError error = ParseErrorOf(c.table);
        EXPECT_EQ(Utf16ToUtf8(error.Reason()), Utf16ToUtf8(c.reason));
        EXPECT_EQ(error.Line(), c.line);
    }
}

// The message is the reason, the line number and the line's text, parted by CR LF. The text is cut
// to 40 characters: with its four leading blanks, this line ends at file="broken.doc, just before
// the closing quote.
TEST_F(LinkTable, FaultyLineTwelveIsNamedWithItsText) {
    const EDOMParseError error = ParseErrorOf("faulty-line-12");
    const std::u16string line12 = u"    <entry arg=\"broken\" file=\"broken.doc\" dir=\"\" find=\"\"></wrong>";
    EXPECT_EQ(Utf16ToUtf8(error.Message()),
              Utf16ToUtf8(u"Opening and ending tag mismatch: entry line 12 and wrong\r\nLine: 12\r\n" +
                          line12.substr(0, 40)));
}

// To libxml2 an undeclared prefix is a namespace error, which by itself leaves the document
// well-formed; the table must be refused all the same.
TEST_F(LinkTable, UndeclaredNamespacePrefixIsAParseError) {
    const EDOMParseError error = ParseErrorOf("namespace-error");
    EXPECT_EQ(Utf16ToUtf8(error.Reason()), "Namespace prefix y on entry is not defined");
    EXPECT_EQ(error.Line(), 3);
}

// The same Cyrillic table in several encodings, declared or marked by a byte-order mark.
class EncodedTable : public LinkTable, public ::testing::WithParamInterface<const char*> {};

// One expectation serves all the encodings, so a wrongly decoded letter in the key loses the
// entry, and one in the values shows in the comparison.
TEST_P(EncodedTable, GivesCorrectUtf16Texts) {
    EXPECT_EQ(Read(GetParam(), u"Глава 1"), (LinkEntry{u"Документ.doc", u"Тексты", u"Введение"}));
}

INSTANTIATE_TEST_SUITE_P(Encodings, EncodedTable,
                         ::testing::Values("windows-1251", "koi8-r", "cp866", "utf-16-bom",
                                           "utf-8-no-declaration"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // googletest allows only letters, digits and underscores in these
                             // names: "utf-16-bom" becomes "utf_16_bom".
                             for (char& c : name) if (c == '-') c = '_';
                             return name;
                         });

}  // namespace
}  // namespace guide
