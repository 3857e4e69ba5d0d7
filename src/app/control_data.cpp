/*
 * Builds the settings block for the movie control from constants: four 32-bit header words, then
 * the entries of kEntries in order. Each entry is a 16-bit type followed by its content, and all
 * numbers are written low byte first, whatever the machine's own byte order.
 */
#include "app/control_data.h"

#include <array>
#include <optional>
#include <string_view>

namespace guide {
namespace {

constexpr std::uint32_t kMagic = 0x55665567;
constexpr std::uint32_t kSecondHeaderWord = 0x00000900;
// One inch is 2540 HIMETRIC units, so 544 * 2540 / 96 = 14393.3 and, for the height, 401 * 2540 /
// 96 = 10609.8, each rounded to the nearest unit.
constexpr std::uint32_t kExtentWidth = 14393;   // HIMETRIC of 544 pixels at 96 dpi
constexpr std::uint32_t kExtentHeight = 10610;  // HIMETRIC of 401 pixels at 96 dpi

constexpr std::uint16_t kVariantText = 8;     // VT_BSTR
constexpr std::uint16_t kVariantObject = 13;  // VT_UNKNOWN

// One persisted entry: a text, no text at all (nullopt), or the null object reference.
struct Entry {
    // When this is set the text is ignored and the entry is written as a null object.
    bool object = false;
    std::optional<std::u16string_view> text;
};

constexpr Entry Text(std::u16string_view text) { return {false, text}; }
constexpr Entry NoText() { return {false, std::nullopt}; }
constexpr Entry NullObject() { return {true, std::nullopt}; }

// Entries carry no names, so position alone tells them apart and the order must stay. With fewer
// initialisers than 24, the rest would silently become entries without text.
constexpr std::array<Entry, 24> kEntries = {
    Text(u""),       NoText(),   NoText(),   Text(u"Window"), Text(u"-1"),
    Text(u"-1"),     Text(u"AutoHigh"),      Text(u""),       Text(u"0"),
    NoText(),        Text(u""),  Text(u"ShowAll"),            Text(u"0"),
    Text(u"-1"),     Text(u""),  NoText(),   Text(u""),       NullObject(),
    Text(u"1"),      Text(u"0"), NoText(),   Text(u"0"),      Text(u"all"),
    Text(u"false"),
};

void Put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    Put16(out, static_cast<std::uint16_t>(value));
    Put16(out, static_cast<std::uint16_t>(value >> 16));
}

// A text is its byte length, then UTF-16LE with the terminating zero; no text is length 0.
void PutText(std::vector<std::uint8_t>& out, const std::optional<std::u16string_view>& text) {
    Put16(out, kVariantText);
    if (!text) {
        Put32(out, 0);
        return;
    }
    // The length counts bytes and includes the terminating zero: "Window" gives (6 + 1) * 2 = 14.
    // An empty text therefore has length 2, which keeps it distinct from no text with length 0.
    Put32(out, static_cast<std::uint32_t>((text->size() + 1) * sizeof(char16_t)));
    for (char16_t unit : *text) Put16(out, unit);
    Put16(out, 0);
}

void PutNullObject(std::vector<std::uint8_t>& out) {
    Put16(out, kVariantObject);
    // The sixteen zero bytes follow the type directly, without a length field as texts have.
    out.insert(out.end(), 16, 0);
}

}  // namespace

std::vector<std::uint8_t> ControlData() {
    std::vector<std::uint8_t> block;
    Put32(block, kMagic);
    Put32(block, kSecondHeaderWord);
    Put32(block, kExtentWidth);
    Put32(block, kExtentHeight);
    for (const Entry& entry : kEntries) {
        if (entry.object) {
            PutNullObject(block);
        } else {
            PutText(block, entry.text);
        }
    }
    return block;
}

}  // namespace guide
