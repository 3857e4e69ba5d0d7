#include "platform/xml.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"

namespace guide {
namespace {

constexpr std::size_t kShownLineText = 40;

// "%s%s%s: %d%s%s": reason, line break, "Line", number, line break, start of the line.
std::u16string ParseErrorMessage(const std::u16string& reason, int line,
                                 const std::u16string& lineText) {
    return reason + u"\r\nLine: " + DecimalText(line) + u"\r\n" +
           lineText.substr(0, kShownLineText);
}

// The bytes as code units of one width and byte order, known from the first bytes.
struct Encoding {
    std::size_t width = 1;
    bool bigEndian = false;
};

Encoding UnitsOf(std::string_view bytes) {
    using namespace std::string_view_literals;
    const auto starts = [&](std::string_view prefix) { return bytes.starts_with(prefix); };
    if (starts("\xFF\xFE\0\0"sv) || starts("<\0\0\0"sv)) return {4, false};
    if (starts("\0\0\xFE\xFF"sv) || starts("\0\0\0<"sv)) return {4, true};
    if (starts("\xFF\xFE"sv) || starts("<\0"sv)) return {2, false};
    if (starts("\xFE\xFF"sv) || starts("\0<"sv)) return {2, true};
    return {};
}

template <std::size_t Width, bool BigEndian>
class TagScanner {
public:
    explicit TagScanner(std::string_view bytes) : bytes_(bytes), count_(bytes.size() / Width) {}

    std::optional<CrowdedElement> Run() {
        while ((at_ = Find(U'<', at_)) < count_) {
            const std::size_t start = at_;
            if (StartTagAttributes() > kMaxAttributes)
                return CrowdedElement{start * Width, LineAt(start)};
        }
        return std::nullopt;
    }

private:
    char32_t Unit(std::size_t i) const {
        if constexpr (Width == 1) {
            return static_cast<unsigned char>(bytes_[i]);
        } else {
            char32_t value = 0;
            for (std::size_t b = 0; b < Width; ++b)
                value = (value << 8) |
                        static_cast<unsigned char>(bytes_[i * Width + (BigEndian ? b : Width - 1 - b)]);
            return value;
        }
    }

    // The first unit at or after `from` equal to `unit`, or count_.
    std::size_t Find(char32_t unit, std::size_t from) const {
        if constexpr (Width == 1) {
            const void* found = from < count_ ? std::memchr(bytes_.data() + from, int(unit), count_ - from) : nullptr;
            return found ? static_cast<const char*>(found) - bytes_.data() : count_;
        } else {
            while (from < count_ && Unit(from) != unit) ++from;
            return from;
        }
    }

    bool Follows(std::u32string_view text) const {
        if (count_ - at_ < text.size()) return false;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (Unit(at_ + i) != text[i]) return false;
        return true;
    }

    // Past the end of a section that starts here, if one does; its end is looked for after
    // its start, for "<!-->" opens a comment and closes none.
    bool SkippedSection(std::u32string_view start, std::u32string_view end) {
        if (!Follows(start)) return false;
        at_ += start.size();
        while ((at_ = Find(end[0], at_)) < count_ && !Follows(end)) ++at_;
        at_ = std::min(count_, at_ + end.size());
        return true;
    }

    // From a "<": the attributes of a start tag (one "=" each outside quoted values), or 0
    // past a comment, CDATA section, processing instruction, declaration or end tag.
    int StartTagAttributes() {
        if (SkippedSection(U"<!--", U"-->") || SkippedSection(U"<![CDATA[", U"]]>") ||
            SkippedSection(U"<?", U"?>"))
            return 0;
        ++at_;
        const bool startTag = at_ < count_ && Unit(at_) != U'/' && Unit(at_) != U'!';
        int attributes = 0;
        while (at_ < count_) {
            const char32_t unit = Unit(at_);
            if (unit == U'"' || unit == U'\'') {
                at_ = Find(unit, at_ + 1);
            } else if (unit == U'=') {
                ++attributes;
            } else if (unit == U'>') {
                break;
            } else if (unit == U'<') {
                return startTag ? attributes : 0;  // a tag cut short: the next one starts here
            }
            ++at_;
        }
        return startTag ? attributes : 0;
    }

    int LineAt(std::size_t unit) const {
        int line = 1;
        for (std::size_t i = 0; i < unit; ++i)
            line += EndsLine(Unit(i), i + 1 < count_ ? Unit(i + 1) : 0);
        return line;
    }

    std::string_view bytes_;
    std::size_t count_;
    std::size_t at_ = 0;
};

}  // namespace

std::optional<CrowdedElement> FindCrowdedElement(std::string_view bytes) {
    const Encoding encoding = UnitsOf(bytes);
    if (encoding.width == 4)
        return encoding.bigEndian ? TagScanner<4, true>(bytes).Run() : TagScanner<4, false>(bytes).Run();
    if (encoding.width == 2)
        return encoding.bigEndian ? TagScanner<2, true>(bytes).Run() : TagScanner<2, false>(bytes).Run();
    return TagScanner<1, false>(bytes).Run();
}

std::optional<EDOMParseError> OversizedFileError(std::int64_t size, std::int64_t maxSize) {
    if (size <= maxSize) return std::nullopt;
    return EDOMParseError(u"Файл слишком велик: " + DecimalText(size) + u" байт", 0, u"");
}

EDOMParseError::EDOMParseError(std::u16string reason, int line, std::u16string lineText)
    : Exception(ParseErrorMessage(reason, line, lineText)),
      reason_(std::move(reason)),
      line_(line),
      lineText_(std::move(lineText)) {}

}  // namespace guide
