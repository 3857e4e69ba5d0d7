#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "platform/xml.h"

namespace guide {
namespace {

// Nothing that loads or expands: no network, no DTD, no entity substitution, no XInclude.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOBLANKS;

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

struct Failure {
    std::u16string reason;
    int line = 0;
    std::u16string lineText;
};

bool IsLineEnd(unsigned char c) { return c == '\n' || c == '\r'; }

// The line around `at` in a UTF-8 text, without its line ends; a byte-order mark at the start
// of the text is no part of line 1.
std::u16string LineAround(std::string_view text, std::size_t at, bool startsText) {
    std::size_t start = std::min(at, text.size());
    while (start > 0 && !IsLineEnd(text[start - 1])) --start;
    std::size_t end = std::min(at, text.size());
    while (end < text.size() && !IsLineEnd(text[end])) ++end;
    std::string_view line = text.substr(start, end - start);
    if (start == 0 && startsText && line.starts_with(kUtf8ByteOrderMark))
        line.remove_prefix(kUtf8ByteOrderMark.size());
    return Utf8ToUtf16(line);
}

// The text of the line the parser is on, decoded: libxml2 reports no source text itself. A
// UTF-8 file is read from its own bytes, where the line's start is always at hand; a file in
// another encoding from the parser's decoded window, which begins at least a line's length
// before the position.
std::u16string CurrentLineText(xmlParserCtxt* context, std::string_view bytes) {
    const xmlParserInput* input = context->input;
    if (!input || !input->base || !input->cur) return {};
    if (!input->buf || !input->buf->encoder) {
        const long consumed = xmlByteConsumed(context);
        if (consumed >= 0) return LineAround(bytes, static_cast<std::size_t>(consumed), true);
    }
    const std::string_view window(reinterpret_cast<const char*>(input->base),
                                  static_cast<std::size_t>(input->end - input->base));
    return LineAround(window, static_cast<std::size_t>(input->cur - input->base),
                      input->consumed == 0);
}

bool HasLoneCarriageReturn(std::string_view bytes) {
    for (std::size_t at = bytes.find('\r'); at != std::string_view::npos;
         at = bytes.find('\r', at + 1))
        if (at + 1 == bytes.size() || bytes[at + 1] != '\n') return true;
    return false;
}

// Line numbers at byte offsets of a text in an ASCII-compatible encoding. Offsets asked for
// in increasing order cost one pass in all.
class LineCounter {
public:
    explicit LineCounter(std::string_view bytes) : bytes_(bytes) {}

    int LineAt(std::size_t offset) {
        offset = std::min(offset, bytes_.size());
        if (offset < at_) at_ = 0, line_ = 1;
        for (; at_ < offset; ++at_)
            line_ += EndsLine(static_cast<unsigned char>(bytes_[at_]),
                              at_ + 1 < bytes_.size() ? bytes_[at_ + 1] : 0);
        return line_;
    }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
    int line_ = 1;
};

std::u16string TrimmedReason(const char* message) {
    std::string reason = message ? message : "";
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
    return Utf8ToUtf16(reason);
}

// Compares UTF-8 with UTF-16 code unit by code unit, converting nothing.
bool Utf8Equals(std::string_view utf8, std::u16string_view utf16) {
    // Fast path: ASCII on both sides.
    std::size_t i = 0, j = 0;
    while (i < utf8.size() && j < utf16.size()) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        if (byte >= 0x80 || utf16[j] >= 0x80) break;
        if (byte != utf16[j]) return false;
        ++i, ++j;
    }
    if (i == utf8.size() || j == utf16.size()) return i == utf8.size() && j == utf16.size();
    return Utf8ToUtf16(utf8.substr(i)) == utf16.substr(j);
}

// libxml2 hands attribute values over undecoded in one respect: with entities not
// substituted, a character "&" stays as the reference "&#38;". Nothing else can stand after
// "&" in a well-formed table, for a document type declaration is refused.
constexpr std::string_view kAmpersandReference = "&#38;";

std::string DecodedValue(std::string_view raw) {
    std::string value;
    value.reserve(raw.size());
    for (std::size_t at = 0; at < raw.size();) {
        if (raw.substr(at).starts_with(kAmpersandReference)) {
            value += '&';
            at += kAmpersandReference.size();
        } else {
            value += raw[at++];
        }
    }
    return value;
}

// An element as libxml2's SAX2 start-element callback gives it: five pointers per attribute
// (name, prefix, namespace, value start, value end).
class LibxmlElement final : public XmlElement {
public:
    LibxmlElement(int depth, int line, const xmlChar** attributes, int count)
        : depth_(depth), line_(line), attributes_(attributes), count_(count) {}

    int Depth() const override { return depth_; }
    int Line() const override { return line_; }

    std::optional<std::u16string> Attribute(std::u16string_view name) const override {
        const auto raw = RawValue(name);
        if (!raw) return std::nullopt;
        return Utf8ToUtf16(DecodedValue(*raw));
    }

