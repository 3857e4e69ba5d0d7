#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/exception.h"

namespace guide {

// A node of a loaded document. Nodes must not outlive the document they came from.
class XmlNode {
public:
    virtual ~XmlNode() = default;

    virtual std::vector<std::unique_ptr<XmlNode>> ChildNodes() const = 0;

    // The attribute's value, or nothing when the node has no attribute of that exact name
    // (without namespace). Nodes that are not elements have no attributes.
    virtual std::optional<std::u16string> Attribute(std::u16string_view name) const = 0;

    // The line the node starts on in its file, or 0 where the parser does not tell.
    virtual int Line() const = 0;
};

class XmlDocument {
public:
    virtual ~XmlDocument() = default;
    virtual std::unique_ptr<XmlNode> RootElement() const = 0;
};

// The reason every parser gives for a document type declaration: a link table never needs
// one, and with one a small file can make attribute reads expand entities without limit.
inline constexpr char16_t kDocumentTypeRefused[] =
    u"Объявление типа документа (DOCTYPE) не допускается";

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

class XmlParser {
public:
    virtual ~XmlParser() = default;

    // Loads a file synchronously: no validation, no external entities or DTD subsets, and
    // whitespace-only text between elements dropped. Throws EDOMParseError on failure.
    virtual std::unique_ptr<XmlDocument> Load(const std::u16string& path) = 0;
};

std::unique_ptr<XmlParser> CreateXmlParser();

}  // namespace guide
