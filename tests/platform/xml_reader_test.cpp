// The native reader on files made by the test: exact lines in long tables, the faulty line's
// own text whatever its line ends, encoding errors, and paths that are no regular file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <fstream>

#include "links/link_table.h"
#include "test_data.h"

namespace guide {
namespace {

using testing::ScratchFolder;

// Hands the table's path straight to the reader, with no existence test before it. Each test has
// one file, and every Write replaces its content.
class TableFile : public ::testing::Test {
protected:
    std::u16string Write(const std::string& content) {
        // Binary mode keeps the line ends and the encoded bytes just as the test gives them.
        std::ofstream(folder.Path() / "ident.xml", std::ios::binary) << content;
        return Path();
    }

    std::u16string Path() const { return (folder.Path() / "ident.xml").u16string(); }

    // The parse error the file gives, or a test failure when it reads.
    EDOMParseError ParseErrorOf(const std::string& content) {
        try {
            // An entry "k" ahead of the fault must not hide it: some callers put one there and
            // still expect the error.
            FindTableEntry(*xml, Write(content), u"k");
        } catch (const EDOMParseError& e) {
            return e;
        }
        ADD_FAILURE() << "read without error";
        return EDOMParseError(u"", 0, u"");
    }

    ScratchFolder folder;
    std::unique_ptr<XmlParser> xml = CreateXmlParser();
};

// libxml2 keeps a node's line in 16 bits, so numbers above 65,535 need another source.
TEST_F(TableFile, LinesPast65535AreExact) {
    std::string table = "<table>\n<group>\n";
    for (int line = 3; line < 70'003; ++line) table += "<e arg=\"k" + std::to_string(line) + "\"/>\n";
    table += "<e arg=\"late\" file=\"\" dir=\"\" find=\"\"/>\n";
    const std::u16string path = Write(table + "</group>\n</table>\n");

    const auto late = FindTableEntry(*xml, path, u"late");
    ASSERT_TRUE(late);
    EXPECT_EQ(late->line, 70'003);
    int lastLine = 0;
    // Each visit overwrites the number, so the last node's line is left. End tags are no nodes, so
    // that is the "late" entry.
    WalkTable(*xml, path, false, [&](const TableNode& node) {
        lastLine = node.line;
        return WalkStep::Next;
    });
    EXPECT_EQ(lastLine, 70'003);

    const EDOMParseError error = ParseErrorOf(table + "</wrong>\n</group>\n</table>\n");
    EXPECT_EQ(error.Line(), 70'004);
    EXPECT_EQ(error.LineText(), u"</wrong>");
}

// Holds for ASCII only, where the high byte of each unit is zero: "<" becomes 3C 00 after the mark
// FF FE.
std::string Utf16LittleEndianWithMark(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

struct LineTextCase {
    const char* why;
    std::string content;
    std::u16string lineText;
};

// The expected text has neither line end nor byte-order mark, and it is decoded: the byte C0 in
// windows-1251 comes back as U+0410.
TEST_F(TableFile, FaultyLineTextIsThatLineAlone) {
    const LineTextCase cases[] = {
        {"line feeds", "<t>\n<g>\n<e arg=\"a\"></x>\n</g></t>", u"<e arg=\"a\"></x>"},
        {"carriage returns and line feeds", "<t>\r\n<g>\r\n<e arg=\"a\"></x>\r\n</g></t>",
         u"<e arg=\"a\"></x>"},
        {"carriage returns alone", "<t>\r<g>\r<e arg=\"a\"></x>\r</g></t>", u"<e arg=\"a\"></x>"},
        {"both mixed", "<t>\r\n<g>\r<e arg=\"a\"></x>\r\n</g></t>", u"<e arg=\"a\"></x>"},
        {"UTF-8 byte-order mark before line 1", "\xEF\xBB\xBF<t><g></x></g></t>",
         u"<t><g></x></g></t>"},
        {"UTF-16 byte-order mark before line 1", Utf16LittleEndianWithMark("<t><g></x></g></t>"),
         u"<t><g></x></g></t>"},
        {"declared single-byte encoding, carriage returns alone",
         "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r<t>\r<e arg=\"\xC0\"></x>\r</t>",
         u"<e arg=\"\u0410\"></x>"},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseErrorOf(c.content).LineText(), c.lineText) << c.why;
}

std::string Attributes(int count) {
    std::string text;
    // The numbered names all differ, so a crowded element has no duplicate attribute that could be
    // reported in place of the crowding.
    for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"\"";
    return text;
}

// The parser itself counts line feeds only.
TEST_F(TableFile, LineNumbersCountEveryKindOfLineEnd) {
    // The ends of lines 1 to 4 in turn.
    const std::pair<const char*, std::array<std::string, 4>> endings[] = {
        {"line feeds", {"\n", "\n", "\n", "\n"}},
        {"carriage returns and line feeds", {"\r\n", "\r\n", "\r\n", "\r\n"}},
        {"carriage returns alone", {"\r", "\r", "\r", "\r"}},
        {"CR LF first, then CR alone", {"\r\n", "\r", "\r\n", "\r"}},
        {"CR alone first, then CR LF", {"\r", "\r\n", "\r", "\r\n"}},
        {"LF and CR alone", {"\n", "\r", "\n", "\r"}},
    };
    for (const auto& [why, end] : endings) {
        const std::string entries = "<t>" + end[0] + "<g>" + end[1] + "<e arg=\"a\"/>" + end[2] +
                                    "<e arg=\"k\" file=\"f\" dir=\"\" find=\"\"/>" + end[3];
        const auto entry = FindTableEntry(*xml, Write(entries + "</g></t>"), u"k");
        ASSERT_TRUE(entry) << why;
        EXPECT_EQ(entry->line, 4) << why;

        const EDOMParseError error = ParseErrorOf(entries + "</x>" + end[0] + "</g></t>");
        EXPECT_EQ(error.Line(), 5) << why;
        EXPECT_EQ(error.LineText(), u"</x>") << why;

        // The same position is checked for the attribute limit, whose error must count line ends
        // in the same way as the parser's faults.
        const EDOMParseError crowded =
            ParseErrorOf(entries + "<e" + Attributes(1'001) + "/></g></t>");
        EXPECT_EQ(crowded.Reason(), kTooManyAttributes) << why;
        EXPECT_EQ(crowded.Line(), 5) << why;
    }
}

TEST_F(TableFile, EncodingErrorIsTheReasonGiven) {
    const EDOMParseError error = ParseErrorOf(
        "<?xml version=\"1.0\" encoding=\"EUC-JP\"?>\n<t><g><e arg=\"\xFF\xFF\"/></g></t>");
    EXPECT_TRUE(error.Reason().starts_with(u"input conversion failed")) << error.Message().size();
    EXPECT_EQ(error.Line(), 2);
}

// Its reason and line are every parser's (hostile_table_test); its line text the native one's,
// which reads the bytes up to the element.
TEST_F(TableFile, CrowdedElementIsNamedWithItsLineText) {
    // Four attributes and 997 more make 1,001, one above the largest number that is still read.
    const EDOMParseError crowded = ParseErrorOf("<t>\n<g>\n<e arg=\"k\" file=\"f\" dir=\"\" find=\"\"" +
                                                Attributes(997) + "/>\n</g></t>");
    EXPECT_EQ(crowded.Reason(), kTooManyAttributes);
    EXPECT_EQ(crowded.Line(), 3);
    EXPECT_TRUE(crowded.LineText().starts_with(u"<e arg=\"k\""));
}

TEST_F(TableFile, FaultBeforeACrowdedElementIsTheOneReported) {
    const EDOMParseError error =
        ParseErrorOf("<t>\n<g></wrong>\n<e" + Attributes(2'000) + "/>\n</g></t>");
    EXPECT_NE(error.Reason(), kTooManyAttributes);
    EXPECT_EQ(error.Line(), 2);
}

// A FIFO put where the table was after the caller's existence test: refused at once, where
// opening it for reading would wait for a writer.
TEST_F(TableFile, FifoIsRefusedWithoutWaiting) {
    // The mode lets the owner read and write, so the refusal cannot come from missing permissions.
    ASSERT_EQ(mkfifo((folder.Path() / "ident.xml").c_str(), 0600), 0);
    try {
        // ReadLinkEntry would answer a FIFO with the empty entry, so the reader is called directly
        // to reach its own refusal.
        FindTableEntry(*xml, Path(), u"k");
        ADD_FAILURE() << "read a FIFO";
    } catch (const EDOMParseError& e) {
        EXPECT_EQ(e.Reason(), u"Не удалось открыть файл");
    }
}

}  // namespace
}  // namespace guide