    bool AttributeEquals(std::u16string_view name, std::u16string_view value) const override {
        const auto raw = RawValue(name);
        if (!raw) return false;
        if (raw->find('&') == std::string_view::npos) return Utf8Equals(*raw, value);
        return Utf8Equals(DecodedValue(*raw), value);
    }

private:
    // Plain name, no namespace: a prefixed x:arg is another attribute.
    std::optional<std::string_view> RawValue(std::u16string_view name) const {
        for (int i = 0; i < count_; ++i) {
            const xmlChar* const* attribute = attributes_ + 5 * i;
            if (attribute[1] != nullptr) continue;
            if (!Utf8Equals(reinterpret_cast<const char*>(attribute[0]), name)) continue;
            return std::string_view(reinterpret_cast<const char*>(attribute[3]),
                                    static_cast<std::size_t>(attribute[4] - attribute[3]));
        }
        return std::nullopt;
    }

    int depth_;
    int line_;
    const xmlChar** attributes_;
    int count_;
};

// One pass of the parser over a file's bytes: visits elements, keeps the first failure
// (later ones are consequences of it) whatever channel it comes by, and builds nothing. An
// element with too many attributes is never handed to the parser: the bytes end before it,
// and a failure the parser meets there is that element's.
class StreamingRead {
public:
    StreamingRead(std::string_view bytes, const std::function<WalkStep(const XmlElement&)>& visit)
        : bytes_(bytes),
          visit_(visit),
          crowded_(FindCrowdedElement(bytes)),
          loneCarriageReturns_(HasLoneCarriageReturn(bytes)) {
        if (crowded_) fed_ = bytes.substr(0, crowded_->offset);
    }

    std::optional<Failure> Run() {
        xmlSAXHandler sax{};
        sax.initialized = XML_SAX2_MAGIC;
        sax.startElementNs = &StreamingRead::OnStartElement;
        sax.endElementNs = &StreamingRead::OnEndElement;
        sax.serror = &StreamingRead::OnError;
        sax.internalSubset = &StreamingRead::OnDocumentType;
        context_ = xmlCreateIOParserCtxt(&sax, this, &StreamingRead::OnRead, nullptr, this,
                                         XML_CHAR_ENCODING_NONE);
        if (!context_) throw Exception(u"Не удалось создать разборщик XML");
        // Encoding errors are raised without the parser's context, on the thread's handler.
        xmlStructuredErrorFunc previousHandler = xmlStructuredError;
        void* previousData = xmlStructuredErrorContext;
        xmlSetStructuredErrorFunc(this, &StreamingRead::OnGlobalError);
        xmlCtxtUseOptions(context_, kParseOptions);
        xmlParseDocument(context_);
        xmlSetStructuredErrorFunc(previousData, previousHandler);
        // After a fault our document type handler is no longer called, and libxml2 reads a
        // document type's entities into a document of its own; a parse that ends early
        // leaves that document to us.
        if (context_->myDoc) {
            xmlFreeDoc(context_->myDoc);
            context_->myDoc = nullptr;
        }
        if (decoderFailure_) Record(*decoderFailure_, ParsersLine());
        // The bytes before the element may make a whole document: the element is refused all
        // the same, as the Windows reader refuses it.
        if (!first_ && crowded_) first_ = CrowdedElementFailure();
        // A namespace error leaves the document well-formed, but it is still faulty.
        if (!first_ && !context_->wellFormed) first_ = Failure{u"Документ XML повреждён", 0, u""};
        xmlFreeParserCtxt(context_);
        return std::move(first_);
    }

private:
    static StreamingRead& Of(void* data) { return *static_cast<StreamingRead*>(data); }

    int ParsersLine() const { return context_->input ? context_->input->line : 0; }

    // libxml2 counts only LFs. A file with a CR alone that reaches the parser as it stands
    // is counted from its own bytes, at the parser's position; a decoded one keeps the
    // parser's count.
    int Line(int parsersLine) {
        const xmlParserInput* input = context_->input;
        if (!loneCarriageReturns_ || !input || (input->buf && input->buf->encoder))
            return parsersLine;
        const long consumed = xmlByteConsumed(context_);
        return consumed >= 0 ? lines_.LineAt(static_cast<std::size_t>(consumed)) : parsersLine;
    }

    Failure CrowdedElementFailure() const {
        return Failure{kTooManyAttributes, crowded_->line, CurrentLineText(context_, bytes_)};
    }

    void Record(std::u16string reason, int line) {
        if (first_) return;
        if (decoderFailure_ && AtEndOfDecodedText()) reason = *decoderFailure_;
        if (crowded_ && xmlByteConsumed(context_) >= static_cast<long>(fed_.size())) {
            first_ = CrowdedElementFailure();
            return;
        }
        first_ = Failure{std::move(reason), Line(line), CurrentLineText(context_, bytes_)};
    }

    static int OnRead(void* data, char* buffer, int length) {
        StreamingRead& read = Of(data);
        const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(length),
                                                        read.fed_.size() - read.offset_);
        // An empty table has no bytes to copy, and its view may hold no address at all.
        if (count != 0) std::memcpy(buffer, read.fed_.data() + read.offset_, count);
        read.offset_ += count;
        return static_cast<int>(count);
    }

