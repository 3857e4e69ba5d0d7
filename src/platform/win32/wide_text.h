#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

namespace guide::win32 {

// The core's UTF-16 texts and the W APIs' wchar_t texts hold the same code units; they are
// copied one by one at the Windows edge rather than reinterpreted.
inline std::wstring ToWide(std::u16string_view text) { return {text.begin(), text.end()}; }

inline std::u16string FromWide(std::wstring_view text) { return {text.begin(), text.end()}; }

// A BSTR may hold embedded zeros; its length prefix is the truth. A null BSTR is empty.
inline std::u16string FromBstr(BSTR text) {
    return text ? FromWide(std::wstring_view(text, SysStringLen(text))) : std::u16string();
}

}  // namespace guide::win32
