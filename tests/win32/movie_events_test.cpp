// The sink of the movie control's events, called as a control calls it: which argument
// layouts carry a command, what the control is answered, and how a failing command is shown.

#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>
#include <wrl/client.h>

#include <string>
#include <vector>

#include "fakes.h"
#include "platform/exception.h"
#include "platform/win32/movie_events.h"

namespace guide {
namespace {

using Microsoft::WRL::ComPtr;
using testing::FakeApplication;
using testing::Log;

// The member id under which the tests send commands; it is the default in Fire.
constexpr DISPID kFSCommand = 150;
// Any id other than IID_NULL serves here, as Invoke expects IID_NULL for that parameter.
constexpr IID kSomeInterface = {
    0x6D3C1E52, 0x2B7A, 0x4F0C, {0x9E, 0x61, 0x8A, 0x4B, 0x5C, 0x2D, 0x7E, 0x12}};

// How one argument is passed.
enum class Layout {
    Bstr,               // VT_BSTR
    BstrByRef,          // VT_BSTR | VT_BYREF
    VariantByRef,       // VT_VARIANT | VT_BYREF to a VT_BSTR
    VariantByRefByRef,  // VT_VARIANT | VT_BYREF to a VT_BSTR | VT_BYREF
    NestedVariant,      // VT_VARIANT | VT_BYREF to another VT_VARIANT | VT_BYREF
    NullVariant,        // VT_VARIANT | VT_BYREF with no variant behind it
    Integer,            // VT_I4
};

// One argument's variants, kept alive for the call.
struct Argument {
    // The variants only point to bstr or to each other and own nothing. Both the object and its
    // text therefore have to outlive the call that receives passed.
    Argument(Layout layout, const wchar_t* text) : bstr(SysAllocString(text)) {
        // All three are initialised because most layouts leave one or two of them unused.
        VariantInit(&inner);
        VariantInit(&innermost);
        VariantInit(&passed);
        switch (layout) {
            case Layout::Bstr:
                passed.vt = VT_BSTR;
                passed.bstrVal = bstr;
                break;
            case Layout::BstrByRef:
                passed.vt = VT_BSTR | VT_BYREF;
                // Points at the member itself, not at the text, so the address is good only while
                // this object stays where it is.
                passed.pbstrVal = &bstr;
                break;
            case Layout::VariantByRef:
                inner.vt = VT_BSTR;
                inner.bstrVal = bstr;
                passed.vt = VT_VARIANT | VT_BYREF;
                passed.pvarVal = &inner;
                break;
            case Layout::VariantByRefByRef:
                inner.vt = VT_BSTR | VT_BYREF;
                inner.pbstrVal = &bstr;
                passed.vt = VT_VARIANT | VT_BYREF;
                passed.pvarVal = &inner;
                break;
            case Layout::NestedVariant:
                innermost.vt = VT_BSTR;
                innermost.bstrVal = bstr;
                // Two steps of variant references lie between passed and the text, one more than
                // the sink follows.
                inner.vt = VT_VARIANT | VT_BYREF;
                inner.pvarVal = &innermost;
                passed.vt = VT_VARIANT | VT_BYREF;
                passed.pvarVal = &inner;
                break;
            case Layout::NullVariant:
                // The type promises a variant but the pointer is null, so the sink has to test the
                // pointer before reading through it.
                passed.vt = VT_VARIANT | VT_BYREF;
                passed.pvarVal = nullptr;
                break;
            case Layout::Integer:
                passed.vt = VT_I4;
                passed.lVal = 7;
                break;
        }
    }
    // The only release of the text. Calling VariantClear on a variant that holds it by value as
    // well would free it twice.
    ~Argument() { SysFreeString(bstr); }
    // A copy would free the same text a second time, and its variants would still point into the
    // original.
    Argument(const Argument&) = delete;
    Argument& operator=(const Argument&) = delete;

    BSTR bstr;
    VARIANT innermost;
    VARIANT inner;
    VARIANT passed;
};

class MovieEventsSink : public ::testing::Test {
protected:
    MovieEventsSink() {
        // Attach takes over the reference the new object already holds and adds none, so the
        // release by ComPtr balances it.
        sink.Attach(new win32::MovieEvents(
            [this](const std::u16string& command, const std::u16string& args) {
                // Recorded before the throw, so a failing command still shows that it reached the
                // handler.
                received.push_back(testing::U8(command) + "|" + testing::U8(args));
                if (throws) throw Exception(u"Команда не выполнена");
            },
            application));
    }

    HRESULT Fire(DISPPARAMS* params, REFIID iid = IID_NULL, DISPID member = kFSCommand) {
        // Real storage is passed for the result, the exception data and the argument error, so the
        // sink may write to them.
        VARIANT result;
        VariantInit(&result);
        EXCEPINFO exception{};
        UINT argumentError = 0;
        return sink->Invoke(member, iid, LOCALE_USER_DEFAULT, DISPATCH_METHOD, params, &result,
                            &exception, &argumentError);
    }

