/*
 * The object tree a client walks: Application gives Documents and the active document, a document
 * gives ranges, and a range gives a Find that moves it. The COM objects are thin and made anew for
 * most requests; what lasts is the state behind Word() and the Document objects they share. Member
 * compares the name with each one it serves, does the work, logs the call and returns S_OK, or
 * leaves early through Fail.
 */
#include "word_objects.h"

#include <memory>

#include "word_dispatch.h"
#include "word_state.h"

namespace word {
namespace {

// Word's own code for a file it cannot find.
constexpr HRESULT kFileNotFound = static_cast<HRESULT>(0x800A1436);
// Reported by ActiveDocument when no document is active.
constexpr HRESULT kNoDocument = static_cast<HRESULT>(0x800A1098);

// An argument left off the end of the list and one passed as omitted both mean that the default
// applies.
bool Given(const std::vector<Argument>& arguments, std::size_t index) {
    return index < arguments.size() && arguments[index].kind != Argument::Kind::Omitted;
}

// Find and Range refer to each other, so Find's bodies stand below Range, where its members are
// known.
class Range;

// A search within one range. The text and the outcome belong to this object, and Range.Find makes
// a new one at each request, so a client must keep the same Find from setting Text to reading
// Found.
class Find final : public Dispatch {
public:
    explicit Find(Range* range);
    ~Find() override;

protected:
    HRESULT Member(const std::wstring& name, Access access, const std::vector<Argument>& arguments,
                   VARIANT* result, EXCEPINFO* exception) override;

private:
    Range* range_;  // holds a reference: Find.Parent gives it out
    std::wstring text_;
    bool found_ = false;
};

// The characters from start_ up to but not including end_. It shares ownership of the document,
// which therefore lives at least as long as the range.
class Range final : public Dispatch {
public:
    Range(std::shared_ptr<Document> document, std::size_t start, std::size_t end)
        : Dispatch(L"Range", {L"Find", L"Select", L"Start", L"End"}, &kRangeInterface),
          start_(start), end_(end), document_(std::move(document)) {}

