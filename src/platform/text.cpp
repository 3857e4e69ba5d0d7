/*
 * Converts text between UTF-8 and UTF-16 one code point at a time. Each conversion loops over its
 * input: a private decoder takes the next code point and moves the position on, then the loop
 * encodes that code point in the other form. A decoder consumes at least one unit per call, even
 * on bad input, so the loops always end and the text around a bad spot survives.
 */
#include "platform/text.h"

namespace guide {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `pos`, advancing it; malformed input yields U+FFFD.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    char32_t code = 0;
    // The smallest code point that needs a sequence of this length. It catches overlong forms: C0
    // 80 decodes to 0, below 0x80, so it is replaced.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < extra; ++i) {
        // The byte that breaks the sequence is not consumed, so it is decoded next in its own
        // right: E2 41 gives U+FFFD and then "A".
        if (pos >= s.size() || (static_cast<unsigned char>(s[pos]) & 0xC0) != 0x80)
            return kReplacement;
        code = (code << 6) | (static_cast<unsigned char>(s[pos++]) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return (code < minimum || code > 0x10FFFF || surrogate) ? kReplacement : code;
}

// Decodes one UTF-16 code point at `pos`, advancing it; a lone surrogate yields U+FFFD.
char32_t DecodeUtf16(std::u16string_view s, std::size_t& pos) {
    const char16_t unit = s[pos++];
    if (unit < 0xD800 || unit > 0xDFFF) return unit;
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A high surrogate without its
    // partner consumes only itself.
    if (unit <= 0xDBFF && pos < s.size() && s[pos] >= 0xDC00 && s[pos] <= 0xDFFF)
        return 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(s[pos++]) - 0xDC00);
    return kReplacement;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t code = DecodeUtf8(utf8, pos);
        if (code < 0x10000) {
            out += static_cast<char16_t>(code);
        } else {
            out += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Only a starting size: one unit can need three bytes, and the string then grows.
    out.reserve(utf16.size());
    for (std::size_t pos = 0; pos < utf16.size();) {
        const char32_t code = DecodeUtf16(utf16, pos);
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

std::u16string DecimalText(long long value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// Comparing with the blank also covers the control characters below it, so "Failed.\r\n" becomes
// "Failed". A message of nothing else ends up empty.
std::u16string WithoutTrailingStops(std::u16string message) {
    while (!message.empty() && (message.back() <= u' ' || message.back() == u'.')) message.pop_back();
    return message;
}

}  // namespace guide
