// The late-bound calls of the document search against an in-process dispatch object of our
// own: how arguments are laid out for IDispatch, how results come back, and the message a
// failure carries.

#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "platform/exception.h"
#include "platform/win32/automation_dispatch.h"
#include "platform/win32/com_error.h"

namespace guide {
namespace {

// The fake answers to this identifier and refuses the next, which differs in its last digit only.
constexpr char16_t kOwnInterface[] = u"{6D3C1E52-2B7A-4F0C-9E61-8A4B5C2D7E10}";
constexpr char16_t kOtherInterface[] = u"{6D3C1E52-2B7A-4F0C-9E61-8A4B5C2D7E11}";

// What one Invoke received, as a readable record.
struct Received {
    WORD flags = 0;
    std::vector<std::string> arguments;  // as passed, rgvarg[0] first
    std::vector<DISPID> named;
};

// Turns an argument into text so that whole argument lists can be compared at once. A VARIANT
// passed by reference is followed and marked with "&", which makes by-reference and by-value
// passing visible in the expectations.
std::string Describe(const VARIANT& value) {
    if (value.vt == (VT_VARIANT | VT_BYREF)) {
        std::string text = "&";
        return text.append(Describe(*value.pvarVal));
    }
    switch (value.vt) {
    case VT_BSTR: {
        std::string text;
        // Goes by the stored length, not by a terminating zero, and narrows each character, so
        // arguments in these tests should be ASCII.
        for (UINT i = 0; i < SysStringLen(value.bstrVal); ++i) text += static_cast<char>(value.bstrVal[i]);
        return "bstr " + text;
    }
    // Shows the raw number, so a true value reads "bool -1", the form COM prescribes.
    case VT_BOOL: return "bool " + std::to_string(value.boolVal);
    case VT_I4: return "i4 " + std::to_string(value.lVal);
    // An omitted optional argument travels as an error value with this code; a different code
    // would be a real error value.
    case VT_ERROR: return value.scode == DISP_E_PARAMNOTFOUND ? "omitted" : "error";
    default: return "vt " + std::to_string(value.vt);
    }
}

// One member, "Member"; its answer and its failure are scripted.
class FakeDispatch final : public IDispatch {
public:
    Received received;
    VARIANT answer{};
    // S_OK returns `answer`; DISP_E_EXCEPTION reports through EXCEPINFO; another failure code
    // leaves a non-empty description as the thread's error information.
    HRESULT failure = S_OK;
    std::wstring description;  // for DISP_E_EXCEPTION, or left as the thread's error info
    SCODE scode = 0;
    WORD wCode = 0;
    bool deferred = false;     // the description comes only from the deferred fill-in
    bool errorInfoToo = false; // DISP_E_EXCEPTION's description also left as error info

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        IID own{};
        // Has to name the same identifier as kOwnInterface; it is spelled again because
        // IIDFromString takes wide characters, not char16_t.
        IIDFromString(L"{6D3C1E52-2B7A-4F0C-9E61-8A4B5C2D7E10}", &own);
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch && iid != own) return E_NOINTERFACE;
        *object = static_cast<IDispatch*>(this);
        return S_OK;
    }
    // The counts are constants because the fixture owns the fake; Release must not delete it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT* count) override { *count = 0; return S_OK; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    // Knows a single name, and so lets a test fail a call at the lookup, before Invoke is reached.
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT, LCID, DISPID* ids) override {
        if (std::wstring(names[0]) != L"Member") return DISP_E_UNKNOWNNAME;
        ids[0] = 7;
        return S_OK;
    }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD flags, DISPPARAMS* parameters,
                        VARIANT* result, EXCEPINFO* exception, UINT*) override {
        // Starts a fresh record, so a test sees only the latest call.
        received = {flags, {}, {}};
        for (UINT i = 0; i < parameters->cArgs; ++i) received.arguments.push_back(Describe(parameters->rgvarg[i]));
        received.named.assign(parameters->rgdispidNamedArgs,
                              parameters->rgdispidNamedArgs + parameters->cNamedArgs);
        if (failure == DISP_E_EXCEPTION) {
            *exception = EXCEPINFO{};
            exception->scode = scode;
            exception->wCode = wCode;
            // The deferred case leaves the description empty in the structure; the caller gets a
            // text only by calling the function stored here.
            if (deferred) {
                exception->pfnDeferredFillIn = &FillIn;
            } else if (!description.empty()) {
                // The allocated string passes to the caller, which has to free it. The explicit
                // length keeps embedded zeros.
                exception->bstrDescription = SysAllocStringLen(description.data(), description.size());
            }
            if (errorInfoToo) LeaveErrorInfo(description);
            return failure;
        }
        if (FAILED(failure)) {
            if (!description.empty()) LeaveErrorInfo(description);
            return failure;
        }
        // A caller may pass no place for the result. VariantCopy gives the caller its own copy, so
        // clearing that leaves `answer` usable for the next call.
        if (result) VariantCopy(result, &answer);
        return S_OK;
    }