    static void OnStartElement(void* data, const xmlChar*, const xmlChar*, const xmlChar*, int,
                               const xmlChar**, int attributeCount, int,
                               const xmlChar** attributes) {
        StreamingRead& read = Of(data);
        const int depth = read.depth_++;
        if (read.stopped_ || read.first_) return;
        const LibxmlElement element(depth, read.Line(read.ParsersLine()), attributes,
                                    attributeCount);
        read.stopped_ = read.visit_(element) == WalkStep::Stop;
    }

    static void OnEndElement(void* data, const xmlChar*, const xmlChar*, const xmlChar*) {
        --Of(data).depth_;
    }

    static void OnError(void* data, xmlError* error) {
        if (error->level < XML_ERR_ERROR) return;
        Of(data).Record(TrimmedReason(error->message), error->line);
    }

    // The decoder works ahead of the parser and reports without its context; the parser then
    // fails where the decoded text ends, and that failure is the decoder's.
    static void OnGlobalError(void* data, xmlError* error) {
        if (error->level < XML_ERR_ERROR) return;
        StreamingRead& read = Of(data);
        if (!read.decoderFailure_) read.decoderFailure_ = TrimmedReason(error->message);
    }

    bool AtEndOfDecodedText() const {
        const xmlParserInput* input = context_->input;
        return input && input->cur >= input->end;
    }

    // Refused before its internal subset is read, so that no entity is ever declared.
    static void OnDocumentType(void* data, const xmlChar*, const xmlChar*, const xmlChar*) {
        StreamingRead& read = Of(data);
        read.Record(kDocumentTypeRefused, read.ParsersLine());
        xmlStopParser(read.context_);
        read.context_->wellFormed = 0;
    }

    std::string_view bytes_;
    const std::function<WalkStep(const XmlElement&)>& visit_;
    std::optional<CrowdedElement> crowded_;
    bool loneCarriageReturns_;
    LineCounter lines_{bytes_};
    std::string_view fed_ = bytes_;
    xmlParserCtxt* context_ = nullptr;
    std::size_t offset_ = 0;
    int depth_ = 0;
    bool stopped_ = false;
    std::optional<std::u16string> decoderFailure_;
    std::optional<Failure> first_;
};

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return descriptor_; }

private:
    int descriptor_;
};

// Room for a file's bytes. A large table is read into memory mapped fresh, on huge pages
// where the system allows: faulting it in page by page would cost more than parsing it.
class ByteBuffer {
public:
    explicit ByteBuffer(std::size_t size) : size_(size) {
        if (size < kFreshMappingFrom) {
            small_.resize(size);
            return;
        }
        void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED) throw EDOMParseError(kCannotReadFile, 0, u"");
        data_ = static_cast<char*>(memory);
        madvise(data_, size, MADV_HUGEPAGE);
    }
    ~ByteBuffer() {
        if (data_) munmap(data_, size_);
    }
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    char* Data() { return data_ ? data_ : small_.data(); }
    std::string_view View() const { return data_ ? std::string_view(data_, size_) : small_; }

private:
    // Below this the allocator's reused heap is cheaper than fresh pages.
    static constexpr std::size_t kFreshMappingFrom = 32 * 1024 * 1024;

    std::string small_;
    char* data_ = nullptr;
    std::size_t size_;
};

// Read by hand rather than with libxml2's own file input, which would unpack gzip and go
// through the external entity loader. Opened without blocking and then tested, so that a
// FIFO or device put there after the caller's existence test cannot hang the read.
std::unique_ptr<ByteBuffer> ReadWholeFile(const std::string& path) {
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    if (file.Get() < 0 || fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw EDOMParseError(kCannotOpenFile, 0, u"");
    if (auto refusal = OversizedFileError(info.st_size, MaxXmlFileSize())) throw *refusal;
    const auto size = static_cast<std::size_t>(info.st_size);
    auto content = std::make_unique<ByteBuffer>(size);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = read(file.Get(), content->Data() + done, size - done);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) throw EDOMParseError(kCannotReadFile, 0, u"");
        done += static_cast<std::size_t>(count);
    }
    return content;
}

class LibxmlParser final : public XmlParser {
public:
    void Read(const std::u16string& path,
              const std::function<WalkStep(const XmlElement&)>& visit) override {
        const auto content = ReadWholeFile(Utf16ToUtf8(path));
        if (auto failure = StreamingRead(content->View(), visit).Run())
            throw EDOMParseError(std::move(failure->reason), failure->line,
                                 std::move(failure->lineText));
    }
};

}  // namespace

std::unique_ptr<XmlParser> CreateXmlParser() { return std::make_unique<LibxmlParser>(); }

// Reading streams through the parser and keeps no tree: a lookup needs little more memory
// than the file.
std::int64_t MaxXmlFileSize() { return 256LL * 1024 * 1024; }

}  // namespace guide
