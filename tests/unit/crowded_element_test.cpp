// The linear scan for an element with more attributes than any table needs.

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

#include "platform/xml.h"

namespace guide {
namespace {

// Numbers the names so that no attribute repeats, and starts each with a blank so the result can
// directly follow a tag name: two give ` a0="v" a1="v"`.
std::string Attributes(int count, const std::string& value = "v", char quote = '"') {
    std::string text;
    for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=" + quote + value + quote;
    return text;
}

// Widens each character with a zero byte, which is right for ASCII input only.
std::string Utf16LittleEndian(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    // The braces build a string from the listed characters, so the zero byte is kept as content.
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

// Without a byte-order mark, known by its first character.
std::string Utf16BigEndian(const std::string& ascii, bool mark = true) {
    std::string bytes = mark ? "\xFE\xFF" : "";
    for (const char c : ascii) bytes += std::string{'\0', c};
    return bytes;
}

// Four bytes a character, in either byte order; without a byte-order mark, known by its
// first character.
std::string Utf32(const std::string& ascii, bool bigEndian, bool mark = true) {
    std::string bytes;
    // The explicit length is needed because the mark contains zero bytes; built from the bare
    // literal, the big-endian string would end up empty.
    if (mark) bytes = bigEndian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4);
    for (const char c : ascii)
        bytes += bigEndian ? std::string{'\0', '\0', '\0', c} : std::string{c, '\0', '\0', '\0'};
    return bytes;
}

struct ScanCase {
    const char* why;
    std::string bytes;
    std::optional<int> line;  // of the crowded element, or nothing when there is none
};

TEST(FindCrowdedElement, CountsAttributesOfStartTagsOnly) {
    // The smallest number that is too many, so these cases together with the "as many as allowed"
    // ones fix the limit from both sides.
    const std::string many = Attributes(kMaxAttributes + 1);
    const ScanCase cases[] = {
        {"as many as allowed", "<t>\n<e" + Attributes(kMaxAttributes) + "/></t>", std::nullopt},
        {"one more", "<t>\n\n<e" + many + "/></t>", 3},
        {"the first of two", "<t>\n<e" + many + "/>\n<e" + many + "/></t>", 2},
        {"\"=\" and \">\" inside quoted values are no attributes",
         "<t><e" + Attributes(kMaxAttributes, "=>'=") + "/></t>", std::nullopt},
        {"single quotes", "<t><e" + Attributes(kMaxAttributes, "\"=>\"", '\'') + "/></t>", std::nullopt},
        {"in a comment", "<t><!--<e" + many + "/>--></t>", std::nullopt},
        {"in a comment whose text begins with \">\"", "<t><!--><e" + many + "/>--></t>",
         std::nullopt},
        {"in a comment whose text begins with \"->\"", "<t><!---><e" + many + "/>--></t>",
         std::nullopt},
        {"in a CDATA section", "<t><![CDATA[<e" + many + "/>]]></t>", std::nullopt},
        {"in a processing instruction", "<?p <e" + many + "?><t/>", std::nullopt},
        {"an end tag", "<t></e" + many + "></t>", std::nullopt},
        {"a tag cut short before the next", "<t><e a=\"1\" <e" + many + "/></t>", 1},
        {"UTF-16", Utf16LittleEndian("<t>\n<e" + many + "/></t>"), 2},
        {"UTF-16 below the limit", Utf16LittleEndian("<t><e" + Attributes(kMaxAttributes) + "/></t>"),
         std::nullopt},
        {"UTF-16BE", Utf16BigEndian("<t>\n\n<e" + many + "/></t>"), 3},
        {"UTF-16BE without a mark", Utf16BigEndian("<t>\r\n<e" + many + "/></t>", false), 2},
        {"UTF-16BE below the limit", Utf16BigEndian("<t><e" + Attributes(kMaxAttributes) + "/></t>"),
         std::nullopt},
        {"UTF-16BE in a comment", Utf16BigEndian("<t><!--<e" + many + "/>--></t>"), std::nullopt},
        {"UTF-32", Utf32("<t>\n<e" + many + "/></t>", false), 2},
        {"UTF-32 without a mark", Utf32("<t>\n\n<e" + many + "/></t>", false, false), 3},
        {"UTF-32 below the limit", Utf32("<t><e" + Attributes(kMaxAttributes) + "/></t>", false),
         std::nullopt},
        {"UTF-32BE", Utf32("<t>\n\n<e" + many + "/></t>", true), 3},
        {"UTF-32BE without a mark", Utf32("<t>\r\n<e" + many + "/></t>", true, false), 2},
        {"UTF-32BE below the limit", Utf32("<t><e" + Attributes(kMaxAttributes) + "/></t>", true),
         std::nullopt},
        {"UTF-32BE in a comment", Utf32("<t><!--<e" + many + "/>--></t>", true), std::nullopt},
        {"CR LF and CR alone mixed", "<t>\r\n<g>\r<h>\r\n\r<e" + many + "/></t>", 5},
        {"CR alone, then CR LF", "<t>\r\r\n<e" + many + "/></t>", 3},
        {"an unterminated quote", "<t><e a=\"" + many, std::nullopt},
    };
    // The expectation does not stop the loop, so one run reports every failing case by its
    // description.
    for (const auto& c : cases) {
        const auto found = FindCrowdedElement(c.bytes);
        // Reduces the result to its line, so that "none found" and "found on the wrong line" are
        // compared in the same way.
        EXPECT_EQ(found ? std::optional<int>(found->line) : std::nullopt, c.line) << c.why;
    }
}

// In bytes from the file's start, whatever the width of its characters.
TEST(FindCrowdedElement, GivesTheOffsetOfTheTag) {
    // Six characters stand before the tag. The expected offset is therefore 6 in one-byte text, 2
    // + 12 = 14 in UTF-16, 4 + 24 = 28 in UTF-32, and 24 in UTF-32 without a mark: the byte-order
    // mark counts towards the offset.
    const std::string prefix = "<t>\n  ";
    const std::string text = prefix + "<e" + Attributes(kMaxAttributes + 1) + "/></t>";
    const std::pair<std::string, std::size_t> cases[] = {
        {text, prefix.size()},
        {Utf16LittleEndian(text), 2 + 2 * prefix.size()},
        {Utf16BigEndian(text), 2 + 2 * prefix.size()},
        {Utf32(text, false), 4 + 4 * prefix.size()},
        {Utf32(text, true), 4 + 4 * prefix.size()},
        {Utf32(text, true, false), 4 * prefix.size()},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto found = FindCrowdedElement(cases[i].first);
        // Stops the test when nothing is found, because the next line dereferences the result.
        ASSERT_TRUE(found) << "case " << i;
        EXPECT_EQ(found->offset, cases[i].second) << "case " << i;
    }
}

}  // namespace
}  // namespace guide