private:
    static HRESULT STDAPICALLTYPE FillIn(EXCEPINFO* info) {
        // Ends in a full stop and a line break so that the test also shows trimming at work on a
        // text filled in late.
        info->bstrDescription = SysAllocString(L"Filled in later.\r\n");
        return S_OK;
    }
    // Returns void because a fatal assertion leaves the function with a plain return.
    static void LeaveErrorInfo(const std::wstring& text) {
        ICreateErrorInfo* create = nullptr;
        ASSERT_EQ(CreateErrorInfo(&create), S_OK);
        create->SetDescription(const_cast<LPOLESTR>(text.c_str()));
        IErrorInfo* info = nullptr;
        create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
        // The thread takes its own reference to the object, so both local ones are released
        // afterwards.
        SetErrorInfo(0, info);
        info->Release();
        create->Release();
    }
};

class Dispatch : public ::testing::Test {
protected:
    // Gives the message of a failed call, or a marker that matches no expected message if the call
    // succeeds.
    std::u16string FailureMessage() {
        try {
            object->Call(u"Member");
        } catch (const Exception& failure) {
            return failure.Message();
        }
        return u"<no failure>";
    }

    // Declared before `object`, which is made from it and has to be destroyed first.
    FakeDispatch fake;
    std::unique_ptr<AutomationObject> object = win32::QueryDispatchObject(fake, kOwnInterface);
};

// IDispatch expects arguments in reverse, so the 7 passed last stands in rgvarg[0] and the path in
// the final slot.
TEST_F(Dispatch, MethodArgumentsGoLastFirstEachByReference) {
    object->Call(u"Member", {std::u16string(u"C:\\a.doc"), false, true, Omitted{}, std::int32_t{7}});
    EXPECT_EQ(fake.received.flags, DISPATCH_METHOD);
    EXPECT_EQ(fake.received.arguments,
              (std::vector<std::string>{"&i4 7", "&omitted", "&bool -1", "&bool 0", "&bstr C:\\a.doc"}));
    EXPECT_TRUE(fake.received.named.empty());
}

// IDispatch wants the new value of a property marked with DISPID_PROPERTYPUT. Unlike method
// arguments, it goes by value, hence no "&".
TEST_F(Dispatch, PropertyTakesItsValueAsTheNamedPutArgument) {
    object->Put(u"Member", true);
    EXPECT_EQ(fake.received.flags, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(fake.received.arguments, std::vector<std::string>{"bool -1"});
    EXPECT_EQ(fake.received.named, std::vector<DISPID>{DISPID_PROPERTYPUT});
}

TEST_F(Dispatch, ResultsBecomeValuesOrObjects) {
    fake.answer.vt = VT_BOOL;
    // Not the canonical -1, which shows that the conversion tests for zero and does not compare
    // with one particular true value.
    fake.answer.boolVal = 1;  // any value other than 0 is true
    EXPECT_EQ(std::get<AutomationValue>(object->Get(u"Member")), AutomationValue{true});
    fake.answer.vt = VT_I2;
    // A 16-bit answer comes back as a 32-bit integer, so callers deal with one integer type.
    fake.answer.iVal = 2;
    EXPECT_EQ(std::get<AutomationValue>(object->Get(u"Member")), AutomationValue{std::int32_t{2}});
    fake.answer.vt = VT_EMPTY;
    EXPECT_EQ(std::get<AutomationValue>(object->Get(u"Member")), AutomationValue{Omitted{}});
    fake.answer.vt = VT_DISPATCH;
    // Borrowed: the copies made from it call AddRef and Release on the fake, which have no effect
    // there.
    fake.answer.pdispVal = &fake;
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<AutomationObject>>(object->Get(u"Member")));
    fake.answer.vt = VT_EMPTY;
}

TEST_F(Dispatch, RefusedInterfaceIsNotSupported) {
    try {
        win32::QueryDispatchObject(fake, kOtherInterface);
        FAIL() << "no failure";
    } catch (const Exception& failure) {
        EXPECT_EQ(failure.Message(), u"Interface not supported");
    }
}

struct FailureCase {
    const char* what;
    HRESULT failure;
    std::wstring description;
    SCODE scode;
    WORD wCode;
    bool deferred;
    std::u16string message;
};

