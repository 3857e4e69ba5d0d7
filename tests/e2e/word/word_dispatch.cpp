/*
 * Turns late-bound COM calls into typed C++ ones for the automation objects. A client asks
 * GetIDsOfNames for a member's number; Invoke then checks it, works out the access, puts the
 * arguments in order and hands them to the derived class's Member, which answers through the
 * Return functions or Fail. ArgumentText and CallText render the same arguments for the log. An
 * object starts with one reference and deletes itself when the last is released.
 */
#include "word_dispatch.h"

#include "e2e_log.h"
#include "word_state.h"

namespace word {
namespace {

// The first call measures, the second fills. Lengths are passed explicitly, so no terminator is
// counted; an empty text gives an empty result.
std::string Utf8(const std::wstring& text) {
    std::string result(WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        static_cast<int>(result.size()), nullptr, nullptr);
    return result;
}

// Unwraps one level, a VARIANT passed by reference. Other by-reference types keep their VT_BYREF
// bit and become Other: a BSTR by reference is 0x4008, shown as <vt 16392>.
Argument ReadArgument(const VARIANT& passed) {
    Argument argument;
    const VARIANT* value = &passed;
    if (passed.vt == (VT_VARIANT | VT_BYREF)) {
        argument.byReference = true;
        value = passed.pvarVal;
    }
    const VARTYPE type = value ? value->vt : VARTYPE{VT_EMPTY};
    switch (type) {
    case VT_ERROR:
        // COM passes a skipped optional argument as this error code, not as an empty variant.
        argument.kind = value->scode == DISP_E_PARAMNOTFOUND ? Argument::Kind::Omitted
                                                             : Argument::Kind::Other;
        break;
    case VT_BSTR:
        argument.kind = Argument::Kind::Text;
        argument.text.assign(value->bstrVal, SysStringLen(value->bstrVal));
        break;
    case VT_BOOL:
        argument.kind = Argument::Kind::Boolean;
        // Any non-zero value counts as true here, while number keeps the raw value, so that
        // ArgumentText can show 1 as <bool 1>.
        argument.flag = value->boolVal != VARIANT_FALSE;
        argument.number = value->boolVal;
        break;
    case VT_I4:
        argument.kind = Argument::Kind::Integer;
        argument.number = value->lVal;
        break;
    default:
        argument.kind = Argument::Kind::Other;
        argument.number = type;
    }
    return argument;
}

}  // namespace

std::string ArgumentText(const Argument& argument) {
    std::string text = argument.byReference ? "&" : "";
    switch (argument.kind) {
    case Argument::Kind::Omitted: return text + "<omitted>";
    case Argument::Kind::Text: return text + e2e::Quoted(argument.text);
    case Argument::Kind::Boolean:
        // Only -1 is VARIANT_TRUE: any other non-zero value shows as a number.
        if (argument.number == VARIANT_TRUE) return text + "true";
        if (argument.number == VARIANT_FALSE) return text + "false";
        return text + "<bool " + std::to_string(argument.number) + ">";
    case Argument::Kind::Integer: return text + std::to_string(argument.number);
    case Argument::Kind::Other: return text + "<vt " + std::to_string(argument.number) + ">";
    }
    return text;
}

Dispatch::Dispatch(const wchar_t* role, std::vector<const wchar_t*> members,
                   const IID* ownInterface)
    : role_(role), members_(std::move(members)), ownInterface_(ownInterface) {}

STDMETHODIMP Dispatch::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // The own interface is answered with the plain IDispatch pointer, so its callers can use no
    // methods beyond those of IDispatch.
    if (iid != IID_IUnknown && iid != IID_IDispatch && !(ownInterface_ && iid == *ownInterface_)) {
        return E_NOINTERFACE;
    }
    *object = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) Dispatch::AddRef() { return InterlockedIncrement(&references_); }

STDMETHODIMP_(ULONG) Dispatch::Release() {
    // Kept in a local, since no member may be read after the delete.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return left;
}

STDMETHODIMP Dispatch::GetTypeInfoCount(UINT* count) {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
}

STDMETHODIMP Dispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info) *info = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP Dispatch::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    if (!names || !ids || count != 1) return E_INVALIDARG;
    for (std::size_t i = 0; i < members_.size(); ++i) {
        // Letter case is ignored. The position gives the number, starting at 1 because 0 is
        // DISPID_VALUE, the default member.
        if (CompareStringOrdinal(members_[i], -1, names[0], -1, TRUE) == CSTR_EQUAL) {
            ids[0] = static_cast<DISPID>(i + 1);
            return S_OK;
        }
    }
    ids[0] = DISPID_UNKNOWN;
    LogEvent("unknown member " + Utf8(role_) + "." + Utf8(names[0]));
    return DISP_E_UNKNOWNNAME;
}

STDMETHODIMP Dispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                              VARIANT* result, EXCEPINFO* exception, UINT*) {
    if (id < 1 || static_cast<std::size_t>(id) > members_.size()) return DISP_E_MEMBERNOTFOUND;
    if (!parameters) return E_INVALIDARG;
    // A put is tested first, then a method: a client may set DISPATCH_METHOD and
    // DISPATCH_PROPERTYGET together (flags 3), and that counts as Call.
    const Access access = flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF) ? Access::Put
                          : flags & DISPATCH_METHOD                                ? Access::Call
                                                                                   : Access::Get;
    // Arguments arrive last first.
    std::vector<Argument> arguments;
    // Of three arguments rgvarg[2] is the first in the parameter list, so the loop runs downwards.
    for (UINT i = parameters->cArgs; i > 0; --i) {
        arguments.push_back(ReadArgument(parameters->rgvarg[i - 1]));
    }
    if (result) VariantInit(result);
    // Member gets the table's spelling, not the client's, so it can compare names exactly.
    return Member(members_[id - 1], access, arguments, result, exception);
}

std::string Dispatch::CallText(const std::wstring& name, Access access,
                               const std::vector<Argument>& arguments) const {
    std::string text = Utf8(role_) + "." + Utf8(name);
    if (access == Access::Put) {
        return text + " = " + (arguments.empty() ? "<none>" : ArgumentText(arguments.front()));
    }
    if (access == Access::Get && arguments.empty()) return text;
    text += "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        text += (i ? ", " : "") + ArgumentText(arguments[i]);
    }
    return text + ")";
}

// With an EXCEPINFO the code travels in scode and the call returns DISP_E_EXCEPTION; without one
// the code itself is returned. The caller frees both strings.
HRESULT Dispatch::Fail(EXCEPINFO* exception, const std::wstring& description, HRESULT code) {
    if (!exception) return code;
    *exception = EXCEPINFO{};
    exception->bstrSource = SysAllocString(L"Word stand-in");
    exception->bstrDescription = SysAllocString(description.c_str());
    exception->scode = code;
    return DISP_E_EXCEPTION;
}

// Adds no reference of its own. When the caller wants no result the object is released here, or a
// newly made one would leak.
void ReturnObject(VARIANT* result, IDispatch* object) {
    if (!result) {
        object->Release();
        return;
    }
    result->vt = VT_DISPATCH;
    result->pdispVal = object;
}

void ReturnBoolean(VARIANT* result, bool value) {
    if (!result) return;
    result->vt = VT_BOOL;
    result->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

void ReturnInteger(VARIANT* result, long value) {
    if (!result) return;
    result->vt = VT_I4;
    result->lVal = value;
}

// The explicit length keeps embedded null characters; the caller frees the string.
void ReturnText(VARIANT* result, const std::wstring& value) {
    if (!result) return;
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocStringLen(value.data(), static_cast<UINT>(value.size()));
}

}  // namespace word