    // Declared before application, which writes to it; sink comes later still, so it is released
    // before the application it was given.
    Log log;
    FakeApplication application{log};
    ComPtr<IDispatch> sink;
    std::vector<std::string> received;
    bool throws = false;
};

struct LayoutCase {
    const char* what;
    Layout command;
    Layout args;
    HRESULT result;
    bool reachesTheHandler;
};

TEST_F(MovieEventsSink, TwoTextArgumentsInAnyTextLayoutCarryTheCommand) {
    const LayoutCase cases[] = {
        {"by value", Layout::Bstr, Layout::Bstr, S_OK, true},
        {"texts by reference", Layout::BstrByRef, Layout::BstrByRef, S_OK, true},
        {"variants by reference", Layout::VariantByRef, Layout::VariantByRef, S_OK, true},
        {"a variant by reference to a text by reference", Layout::VariantByRefByRef,
         Layout::BstrByRef, S_OK, true},
        {"mixed", Layout::Bstr, Layout::VariantByRef, S_OK, true},
        {"a variant by reference to another: one level only", Layout::NestedVariant,
         Layout::Bstr, DISP_E_TYPEMISMATCH, false},
        {"a variant by reference to nothing", Layout::Bstr, Layout::NullVariant,
         DISP_E_TYPEMISMATCH, false},
        {"an integer command", Layout::Integer, Layout::Bstr, DISP_E_TYPEMISMATCH, false},
        {"an integer argument", Layout::Bstr, Layout::Integer, DISP_E_TYPEMISMATCH, false},
    };
    for (const LayoutCase& c : cases) {
        received.clear();
        Argument command(c.command, L"exec");
        Argument args(c.args, L"раздел 1");
        // Arguments arrive last first.
        VARIANT arguments[2] = {args.passed, command.passed};
        // Two positional arguments: no array of named ids, a count of 2, and 0 named ones.
        DISPPARAMS params{arguments, nullptr, 2, 0};
        EXPECT_EQ(Fire(&params), c.result) << c.what;
        // The joined text also checks the order; swapped arguments would give "раздел 1|exec".
        EXPECT_EQ(received, c.reachesTheHandler ? std::vector<std::string>{"exec|раздел 1"}
                                                : std::vector<std::string>{})
            << c.what;
    }
    // The log is not cleared between cases, so this covers every layout above, refused ones
    // included.
    EXPECT_TRUE(log.empty()) << "nothing is shown";
}

TEST_F(MovieEventsSink, AnyOtherArgumentCountIsRefused) {
    Argument text(Layout::Bstr, L"quit");
    // The three variants can share one text because none of them frees it.
    VARIANT arguments[3] = {text.passed, text.passed, text.passed};
    for (UINT count : {0u, 1u, 3u}) {
        DISPPARAMS params{count ? arguments : nullptr, nullptr, count, 0};
        EXPECT_EQ(Fire(&params), DISP_E_BADPARAMCOUNT) << count << " arguments";
    }
    // The count is right but there is nothing to read, and the answer is the same as for a wrong
    // count.
    DISPPARAMS noArray{nullptr, nullptr, 2, 0};
    EXPECT_EQ(Fire(&noArray), DISP_E_BADPARAMCOUNT) << "two arguments, no array";
    // Without the structure there is no count to judge, so the answer is a different code.
    EXPECT_EQ(Fire(nullptr), E_POINTER) << "no parameters at all";
    EXPECT_TRUE(received.empty());
}

TEST_F(MovieEventsSink, AnInterfaceOtherThanNoneIsUnknown) {
    Argument command(Layout::Bstr, L"quit");
    Argument args(Layout::Bstr, L"");
    VARIANT arguments[2] = {args.passed, command.passed};
    DISPPARAMS params{arguments, nullptr, 2, 0};
    // Command and arguments are valid, which leaves the interface id as the only ground for
    // refusal.
    EXPECT_EQ(Fire(&params, kSomeInterface), DISP_E_UNKNOWNINTERFACE);
    EXPECT_TRUE(received.empty());
}

TEST_F(MovieEventsSink, OtherEventsCountAsHandled) {
    // An empty argument list would be refused for a command, so S_OK below shows that the member
    // id is considered before the count.
    DISPPARAMS params{nullptr, nullptr, 0, 0};
    EXPECT_EQ(Fire(&params, IID_NULL, 1958), S_OK);
    EXPECT_TRUE(received.empty());
}

TEST_F(MovieEventsSink, AFailingCommandIsShownOnceAndTheControlToldItWasHandled) {
    throws = true;
    Argument command(Layout::Bstr, L"exec");
    Argument args(Layout::Bstr, L"k");
    VARIANT arguments[2] = {args.passed, command.passed};
    DISPPARAMS params{arguments, nullptr, 2, 0};
    // The exception must not cross the COM call into the control, so the sink answers as if the
    // command had succeeded.
    EXPECT_EQ(Fire(&params), S_OK);
    EXPECT_EQ(received, std::vector<std::string>{"exec|k"});
    // One entry only, and the text shown ends in a full stop that the thrown message does not
    // have.
    EXPECT_EQ(log, Log{"handled: Команда не выполнена."});
}

}  // namespace
}  // namespace guide