TEST_F(Dispatch, FailureCarriesTheServersDescriptionElseTheCode) {
    // Trailing stops, blanks and control characters are trimmed, and if nothing is left the code
    // is shown. The embedded zero needs the explicit length of 13. A code given only as wCode is
    // mapped into an HRESULT: 0x80040000 + 0x200 + 0x1234 = 0x80041434. Where `scode` is set, it
    // is shown as it is.
    const FailureCase cases[] = {
        {"trailing mix of stops, blanks and line breaks", DISP_E_EXCEPTION, L"x. \r\n.", 0, 0, false, u"x"},
        {"control characters below the blank", DISP_E_EXCEPTION, std::wstring(L"Нет файла.\t\x01\0", 13), 0, 0, false, u"Нет файла"},
        {"inner full stops stay", DISP_E_EXCEPTION, L"a.b. c.", 0, 0, false, u"a.b. c"},
        {"deferred fill-in", DISP_E_EXCEPTION, L"", 0, 0, true, u"Filled in later"},
        {"no description: the exception's code", DISP_E_EXCEPTION, L"", static_cast<SCODE>(0x800A1436), 0, false, u"OLE error 800A1436"},
        {"a 16-bit code only", DISP_E_EXCEPTION, L"", 0, 0x1234, false, u"OLE error 80041434"},
        {"only dots and blanks: the code", DISP_E_EXCEPTION, L". .", static_cast<SCODE>(0x800A1436), 0, false, u"OLE error 800A1436"},
        {"the thread's error information", static_cast<HRESULT>(0x80041234), L"Сервер занят. ", 0, 0, false, u"Сервер занят"},
        {"nothing but the code", static_cast<HRESULT>(0x80041234), L"", 0, 0, false, u"OLE error 80041234"},
    };
    for (const FailureCase& c : cases) {
        // Error information belongs to the thread and outlasts a case, so it is cleared to keep
        // one case's text out of the next.
        SetErrorInfo(0, nullptr);
        fake.failure = c.failure;
        fake.description = c.description;
        fake.scode = c.scode;
        fake.wCode = c.wCode;
        fake.deferred = c.deferred;
        EXPECT_EQ(FailureMessage(), c.message) << c.what;
    }
}

// A server may report a failure both in EXCEPINFO and as the thread's error information;
// what it leaves there belongs to that failure, never to a later one that brings none.
TEST_F(Dispatch, LaterFailureWithoutDescriptionShowsItsOwnText) {
    SetErrorInfo(0, nullptr);
    fake.failure = DISP_E_EXCEPTION;
    fake.description = L"Документ не найден.";
    fake.errorInfoToo = true;
    ASSERT_EQ(FailureMessage(), u"Документ не найден");

    // Takes any callable, since this check goes through Get while FailureMessage is bound to Call.
    const auto message = [](auto call) {
        try {
            call();
        } catch (const Exception& failure) {
            return failure.Message();
        }
        return std::u16string(u"<no failure>");
    };
    // The name lookup fails before Invoke, so this failure brings no text; the system's own
    // wording must appear, not the description left by the call before.
    EXPECT_EQ(message([&] { object->Get(u"Missing"); }),
              win32::SystemErrorText(DISP_E_UNKNOWNNAME))
        << "a name the object does not know";

    fake.failure = DISP_E_EXCEPTION;
    // Repeats the first failure to leave its error information behind again before the next check.
    ASSERT_EQ(FailureMessage(), u"Документ не найден");
    fake.errorInfoToo = false;
    fake.failure = static_cast<HRESULT>(0x80041234);
    // Without this the fake would publish the old description as new error information, and the
    // check would prove nothing.
    fake.description.clear();
    EXPECT_EQ(FailureMessage(), u"OLE error 80041234") << "a failure of the call itself";
}

// Even for a failure other than DISP_E_EXCEPTION, where the description is not used for the
// message, the strings are taken from the structure and its pointers set to null. A caller must
// therefore not expect to read them after this call.
TEST(DispatchErrorText, TakesOverTheTextsWhateverTheFailure) {
    SetErrorInfo(0, nullptr);
    EXCEPINFO info{};
    info.bstrSource = SysAllocString(L"Server");
    info.bstrDescription = SysAllocString(L"Not this failure's.");
    info.bstrHelpFile = SysAllocString(L"help.chm");
    const std::u16string text = win32::DispatchErrorText(DISP_E_TYPEMISMATCH, info);
    EXPECT_EQ(text, win32::SystemErrorText(DISP_E_TYPEMISMATCH));
    EXPECT_EQ(info.bstrSource, nullptr);
    EXPECT_EQ(info.bstrDescription, nullptr);
    EXPECT_EQ(info.bstrHelpFile, nullptr);
}

}  // namespace
}  // namespace guide
