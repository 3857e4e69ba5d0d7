#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/exception.h"

namespace guide {

// An element met while a document is read. Valid only during the visit it is given to.
class XmlElement {
public:
    virtual ~XmlElement() = default;

    // 0 for the root element, 1 for its children, and so on.
    virtual int Depth() const = 0;

    // The line its start tag ends on in its file, or 0 where the parser does not tell.
    virtual int Line() const = 0;

    // The attribute's value, or nothing when the element has no attribute of that exact
    // name (without namespace).
    virtual std::optional<std::u16string> Attribute(std::u16string_view name) const = 0;

    // Whether the attribute is present with exactly that value; cheaper than reading it.
    virtual bool AttributeEquals(std::u16string_view name, std::u16string_view value) const = 0;
};

enum class WalkStep { Next, Stop };

// The reason every parser gives for a document type declaration: a link table never needs
// one, and with one a small file can make attribute reads expand entities without limit.
inline constexpr char16_t kDocumentTypeRefused[] =
    u"Объявление типа документа (DOCTYPE) не допускается";

// No real table has more than the four attributes an entry reads, while some thousands on one
// element keep a parser's duplicate check busy for minutes; such an element is refused first.
inline constexpr int kMaxAttributes = 1000;
inline constexpr char16_t kTooManyAttributes[] =
    u"Слишком много атрибутов у элемента (больше 1000)";

// The first start tag in a file's bytes with more than kMaxAttributes attributes: where its
// "<" is and the line it is on. One linear pass over the tags, counting attributes outside
// quoted values, in the bytes' own code units (UTF-16 and UTF-32 known by their byte-order
// mark or first character, any other encoding read as a superset of ASCII).
// XML's three line ends: LF, CR LF and a CR alone; true at the unit that ends a line.
constexpr bool EndsLine(char32_t unit, char32_t next) {
    return unit == U'\n' || (unit == U'\r' && next != U'\n');
}

struct CrowdedElement {
    std::size_t offset;
    int line;
};
std::optional<CrowdedElement> FindCrowdedElement(std::string_view bytes);

// A document that could not be loaded, with what the parser said about it.
class EDOMParseError : public Exception {
public:
    EDOMParseError(std::u16string reason, int line, std::u16string lineText);

    const std::u16string& Reason() const noexcept { return reason_; }
    int Line() const noexcept { return line_; }
    const std::u16string& LineText() const noexcept { return lineText_; }

private:
    std::u16string reason_;
    int line_;
    std::u16string lineText_;
};

// The refusal of a file of `size` bytes when it is larger than `maxSize`, else nothing; asked
// before anything is read.
std::optional<EDOMParseError> OversizedFileError(std::int64_t size, std::int64_t maxSize);

// What a path gets that opens as no regular file (a FIFO, a device): nothing of it is read.
inline constexpr char16_t kCannotOpenFile[] = u"Не удалось открыть файл";
// What a file gets whose bytes could not all be read, e.g. one that ended before the size it
// had when it was opened.
inline constexpr char16_t kCannotReadFile[] = u"Не удалось прочитать файл";

class XmlParser {
public:
    virtual ~XmlParser() = default;

    // Reads a file synchronously: no validation, no external entities or DTD subsets, and
    // whitespace-only text between elements dropped. Visits its elements in document order,
    // the root first, until visit says Stop; the rest of the file is read all the same, so
    // that a fault anywhere throws EDOMParseError. What was visited counts only when Read
    // returns.
    virtual void Read(const std::u16string& path,
                      const std::function<WalkStep(const XmlElement&)>& visit) = 0;
};

std::unique_ptr<XmlParser> CreateXmlParser();

// The largest file that parser reads, far above any real table (well under 1 MB), and set by
// the memory its parse takes per byte; a larger file is refused from its size alone.
std::int64_t MaxXmlFileSize();

}  // namespace guide