    Document& Text() { return *document_; }
    std::size_t start_, end_;  // moved by a successful Find.Execute

protected:
    HRESULT Member(const std::wstring& name, Access access, const std::vector<Argument>& arguments,
                   VARIANT* result, EXCEPINFO*) override {
        // Selecting records the offsets as they are at this call.
        if (name == L"Select") Word().selection = {document_, start_, end_};
        // The new Find starts with one reference, which ReturnObject passes to the client or
        // drops.
        if (name == L"Find") ReturnObject(result, new Find(this));
        if (name == L"Start") ReturnInteger(result, static_cast<long>(start_));
        if (name == L"End") ReturnInteger(result, static_cast<long>(end_));
        LogCall(CallText(name, access, arguments));
        return S_OK;
    }

private:
    std::shared_ptr<Document> document_;
};

Find::Find(Range* range)
    : Dispatch(L"Find", {L"ClearFormatting", L"Text", L"Execute", L"Found", L"Parent"}, nullptr),
      range_(range) {
    // Paired with the Release in the destructor: a client may let go of the range and keep only
    // the Find.
    range_->AddRef();
}

Find::~Find() { range_->Release(); }

HRESULT Find::Member(const std::wstring& name, Access access,
                     const std::vector<Argument>& arguments, VARIANT* result, EXCEPINFO*) {
    if (name == L"Text" && access == Access::Put && !arguments.empty()) text_ = arguments[0].text;
    if (name == L"Text" && access == Access::Get) ReturnText(result, text_);
    if (name == L"Execute") {
        // A text given to Execute serves that call alone and leaves text_ as it was.
        const std::wstring& wanted = Given(arguments, 0) ? arguments[0].text : text_;
        const std::wstring& text = range_->Text().text;
        // The first hit from start_ counts only if it ends within the range. In "one two one" with
        // the range 4 to 11, "one" is found at 8, ends at 11, and the range becomes 8 to 11. An
        // empty text is never found, and a failed search leaves the range unmoved.
        const std::size_t at = wanted.empty() ? std::wstring::npos : text.find(wanted, range_->start_);
        found_ = at != std::wstring::npos && at + wanted.size() <= range_->end_;
        if (found_) {
            range_->start_ = at;
            range_->end_ = at + wanted.size();
        }
        ReturnBoolean(result, found_);
    }
    if (name == L"Found") ReturnBoolean(result, found_);
    if (name == L"Parent") {
        // ReturnObject gives a reference away, so one is added first; the Find still needs its
        // own. The client gets the very range that Execute moved.
        range_->AddRef();
        ReturnObject(result, range_);
    }
    LogCall(CallText(name, access, arguments));
    return S_OK;
}

class DocumentObject final : public Dispatch {
public:
    explicit DocumentObject(std::shared_ptr<Document> document)
        : Dispatch(L"Document", {L"Range", L"Activate", L"Name"}, nullptr),
          document_(std::move(document)) {}

protected:
    HRESULT Member(const std::wstring& name, Access access, const std::vector<Argument>& arguments,
                   VARIANT* result, EXCEPINFO*) override {
        if (name == L"Range") {
            const std::size_t size = document_->text.size();
            // Without arguments the range covers the whole text; either bound can be given alone.
            const std::size_t start = Given(arguments, 0) ? arguments[0].number : 0;
            const std::size_t end = Given(arguments, 1) ? arguments[1].number : size;
            ReturnObject(result, new Range(document_, start, end));
        }
        // Changes which document Application.ActiveDocument returns from now on.
        if (name == L"Activate") Word().active = document_;
        // With no backslash in the path, find_last_of gives npos, and npos + 1 wraps to 0, so the
        // whole path is the name.
        if (name == L"Name") ReturnText(result, document_->path.substr(document_->path.find_last_of(L'\\') + 1));
        LogCall(CallText(name, access, arguments));
        return S_OK;
    }

private:
    std::shared_ptr<Document> document_;
};

class Documents final : public Dispatch {
public:
    Documents() : Dispatch(L"Documents", {L"Open", L"Count"}, nullptr) {}

protected:
    HRESULT Member(const std::wstring& name, Access access, const std::vector<Argument>& arguments,
                   VARIANT* result, EXCEPINFO* exception) override {
        // Built before the work, so that success and failure log the same call text.
        const std::string call = CallText(name, access, arguments);
        if (name == L"Count") ReturnInteger(result, static_cast<long>(Word().documents.size()));
        if (name == L"Open") {
            // FileName, ConfirmConversions, ReadOnly, ..., Revert is the seventh.
            const bool readOnly = Given(arguments, 2) && arguments[2].flag;
            const bool revert = Given(arguments, 6) && arguments[6].flag;
            const std::wstring path = Given(arguments, 0) ? arguments[0].text : L"";
            auto document = OpenDocument(path, readOnly, revert);
            // Leaves before any result is set, so the client gets only the exception.
            if (!document) {
                LogCall(call + " failed");
                // Word's descriptions end in a full stop and a line break.
                return Fail(exception, L"Документ не найден: " + path + L".\r\n", kFileNotFound);
            }
            ReturnObject(result, new DocumentObject(document));
        }
        LogCall(call);
        return S_OK;
    }
};

class Application final : public Dispatch {
public:
    Application()
        : Dispatch(L"Application",
                   {L"Visible", L"WindowState", L"Documents", L"ActiveDocument", L"Activate"},
                   &kApplicationInterface) {}


protected:
    HRESULT Member(const std::wstring& name, Access access, const std::vector<Argument>& arguments,
                   VARIANT* result, EXCEPINFO* exception) override {
        State& state = Word();
        const std::string call = CallText(name, access, arguments);
        // A put that carries no value is treated as a read.
        const bool put = access == Access::Put && !arguments.empty();
        if (name == L"Visible") put ? void(state.visible = arguments[0].flag)
                                    : ReturnBoolean(result, state.visible);
        if (name == L"WindowState") put ? void(state.windowState = arguments[0].number)
                                        : ReturnInteger(result, state.windowState);
        if (name == L"Documents") ReturnObject(result, new Documents());
        if (name == L"ActiveDocument") {
            if (!state.active) {
                LogCall(call + " failed");
                return Fail(exception, L"Нет открытых документов.", kNoDocument);
            }
            ReturnObject(result, new DocumentObject(state.active));
        }
        // Activate matches no branch above, so being logged is its whole effect.
        LogCall(call);
        return S_OK;
    }
};

}  // namespace

// The caller owns the one reference the object starts with.
IDispatch* NewApplication() { return new Application(); }

}  // namespace word
