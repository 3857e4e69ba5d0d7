#pragma once

#include <windows.h>
#include <oaidl.h>
#include <oleauto.h>

#include <string>

#include "platform/exception.h"

namespace guide::win32 {

// The texts a user sees for a failed Win32 or COM call, and the one place where such a
// failure becomes an exception.

// The system's text for an HRESULT or Win32 error code, else "OLE error XXXXXXXX".
std::u16string SystemErrorText(HRESULT result);

// The callee's own description when it left one for this thread (IErrorInfo), else the
// system's text. The thread's error object is read and thereby cleared.
std::u16string ComErrorText(HRESULT result);

// The description a dispatch call's EXCEPINFO carries, else the text of its error code.
// Frees the texts the callee put into `info`, whatever the failure was.
std::u16string DispatchErrorText(HRESULT result, EXCEPINFO& info);

// Clears the thread's error object right before a call whose failure ComErrorText reads:
// a description an earlier failure left behind would otherwise be shown for this one.
inline void ClearErrorInfo() noexcept { SetErrorInfo(0, nullptr); }

template <class Failure = Exception>
void ThrowIfFailed(HRESULT result) {
    if (FAILED(result)) throw Failure(ComErrorText(result));
}

// Makes a COM call (`call` returns its HRESULT) with the thread's error object cleared, and
// throws its failure with the text that belongs to it.
template <class Failure = Exception, class Call>
void CallOrThrow(Call&& call) {
    ClearErrorInfo();
    ThrowIfFailed<Failure>(call());
}

// For a Win32 call that reported failure: the thread's last error.
template <class Failure = Exception>
[[noreturn]] void ThrowLastError() {
    throw Failure(SystemErrorText(HRESULT_FROM_WIN32(GetLastError())));
}

}  // namespace guide::win32
