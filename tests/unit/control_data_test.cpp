/*
 * Pins the exact bytes of the block that ControlData returns: a fixed header, then text entries
 * and one object entry laid end to end. The small readers below assemble little-endian values byte
 * by byte, so the checks do not depend on the machine's byte order or alignment.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/control_data.h"

namespace guide {
namespace {

std::uint32_t Word32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // The top byte is widened before the shift, since as an int a value of 0x80 or more would run
    // into the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}

std::uint16_t Word16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Reads the UTF-16LE text of `length` bytes at `at`, without its terminating zero.
std::u16string TextAt(const std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t length) {
    std::u16string text;
    // Adding to i instead of subtracting from the unsigned length keeps lengths 0 and 2 from
    // wrapping; both give an empty text. Length 14 reads six characters and leaves out the final
    // zero.
    for (std::size_t i = 0; i + 2 < length; i += 2) text += static_cast<char16_t>(Word16(b, at + i));
    return text;
}

TEST(ControlData, HeaderCarriesMagicAndDesignExtent) {
    const auto block = ControlData();
    // Fatal on purpose: the reads that follow index the vector without a bounds check.
    ASSERT_EQ(block.size(), 288u);
    EXPECT_EQ(Word32(block, 0), 0x55665567u);
    EXPECT_EQ(Word32(block, 4), 0x00000900u);
    EXPECT_EQ(Word32(block, 8), 14393u);
    EXPECT_EQ(Word32(block, 12), 10610u);
}

struct TextEntry {
    std::size_t offset;
    std::uint32_t length;  // 0: no text; 2: the empty text
    std::u16string content;
};

TEST(ControlData, TextEntriesStandAtTheirOffsets) {
    // Each entry takes 6 bytes plus its length, which gives the next offset: 36 + 6 + 14 = 56. The
    // last one ends at 270 + 6 + 12 = 288, the block's size. The gap from 202 to 220 is the object
    // entry.
    const TextEntry entries[] = {
        {16, 2, u""},         {24, 0, u""},    {30, 0, u""},   {36, 14, u"Window"},
        {56, 6, u"-1"},       {68, 6, u"-1"},  {80, 18, u"AutoHigh"},
        {104, 2, u""},        {112, 4, u"0"},  {122, 0, u""},  {128, 2, u""},
        {136, 16, u"ShowAll"}, {158, 4, u"0"}, {168, 6, u"-1"}, {180, 2, u""},
        {188, 0, u""},        {194, 2, u""},   {220, 4, u"1"}, {230, 4, u"0"},
        {240, 0, u""},        {246, 4, u"0"},  {256, 8, u"all"}, {270, 12, u"false"},
    };
    const auto block = ControlData();
    for (const auto& entry : entries) {
        SCOPED_TRACE("offset " + std::to_string(entry.offset));
        EXPECT_EQ(Word16(block, entry.offset), 8);
        EXPECT_EQ(Word32(block, entry.offset + 2), entry.length);
        if (entry.length > 0) {
            EXPECT_EQ(TextAt(block, entry.offset + 6, entry.length), entry.content);
            EXPECT_EQ(Word16(block, entry.offset + 6 + entry.length - 2), 0) << "terminating zero";
        }
    }
}

TEST(ControlData, ObjectEntryIsTypeThirteenWithSixteenZeroBytes) {
    const auto block = ControlData();
    EXPECT_EQ(Word16(block, 202), 13);
    for (std::size_t at = 204; at < 220; ++at) EXPECT_EQ(block[at], 0) << "byte " << at;
}

}  // namespace
}  // namespace guide
