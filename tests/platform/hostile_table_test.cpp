// Damaged, hand-edited and hostile link tables: each gets its answer, the entry found for the
// key or a parse error, and never a hang, a crash or a fetch.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "links/link_table.h"
#include "platform/text.h"
#include "test_data.h"

namespace guide {
namespace {

using testing::ProgramFolderText;
using testing::ScratchFolder;
using testing::TestData;

const LinkEntry kEntry{u"k.doc", u"d", u"f"};

std::u16string HostileFolder(const char* table) {
    return ProgramFolderText(TestData() / "hostile" / table);
}

std::string CaseName(const char* table) {
    std::string name = table;
    for (char& c : name) if (c == '-') c = '_';
    return name;
}

struct FoundCase {
    const char* table;
    std::u16string key;
    LinkEntry entry;
};

const FoundCase kFoundCases[] = {
    {"depth-within-limit", u"k", kEntry},
    {"utf8-bom-declared-windows-1251", u"k", kEntry},  // the byte-order mark wins
    {"nul-after-root", u"k", kEntry},                  // the text ends at the first NUL
    {"astral-key", u"\U0001F600 \U0001D11E", LinkEntry{u"\U00010348.doc", u"d", u"f"}},
    {"astral-key-utf16", u"\U0001F600", LinkEntry{u"\U00010348.doc", u"d", u"f"}},
};

class FoundInHostileTable : public ::testing::TestWithParam<FoundCase> {};

TEST_P(FoundInHostileTable, KeyFindsItsEntry) {
    const FoundCase& c = GetParam();
    const auto files = CreateFileSystem();
    const auto xml = CreateXmlParser();
    try {
        EXPECT_EQ(ReadLinkEntry(c.key, HostileFolder(c.table), *files, *xml), c.entry);
    } catch (const EDOMParseError& e) {
        ADD_FAILURE() << Utf16ToUtf8(e.Message());
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, FoundInHostileTable, ::testing::ValuesIn(kFoundCases),
                         [](const auto& info) { return CaseName(info.param.table); });

// The reason is libxml2's own words, but for the refused DOCTYPE, which is ours.
struct RefusedCase {
    const char* table;
    std::u16string reason;
    int line;
};

const std::u16string kNotUtf8 = u"Input is not proper UTF-8, indicate encoding !\nBytes: ";

const RefusedCase kRefusedCases[] = {
    {"entity-expansion", kDocumentTypeRefused, 2},
    {"external-entity", kDocumentTypeRefused, 2},
    {"external-dtd", kDocumentTypeRefused, 2},
    {"undeclared-entity", u"Entity 'x' not defined", 3},
    {"deep-nesting", u"Excessive depth in document: 256 use XML_PARSE_HUGE option", 3},
    {"nul-in-attribute", u"Char 0x0 out of allowed range", 3},
    {"truncated-in-attribute", u"AttValue: ' expected", 3},
    {"truncated-before-end-tag", u"Premature end of data in tag t line 1", 5},
    {"utf16-declared-utf8-content", u"Document labelled UTF-16 but has UTF-8 content", 1},
    {"undefined-prefix-attribute", u"Namespace prefix p for x on e is not defined", 3},
    {"redefined-namespaced-attribute", u"Namespaced Attribute y in 'urn:x' redefined", 3},
    {"duplicate-attribute", u"Attribute arg redefined", 3},
    {"lone-surrogate-reference", u"xmlParseCharRef: invalid xmlChar value 55296", 3},
    // Bytes that are no UTF-8 in a table that says it is: the decoder's own reason.
    {"invalid-utf8-continuation", kNotUtf8 + u"0xC3 0x28 0x22 0x20", 4},
    {"invalid-utf8-overlong", kNotUtf8 + u"0xC0 0xAF 0x22 0x20", 4},
    {"invalid-utf8-truncated-sequence", kNotUtf8 + u"0xD0 0x2D 0x2D 0x3E", 6},
    {"invalid-utf8-surrogate", u"Char 0xD800 out of allowed range", 4},
    // Terminal control sequences in the faulty line: the line is reported as it stands, and
    // it is the checker's output that shows them escaped.
    {"control-sequences-in-faulty-line", u"invalid character in attribute value", 4},
    // A document type after a fault is still read by the parser, into a document of its own
    // that a parse ending at a later fault leaves behind.
    {"entity-after-faulty-declaration", u"Malformed declaration expecting version", 1},
};

class RefusedHostileTable : public ::testing::TestWithParam<RefusedCase> {
protected:
    // The parse error the table gives, or a test failure when it loads.
    EDOMParseError ParseError() {
        const auto files = CreateFileSystem();
        const auto xml = CreateXmlParser();
        try {
            ReadLinkEntry(u"k", HostileFolder(GetParam().table), *files, *xml);
        } catch (const EDOMParseError& e) {
            return e;
        }
        ADD_FAILURE() << "loaded";
        return EDOMParseError(u"", 0, u"");
    }
};

// Whatever the parser: a parse error with a reason, a DOCTYPE refused in our words.
TEST_P(RefusedHostileTable, IsAParseError) {
    const std::u16string reason = ParseError().Reason();
    EXPECT_FALSE(reason.empty());
    if (GetParam().reason == kDocumentTypeRefused) {
        EXPECT_EQ(Utf16ToUtf8(reason), Utf16ToUtf8(kDocumentTypeRefused));
    }
}

TEST_P(RefusedHostileTable, GivesTheParsersReasonAndLine) {
    const EDOMParseError error = ParseError();
    EXPECT_EQ(Utf16ToUtf8(error.Reason()), Utf16ToUtf8(GetParam().reason));
    EXPECT_EQ(error.Line(), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Corpus, RefusedHostileTable, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return CaseName(info.param.table); });

// Tables made here rather than committed: large, or sized by the platform's parser.
class HostileTableMade : public ::testing::Test {
protected:
    std::filesystem::path TablePath() const { return folder.Path() / "ident.xml"; }

    void Write(const std::string& content) {
        std::ofstream(TablePath(), std::ios::binary) << content;
    }

    LinkEntry Lookup() {
        return ReadLinkEntry(u"k", ProgramFolderText(folder.Path()), *files, *xml);
    }

    // The parse error the table gives, or a test failure when it loads.
    EDOMParseError ParseError() {
        try {
            Lookup();
        } catch (const EDOMParseError& e) {
            return e;
        }
        ADD_FAILURE() << "loaded";
        return EDOMParseError(u"", 0, u"");
    }

    ScratchFolder folder;
    std::unique_ptr<FileSystem> files = CreateFileSystem();
    std::unique_ptr<XmlParser> xml = CreateXmlParser();
};

std::string Attributes(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    return text;
}

// One entry carrying a thousand attributes, the four it needs last, is still found.
TEST_F(HostileTableMade, EntryWithAThousandAttributesIsFound) {
    Write("<t><g><e" + Attributes(996) + " arg=\"k\" file=\"k.doc\" dir=\"d\" find=\"f\"/></g></t>");
    EXPECT_EQ(Lookup(), kEntry);
}

// Refused from the bytes before any parser sees the element, whose duplicate check would take
// minutes; at the element's line.
TEST_F(HostileTableMade, ElementWithTooManyAttributesIsRefusedAtItsLine) {
    const std::string entry = "<e arg=\"k\" file=\"k.doc\" dir=\"d\" find=\"f\"";
    Write("<t>\n<g>\n" + entry + Attributes(997) + "/>\n</g></t>");
    const EDOMParseError crowded = ParseError();
    EXPECT_EQ(Utf16ToUtf8(crowded.Reason()), Utf16ToUtf8(kTooManyAttributes));
    EXPECT_EQ(crowded.Line(), 3);

    Write("<t><g><e" + Attributes(100'000) + "/></g></t>");
    EXPECT_EQ(Utf16ToUtf8(ParseError().Reason()), Utf16ToUtf8(kTooManyAttributes));

    // After a complete document: the bytes before the element parse cleanly by themselves.
    Write("<t><g>" + entry + "/></g></t>\n<x" + Attributes(1'001) + "/>");
    const EDOMParseError trailing = ParseError();
    EXPECT_EQ(Utf16ToUtf8(trailing.Reason()), Utf16ToUtf8(kTooManyAttributes));
    EXPECT_EQ(trailing.Line(), 2);
}

// Sparse: the size is there, the bytes need not be, for nothing of the file is read.
TEST_F(HostileTableMade, TableOverTheSizeLimitIsRefusedFromItsSize) {
    Write("<t><g><e arg=\"k\" file=\"k.doc\" dir=\"d\" find=\"f\"/></g></t>");
    const auto size = static_cast<std::uintmax_t>(MaxXmlFileSize()) + 1;
    std::filesystem::resize_file(TablePath(), size);
    const EDOMParseError error = ParseError();
    EXPECT_EQ(Utf16ToUtf8(error.Reason()), "Файл слишком велик: " + std::to_string(size) + " байт");
    EXPECT_EQ(error.Line(), 0);
}

// Far deeper than a recursive parse or walk could go on a thread's stack (about 4,000 levels
// with 1 MiB): every parser stops at its depth limit with a parse error.
TEST_F(HostileTableMade, NestingFarBeyondTheDepthLimitIsAParseError) {
    std::string table = "<t><g><e arg=\"k\" file=\"k.doc\" dir=\"d\" find=\"f\">";
    for (int i = 0; i < 20'000; ++i) table += "<n>";
    for (int i = 0; i < 20'000; ++i) table += "</n>";
    Write(table + "</e></g></t>");
    EXPECT_FALSE(ParseError().Reason().empty());
}

#ifndef _WIN32
// Natively only: the Windows loader caps a table far below this size.
TEST_F(HostileTableMade, EntryAtTheEndOfATwentyMegabyteTableIsFound) {
    {
        std::ofstream table(TablePath());
        table << "<t>\n<g>\n";
        const std::string filler(60, 'x');
        for (int i = 0; i < 200'000; ++i)
            table << "<e arg=\"k" << i << "\" file=\"" << filler
                  << ".doc\" dir=\"d\" find=\"f\"/>\n";
        table << "<e arg=\"k\" file=\"k.doc\" dir=\"d\" find=\"f\"/>\n</g>\n</t>\n";
    }
    ASSERT_GT(std::filesystem::file_size(TablePath()), 20'000'000u);
    const std::u16string programFolder = ProgramFolderText(folder.Path());
    EXPECT_EQ(ReadLinkEntry(u"k", programFolder, *files, *xml), kEntry);
    EXPECT_EQ(ReadLinkEntry(u"k199999", programFolder, *files, *xml),
              (LinkEntry{std::u16string(60, u'x') + u".doc", u"d", u"f"}));
    EXPECT_EQ(ReadLinkEntry(u"k200000", programFolder, *files, *xml), LinkEntry{});
}

// A FIFO in place of the table is no table: no entry, as for a missing one, and no wait for
// a writer that never comes.
TEST_F(HostileTableMade, FifoInPlaceOfTheTableHasNoEntries) {
    ASSERT_EQ(mkfifo(TablePath().c_str(), 0600), 0);
    EXPECT_EQ(Lookup(), LinkEntry{});
}
#endif

}  // namespace
}  // namespace guide
