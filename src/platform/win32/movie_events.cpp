#include "platform/win32/movie_events.h"

#include <wrl/client.h>

#include "platform/win32/wide_text.h"

namespace guide::win32 {
namespace {

constexpr DISPID kFSCommand = 150;

const BSTR* DirectText(const VARIANT& argument) {
    if (argument.vt == VT_BSTR) return &argument.bstrVal;
    if (argument.vt == (VT_BSTR | VT_BYREF)) return argument.pbstrVal;
    return nullptr;
}

// A text argument, passed by value or by reference, also inside a variant passed by
// reference; nothing for any other kind.
const BSTR* TextArgument(const VARIANT& argument) {
    if (argument.vt == (VT_VARIANT | VT_BYREF))
        return argument.pvarVal ? DirectText(*argument.pvarVal) : nullptr;
    return DirectText(argument);
}

}  // namespace

STDMETHODIMP MovieEvents::QueryInterface(REFIID iid, void** object) noexcept {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_MovieEvents) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) MovieEvents::AddRef() noexcept { return ++references_; }

STDMETHODIMP_(ULONG) MovieEvents::Release() noexcept {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

// The control's other events are of no interest and count as handled.
STDMETHODIMP MovieEvents::Invoke(DISPID member, REFIID iid, LCID, WORD, DISPPARAMS* params,
                                 VARIANT*, EXCEPINFO*, UINT*) noexcept {
    if (iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
    switch (member) {
        case kFSCommand:
            return params ? OnFSCommand(*params) : E_POINTER;
        default:
            return S_OK;
    }
}

HRESULT MovieEvents::OnFSCommand(const DISPPARAMS& params) noexcept {
    if (params.cArgs != 2 || !params.rgvarg) return DISP_E_BADPARAMCOUNT;
    // Arguments arrive last first: the command is the second.
    const BSTR* command = TextArgument(params.rgvarg[1]);
    const BSTR* args = TextArgument(params.rgvarg[0]);
    if (!command || !args) return DISP_E_TYPEMISMATCH;
    // Whatever the command does, even ending the program, this sink stays alive until
    // the control's call returns.
    const Microsoft::WRL::ComPtr<MovieEvents> keepAlive(this);
    try {
        onCommand_(FromBstr(*command), FromBstr(*args));
    } catch (...) {
        application_.HandleException(std::current_exception());
    }
    return S_OK;
}

}  // namespace guide::win32
