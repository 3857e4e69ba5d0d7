#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

#include "platform/exception.h"

namespace guide::win32 {

// The texts a user sees for a failed Win32 or COM call, and the one place where such a
// failure becomes an exception.

// The system's text for an HRESULT or Win32 error code, else "OLE error XXXXXXXX".
std::u16string SystemErrorText(HRESULT result);

// The callee's own description when it left one for this thread (IErrorInfo), else the
// system's text.
std::u16string ComErrorText(HRESULT result);

// The description a dispatch call's EXCEPINFO carries, else the text of its error code.
// Frees the texts the callee put into `info`.
std::u16string DispatchErrorText(HRESULT result, EXCEPINFO& info);

template <class Failure = Exception>
void ThrowIfFailed(HRESULT result) {
    if (FAILED(result)) throw Failure(ComErrorText(result));
}

// For a Win32 call that reported failure: the thread's last error.
template <class Failure = Exception>
[[noreturn]] void ThrowLastError() {
    throw Failure(SystemErrorText(HRESULT_FROM_WIN32(GetLastError())));
}

}  // namespace guide::win32
