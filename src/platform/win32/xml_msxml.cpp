#include <windows.h>
#include <msxml2.h>
#include <wrl/client.h>

#include "platform/win32/com_error.h"
#include "platform/win32/file_bytes.h"
#include "platform/win32/owners.h"
#include "platform/win32/wide_text.h"
#include "platform/xml.h"

namespace guide {
namespace {

using Microsoft::WRL::ComPtr;
using win32::CallOrThrow;
using win32::FromBstr;
using win32::ThrowIfFailed;
using win32::ToWide;
using win32::UniqueBstr;
using win32::UniqueVariant;

// Msxml2.DOMDocument.6.0, and 3.0 where 6.0 is not installed.
constexpr CLSID CLSID_DOMDocument60 = {
    0x88D96A05, 0xF192, 0x11D4, {0xA6, 0x5F, 0x00, 0x40, 0x96, 0x32, 0x51, 0xE5}};
constexpr CLSID CLSID_DOMDocument30 = {
    0xF5078F32, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}};
constexpr IID IID_DOMDocument2 = {
    0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

// Reasons end with a line break, which the message adds itself.
std::u16string TrimmedReason(std::u16string reason) {
    while (!reason.empty() && (reason.back() == u'\r' || reason.back() == u'\n' ||
                               reason.back() == u' '))
        reason.pop_back();
    return reason;
}

// An element of a loaded document; its attributes are read only when asked for.
class MsxmlElement final : public XmlElement {
public:
    MsxmlElement(IXMLDOMNode& node, int depth) : node_(node), depth_(depth) {}

    int Depth() const override { return depth_; }
    int Line() const override { return 0; }  // MSXML keeps no positions

    std::optional<std::u16string> Attribute(std::u16string_view name) const override {
        ComPtr<IXMLDOMNamedNodeMap> attributes;
        ThrowIfFailed(node_.get_attributes(&attributes));
        // By its written name: a prefixed x:arg is another attribute.
        ComPtr<IXMLDOMNode> attribute;
        ThrowIfFailed(attributes->getNamedItem(UniqueBstr(ToWide(name)).Get(), &attribute));
        if (!attribute) return std::nullopt;
        UniqueBstr value;
        ThrowIfFailed(attribute->get_text(value.Receive()));
        return FromBstr(value.Get());
    }

    bool AttributeEquals(std::u16string_view name, std::u16string_view value) const override {
        return Attribute(name) == value;
    }

private:
    IXMLDOMNode& node_;
    int depth_;
};

// The node after `node` in document order, descending into its children first, and the
// depth it stands at; nothing once the walk is back at the root. By sibling and parent, never
// by index: a child list's get_item walks the list from its start on every call.
ComPtr<IXMLDOMNode> NextInDocumentOrder(IXMLDOMNode& node, int& depth) {
    ComPtr<IXMLDOMNode> next;
    ThrowIfFailed(node.get_firstChild(&next));
    if (next) {
        ++depth;
        return next;
    }
    ComPtr<IXMLDOMNode> current = &node;
    while (depth > 0) {
        ThrowIfFailed(current->get_nextSibling(&next));
        if (next) return next;
        ComPtr<IXMLDOMNode> parent;
        ThrowIfFailed(current->get_parentNode(&parent));
        current = std::move(parent);
        --depth;
    }
    return nullptr;
}

// Visits the elements below and including the root, iteratively, until visit says Stop.
void WalkElements(IXMLDOMElement& root, const std::function<WalkStep(const XmlElement&)>& visit) {
    int depth = 0;
    for (ComPtr<IXMLDOMNode> node = &root; node; node = NextInDocumentOrder(*node.Get(), depth)) {
        DOMNodeType type = NODE_INVALID;
        ThrowIfFailed(node->get_nodeType(&type));
        if (type == NODE_ELEMENT && visit(MsxmlElement(*node.Get(), depth)) == WalkStep::Stop)
            return;
    }
}

ComPtr<IXMLDOMDocument2> NewDocument() {
    ComPtr<IXMLDOMDocument2> document;
    HRESULT result = CoCreateInstance(CLSID_DOMDocument60, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_DOMDocument2,
                                      reinterpret_cast<void**>(document.GetAddressOf()));
    if (FAILED(result))
        result = CoCreateInstance(CLSID_DOMDocument30, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_DOMDocument2,
                                  reinterpret_cast<void**>(document.GetAddressOf()));
    ThrowIfFailed(result);
    return document;
}

// MSXML 6.0's default depth, and libxml2's: 3.0 has no limit by default.
constexpr LONG kMaxElementDepth = 256;

// The document is kept as a tree, which takes up to some 40 times the file: the file is capped
// lower than a streamed one. MSXML's own size limit counts blocks of 1,024 characters, of which
// a file has no more than it has kilobytes.
constexpr std::int64_t kMaxFileSize = 16LL * 1024 * 1024;
constexpr LONG kMaxXmlSizeBlocks = static_cast<LONG>(kMaxFileSize / 1024);

// Synchronous, no validation, nothing fetched from outside, whitespace-only text dropped.
// A document type declaration is refused outright: 3.0 would accept one by default, and
// with it a small file can make attribute reads expand entities without limit.
void Configure(IXMLDOMDocument2& document) {
    ThrowIfFailed(document.put_async(VARIANT_FALSE));
    ThrowIfFailed(document.put_validateOnParse(VARIANT_FALSE));
    ThrowIfFailed(document.put_resolveExternals(VARIANT_FALSE));
    ThrowIfFailed(document.put_preserveWhiteSpace(VARIANT_FALSE));
    ThrowIfFailed(document.setProperty(UniqueBstr(L"ProhibitDTD").Get(),
                                       UniqueVariant(true).AsInput()));
    // Limits set where the parser knows them. Wine's knows neither, and needs neither: its
    // parser stops at depth 256 by itself, and the size is checked before the load. A refusal
    // leaves no error object behind for a later failure's text.
    document.setProperty(UniqueBstr(L"MaxElementDepth").Get(),
                         UniqueVariant(kMaxElementDepth).AsInput());
    document.setProperty(UniqueBstr(L"MaxXMLSize").Get(),
                         UniqueVariant(kMaxXmlSizeBlocks).AsInput());
    win32::ClearErrorInfo();
}

// A stream over a copy of the bytes, which MSXML reads as it would the file: the byte-order
// mark or the encoding declaration decides the encoding.
ComPtr<IStream> StreamOver(const std::string& bytes) {
    ComPtr<IStream> stream;
    CallOrThrow([&] { return CreateStreamOnHGlobal(nullptr, TRUE, &stream); });
    CallOrThrow([&] {
        return stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    });
    CallOrThrow([&] { return stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr); });
    return stream;
}

[[noreturn]] void ThrowParseError(IXMLDOMDocument2& document, HRESULT loadResult) {
    ComPtr<IXMLDOMParseError> error;
    ThrowIfFailed(document.get_parseError(&error));
    UniqueBstr reason, lineText;
    long line = 0;
    ThrowIfFailed(error->get_reason(reason.Receive()));
    ThrowIfFailed(error->get_line(&line));
    ThrowIfFailed(error->get_srcText(lineText.Receive()));
    std::u16string reasonText = TrimmedReason(FromBstr(reason.Get()));
    // A load that failed without a parse error, e.g. for want of memory.
    if (reasonText.empty()) reasonText = win32::ComErrorText(loadResult);
    throw EDOMParseError(std::move(reasonText), static_cast<int>(line), FromBstr(lineText.Get()));
}

// Where the parser does not honour ProhibitDTD (Wine's MSXML ignores it), a declaration
// that got through is refused after the load, so that no table has one on any system.
void RefuseDocumentType(IXMLDOMDocument2& document) {
    ComPtr<IXMLDOMDocumentType> documentType;
    ThrowIfFailed(document.get_doctype(&documentType));
    if (documentType)
        throw EDOMParseError(kDocumentTypeRefused, 0, u"");
}

class MsxmlParser final : public XmlParser {
public:
    void Read(const std::u16string& path,
              const std::function<WalkStep(const XmlElement&)>& visit) override {
        // Read once, here: what is scanned is what MSXML parses.
        const std::string bytes = win32::ReadFileBytes(path, kMaxFileSize);
        // Refused before MSXML sees it, whose duplicate check takes minutes on such an element.
        if (const auto crowded = FindCrowdedElement(bytes))
            throw EDOMParseError(kTooManyAttributes, crowded->line, u"");
        ComPtr<IXMLDOMDocument2> document = NewDocument();
        Configure(*document.Get());
        VARIANT_BOOL loaded = VARIANT_FALSE;
        const HRESULT result =
            document->load(UniqueVariant(StreamOver(bytes).Get()).AsInput(), &loaded);
        if (FAILED(result) || loaded != VARIANT_TRUE) ThrowParseError(*document.Get(), result);
        RefuseDocumentType(*document.Get());
        ComPtr<IXMLDOMElement> root;
        ThrowIfFailed(document->get_documentElement(&root));
        if (root) WalkElements(*root.Get(), visit);
    }

private:
    // The parser is usable from any thread of the program, and from tests.
    win32::ComApartment apartment_;
};

}  // namespace

std::unique_ptr<XmlParser> CreateXmlParser() { return std::make_unique<MsxmlParser>(); }

std::int64_t MaxXmlFileSize() { return kMaxFileSize; }

}  // namespace guide
