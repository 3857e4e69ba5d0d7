/*
 * Turns the text of a colour argument into a number by its prefix: "#", "0x" and "$" lead to base
 * 16, anything else to base 10. Refusals travel up as nullopt, and only ParseBackgroundColor turns
 * them into an exception that quotes the text.
 */
#include "app/background_color.h"

#include <optional>
#include <string_view>

#include "platform/exception.h"

namespace guide {
namespace {

constexpr std::uint32_t kMaxColour = 0xFFFFFF;

std::optional<unsigned> DigitValue(char16_t c, unsigned base) {
    unsigned value = 0;
    if (c >= u'0' && c <= u'9') {
        value = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
        value = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
        value = c - u'A' + 10;
    } else {
        return std::nullopt;
    }
    // Letters are decoded whatever the base, so this check is what refuses "a" (10) in a decimal
    // number.
    if (value >= base) return std::nullopt;
    return value;
}

// Digits only, at most `maxDigits` of them, value within the colour range.
std::optional<std::uint32_t> ParseNumber(std::u16string_view digits, unsigned base,
                                         std::size_t maxDigits) {
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    std::uint32_t value = 0;
    for (char16_t c : digits) {
        const auto digit = DigitValue(c, base);
        if (!digit) return std::nullopt;
        value = value * base + *digit;
        // Checking after each digit also prevents overflow: the value is at most 0xFFFFFF before
        // the next multiplication. "16777216" reaches 1677721, then 16777216, and is refused.
        if (value > kMaxColour) return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> ParseColour(std::u16string_view text) {
    if (text.starts_with(u"#")) {
        text.remove_prefix(1);
        return text.size() == 6 ? ParseNumber(text, 16, 6) : std::nullopt;
    }
    if (text.starts_with(u"0x") || text.starts_with(u"0X")) return ParseNumber(text.substr(2), 16, 6);
    if (text.starts_with(u"$")) return ParseNumber(text.substr(1), 16, 6);
    // Eight digits are the width of 16777215. Leading zeros count too, so "000000255" is refused,
    // as is an empty text.
    return ParseNumber(text, 10, 8);
}

}  // namespace

std::int32_t ParseBackgroundColor(const std::u16string& text) {
    const auto colour = ParseColour(text);
    if (!colour) throw EConvertError(u"Цвет фона задан неверно: \"" + text + u"\"");
    return static_cast<std::int32_t>(*colour);
}

}  // namespace guide
