#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"
#include "platform/xml.h"

namespace guide {
namespace {

// Far above any real link table; a larger file is refused before it is read, so that one
// oversized file cannot exhaust memory.
constexpr long long kMaxFileSize = 256LL * 1024 * 1024;

// Nothing that loads or expands: no network, no DTD, no entity substitution, no XInclude.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS;

struct Failure {
    std::u16string reason;
    int line = 0;
    std::u16string lineText;
};

// The text of the line the parser is on, decoded: libxml2 reports no source text itself.
std::u16string CurrentLineText(const xmlParserCtxt* context) {
    const xmlParserInput* input = context ? context->input : nullptr;
    if (!input || !input->base || !input->cur) return {};
    const xmlChar* start = input->cur;
    while (start > input->base && start[-1] != '\n') --start;
    const xmlChar* end = input->cur;
    while (end < input->end && *end != '\n' && *end != '\r') ++end;
    return Utf8ToUtf16(std::string(reinterpret_cast<const char*>(start), end - start));
}

std::u16string TrimmedReason(const char* message) {
    std::string reason = message ? message : "";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    return Utf8ToUtf16(reason);
}

// The first failure of one parse; later ones are consequences of it.
class ParseRecorder {
public:
    explicit ParseRecorder(xmlParserCtxt* context) : context_(context) {
        context->_private = this;
        context->sax->serror = &ParseRecorder::OnError;
        context->sax->internalSubset = &ParseRecorder::OnDocumentType;
    }

    const std::optional<Failure>& First() const { return first_; }

    void Record(std::u16string reason, int line) {
        if (!first_) first_ = Failure{std::move(reason), line, CurrentLineText(context_)};
    }

private:
    static ParseRecorder& Of(void* context) {
        return *static_cast<ParseRecorder*>(static_cast<xmlParserCtxt*>(context)->_private);
    }

    static void OnError(void* context, xmlError* error) {
        if (error->level < XML_ERR_ERROR) return;
        Of(context).Record(TrimmedReason(error->message), error->line);
    }

    // Refused before its internal subset is read, so that no entity is ever declared.
    static void OnDocumentType(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        auto* parser = static_cast<xmlParserCtxt*>(context);
        Of(context).Record(kDocumentTypeRefused, parser->input ? parser->input->line : 0);
        xmlStopParser(parser);
        parser->wellFormed = 0;
    }

    xmlParserCtxt* context_;
    std::optional<Failure> first_;
};

class LibxmlNode final : public XmlNode {
public:
    explicit LibxmlNode(xmlNode* node) : node_(node) {}

    std::vector<std::unique_ptr<XmlNode>> ChildNodes() const override {
        std::vector<std::unique_ptr<XmlNode>> children;
        for (xmlNode* child = node_->children; child; child = child->next)
            children.push_back(std::make_unique<LibxmlNode>(child));
        return children;
    }

    std::optional<std::u16string> Attribute(std::u16string_view name) const override {
        if (node_->type != XML_ELEMENT_NODE) return std::nullopt;
        const std::string utf8Name = Utf16ToUtf8(name);
        // Plain name, no namespace: a prefixed x:arg is another attribute.
        xmlChar* value = xmlGetNoNsProp(node_, reinterpret_cast<const xmlChar*>(utf8Name.c_str()));
        if (!value) return std::nullopt;
        std::u16string text = Utf8ToUtf16(reinterpret_cast<const char*>(value));
        xmlFree(value);
        return text;
    }

    int Line() const override { return static_cast<int>(xmlGetLineNo(node_)); }

private:
    xmlNode* node_;
};

class LibxmlDocument final : public XmlDocument {
public:
    explicit LibxmlDocument(xmlDoc* document) : document_(document) {}
    ~LibxmlDocument() override { xmlFreeDoc(document_); }
    LibxmlDocument(const LibxmlDocument&) = delete;
    LibxmlDocument& operator=(const LibxmlDocument&) = delete;

    std::unique_ptr<XmlNode> RootElement() const override {
        return std::make_unique<LibxmlNode>(xmlDocGetRootElement(document_));
    }

private:
    xmlDoc* document_;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct ContextFreer {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

struct DocumentFreer {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};

// Read by hand rather than with xmlReadFile, which would unpack gzip and go through the
// external entity loader.
std::string ReadWholeFile(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) throw EDOMParseError(u"Не удалось открыть файл", 0, u"");
    if (std::fseek(file.get(), 0, SEEK_END) != 0) throw EDOMParseError(u"Не удалось прочитать файл", 0, u"");
    const long long size = std::ftell(file.get());
    if (size < 0) throw EDOMParseError(u"Не удалось прочитать файл", 0, u"");
    if (size > kMaxFileSize)
        throw EDOMParseError(u"Файл слишком велик: " + DecimalText(size) + u" байт", 0, u"");
    std::rewind(file.get());
    std::string content(static_cast<std::size_t>(size), '\0');
    if (std::fread(content.data(), 1, content.size(), file.get()) != content.size())
        throw EDOMParseError(u"Не удалось прочитать файл", 0, u"");
    return content;
}

class LibxmlParser final : public XmlParser {
public:
    std::unique_ptr<XmlDocument> Load(const std::u16string& path) override {
        const std::string utf8Path = Utf16ToUtf8(path);
        const std::string content = ReadWholeFile(utf8Path);
        std::unique_ptr<xmlParserCtxt, ContextFreer> context(xmlNewParserCtxt());
        if (!context) throw Exception(u"Не удалось создать разборщик XML");
        ParseRecorder recorder(context.get());
        std::unique_ptr<xmlDoc, DocumentFreer> document(
            xmlCtxtReadMemory(context.get(), content.data(), static_cast<int>(content.size()),
                              utf8Path.c_str(), nullptr, kParseOptions));
        // A namespace error leaves a tree behind, but the document is still faulty.
        if (!document || !context->wellFormed || recorder.First()) {
            Failure failure = recorder.First().value_or(Failure{u"Документ XML повреждён", 0, u""});
            throw EDOMParseError(std::move(failure.reason), failure.line,
                                 std::move(failure.lineText));
        }
        return std::make_unique<LibxmlDocument>(document.release());
    }
};

}  // namespace

std::unique_ptr<XmlParser> CreateXmlParser() { return std::make_unique<LibxmlParser>(); }

}  // namespace guide
