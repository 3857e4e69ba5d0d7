/*
 * Looks up Edge's path in the registry and opens an address through the shell. The lookup's
 * result, present or not, goes to ChooseBrowserLaunch, which supplies the file and parameters to
 * execute.
 */
#include "platform/win32/browser_launch.h"

#include <windows.h>

#include "app/movie_player.h"
#include "platform/win32/wide_text.h"

namespace guide::win32 {
namespace {

constexpr wchar_t kEdgeAppPath[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\msedge.exe";

// `view` is combined with the access rights, so the same key path can be read from either registry
// view.
std::optional<std::u16string> DefaultValue(REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEdgeAppPath, 0, KEY_QUERY_VALUE | view, &key) !=
        ERROR_SUCCESS)
        return std::nullopt;
    DWORD bytes = 0;
    std::optional<std::u16string> value;
    // REG_SZ; a REG_EXPAND_SZ value comes back expanded, as REG_SZ.
    if (RegGetValueW(key, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) ==
        ERROR_SUCCESS) {
        // The first call only asked for the size, in bytes with the terminator. A plain
        // 10-character path reports 22 bytes, giving a buffer of 12 units.
        std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
        bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (RegGetValueW(key, nullptr, nullptr, RRF_RT_REG_SZ, nullptr, text.data(), &bytes) ==
            ERROR_SUCCESS) {
            // Cuts at the first null, so the terminator and the spare unit do not become part of
            // the path.
            text.resize(wcsnlen(text.c_str(), text.size()));
            value = FromWide(text);
        }
    }
    RegCloseKey(key);
    return value;
}

}  // namespace

std::optional<std::u16string> EdgeExecutable() {
    // The 64-bit view first: a 32-bit program on 64-bit Windows sees the 32-bit one otherwise.
    if (auto value = DefaultValue(KEY_WOW64_64KEY)) return value;
    return DefaultValue(KEY_WOW64_32KEY);
}

void OpenInBrowser(Shell& shell, NativeWindow owner, const std::u16string& address) {
    const BrowserLaunch launch = ChooseBrowserLaunch(EdgeExecutable(), address);
    shell.Execute(owner, u"open", launch.file, launch.parameters, std::nullopt, kShowNormal);
}

}  // namespace guide::win32
