// The stand-in word processor: an out-of-process automation server under Word's class id.
//
//   word_standin.exe -Embedding     started by COM for a client: serves the class
//   word_standin.exe [-Visible] [-Minimized] [-Open <file>] [-Type <text>]
//                                   started by hand, as a user's running word processor:
//                                   registered as the running instance; -Type puts the text
//                                   in front of the opened document as an unsaved change
//
// It runs until the harness's stop file (E2E_STOP) exists, as a word processor outlives the
// searches that use it. Every call is logged (E2E_LOG, as "word: ...").

#include <windows.h>
#include <objbase.h>
#include <oleauto.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "e2e_log.h"
#include "e2e_names.h"
#include "word_objects.h"
#include "word_state.h"
#include "word_typelib.h"

namespace word {
namespace {

IDispatch* application = nullptr;

class Factory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != IID_IClassFactory) return E_NOINTERFACE;
        *object = static_cast<IClassFactory*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    // Every client gets the one application, as with the real word processor.
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        LogEvent("a client creates the application");
        return application->QueryInterface(iid, object);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

Factory factory;

std::vector<std::wstring> Arguments() {
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::wstring> arguments(list + 1, list + count);
    LocalFree(list);
    return arguments;
}

bool Is(const std::wstring& argument, const wchar_t* name) {
    return CompareStringOrdinal(argument.c_str(), -1, name, -1, TRUE) == CSTR_EQUAL ||
           (argument.size() > 1 && argument[0] == L'/' &&
            CompareStringOrdinal(argument.c_str() + 1, -1, name + 1, -1, TRUE) == CSTR_EQUAL);
}

// A user's word processor: state from the command line, then registered as running.
bool StartByHand(const std::vector<std::wstring>& arguments) {
    State& state = Word();
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const bool hasValue = i + 1 < arguments.size();
        if (Is(arguments[i], L"-Visible")) {
            state.visible = true;
        } else if (Is(arguments[i], L"-Minimized")) {
            state.windowState = 2;
        } else if (Is(arguments[i], L"-Open") && hasValue) {
            if (!OpenDocument(arguments[++i], false, false)) {
                LogEvent("no such file: " + e2e::Quoted(arguments[i]));
                return false;
            }
        } else if (Is(arguments[i], L"-Type") && hasValue && state.active) {
            state.active->text.insert(0, arguments[++i]);
            state.active->unsaved = true;
        } else {
            LogEvent("unknown argument " + e2e::Quoted(arguments[i]));
            return false;
        }
    }
    DWORD cookie = 0;
    const HRESULT hr = RegisterActiveObject(application, kApplicationClass, ACTIVEOBJECT_STRONG, &cookie);
    if (FAILED(hr)) {
        LogEvent("RegisterActiveObject failed " + std::to_string(hr));
        return false;
    }
    LogCall("running");
    return true;
}

bool StopAsked() {
    wchar_t path[MAX_PATH * 2];
    const DWORD length = GetEnvironmentVariableW(e2e::kStopVariable, path, MAX_PATH * 2);
    return length > 0 && length < MAX_PATH * 2 && GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
}

bool StartForClient() {
    DWORD cookie = 0;
    const HRESULT hr = CoRegisterClassObject(kApplicationClass, &factory, CLSCTX_LOCAL_SERVER,
                                             REGCLS_MULTIPLEUSE, &cookie);
    if (FAILED(hr)) {
        LogEvent("CoRegisterClassObject failed " + std::to_string(hr));
        return false;
    }
    LogCall("started by COM");
    return true;
}

}  // namespace
}  // namespace word

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace word;
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    if (const HRESULT hr = RegisterInterfaces(); FAILED(hr)) {
        LogEvent("type library not registered " + std::to_string(hr));
        return 1;
    }
    application = NewApplication();
    const std::vector<std::wstring> arguments = Arguments();
    const bool embedded = !arguments.empty() && Is(arguments[0], L"-Embedding");
    if (!(embedded ? StartForClient() : StartByHand(arguments))) return 1;
    // The stop file is looked for between calls, from the thread's timer.
    SetTimer(nullptr, 0, 100, nullptr);
    MSG message;
    while (!StopAsked() && GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
