// The linear scan for an element with more attributes than any table needs.

#include <gtest/gtest.h>

#include "platform/xml.h"

namespace guide {
namespace {

std::string Attributes(int count, const std::string& value = "v", char quote = '"') {
    std::string text;
    for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=" + quote + value + quote;
    return text;
}

std::string Utf16LittleEndian(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

// Without a byte-order mark, known by its first character.
std::string Utf16BigEndian(const std::string& ascii, bool mark = true) {
    std::string bytes = mark ? "\xFE\xFF" : "";
    for (const char c : ascii) bytes += std::string{'\0', c};
    return bytes;
}

struct ScanCase {
    const char* why;
    std::string bytes;
    std::optional<int> line;  // of the crowded element, or nothing when there is none
};

TEST(FindCrowdedElement, CountsAttributesOfStartTagsOnly) {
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
        {"CR LF and CR alone mixed", "<t>\r\n<g>\r<h>\r\n\r<e" + many + "/></t>", 5},
        {"CR alone, then CR LF", "<t>\r\r\n<e" + many + "/></t>", 3},
        {"an unterminated quote", "<t><e a=\"" + many, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = FindCrowdedElement(c.bytes);
        EXPECT_EQ(found ? std::optional<int>(found->line) : std::nullopt, c.line) << c.why;
    }
}

TEST(FindCrowdedElement, GivesTheOffsetOfTheTag) {
    const std::string prefix = "<t>\n  ";
    const auto found = FindCrowdedElement(prefix + "<e" + Attributes(kMaxAttributes + 1) + "/></t>");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->offset, prefix.size());
    const auto wide = FindCrowdedElement(Utf16LittleEndian(prefix + "<e" + Attributes(kMaxAttributes + 1) + "/>"));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->offset, 2 + 2 * prefix.size());
}

}  // namespace
}  // namespace guide
