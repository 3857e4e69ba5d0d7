#include "platform/win32/com_error.h"

#include <wrl/client.h>

#include <cwchar>

#include "platform/text.h"
#include "platform/win32/owners.h"
#include "platform/win32/wide_text.h"

namespace guide::win32 {
namespace {

using Microsoft::WRL::ComPtr;

// A server that reports only a 16-bit code gets it placed in the range COM keeps for such
// codes, as the OLE libraries map it.
HRESULT WCodeResult(WORD code) {
    return static_cast<HRESULT>(code >= 0xFE00 ? 0x800403FF : 0x80040200 + code);
}

std::u16string OleErrorText(HRESULT result) {
    wchar_t code[16];
    std::swprintf(code, 16, L"%08lX", static_cast<unsigned long>(result));
    return u"OLE error " + FromWide(code);
}

}  // namespace

std::u16string SystemErrorText(HRESULT result) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(result), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::u16string text;
    if (buffer) {
        text = WithoutTrailingStops(FromWide(std::wstring_view(buffer, length)));
        LocalFree(buffer);
    }
    return text.empty() ? OleErrorText(result) : text;
}

std::u16string ComErrorText(HRESULT result) {
    ComPtr<IErrorInfo> info;
    if (GetErrorInfo(0, &info) == S_OK && info) {
        UniqueBstr description;
        if (SUCCEEDED(info->GetDescription(description.Receive()))) {
            std::u16string text = WithoutTrailingStops(FromBstr(description.Get()));
            if (!text.empty()) return text;
        }
    }
    return SystemErrorText(result);
}

std::u16string DispatchErrorText(HRESULT result, EXCEPINFO& info) {
    if (result == DISP_E_EXCEPTION && info.pfnDeferredFillIn) info.pfnDeferredFillIn(&info);
    // Taken over before anything else, so that all three texts are freed whichever is used,
    // also when the call failed otherwise and filled them in all the same.
    UniqueBstr source, description, helpFile;
    *source.Receive() = info.bstrSource;
    *description.Receive() = info.bstrDescription;
    *helpFile.Receive() = info.bstrHelpFile;
    info.bstrSource = info.bstrDescription = info.bstrHelpFile = nullptr;
    if (result != DISP_E_EXCEPTION) return ComErrorText(result);
    std::u16string text = WithoutTrailingStops(FromBstr(description.Get()));
    if (!text.empty()) return text;
    if (FAILED(info.scode)) return SystemErrorText(info.scode);
    if (info.wCode) return SystemErrorText(WCodeResult(info.wCode));
    return SystemErrorText(result);
}

}  // namespace guide::win32
