/*
 * Implements the registry and shell interfaces on Win32 and finds the program's folder. Texts are
 * converted to wide strings just before each system call. A key that cannot be opened comes back
 * as null, while a failed folder lookup throws.
 */
#include "platform/win32/system_services.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/com_error.h"
#include "platform/win32/owners.h"
#include "platform/win32/wide_text.h"

namespace guide::win32 {
namespace {

class Win32RegistryKey final : public RegistryKey {
public:
    explicit Win32RegistryKey(HKEY key) : key_(key) {}

private:
    UniqueHkey key_;
};

class Win32Registry final : public Registry {
public:
    std::unique_ptr<RegistryKey> OpenClassesRootKey(const std::u16string& subKey,
                                                    std::uint32_t access) override {
        HKEY key = nullptr;
        // Any failure, whether a missing key or denied access, gives null; on success the returned
        // object owns the handle and closes it.
        if (RegOpenKeyExW(HKEY_CLASSES_ROOT, ToWide(subKey).c_str(), 0, access, &key) !=
            ERROR_SUCCESS)
            return nullptr;
        return std::make_unique<Win32RegistryKey>(key);
    }
};

// Null for an absent text: the shell tells "no parameters" from empty ones.
const wchar_t* OrNull(const std::optional<std::wstring>& text) {
    return text ? text->c_str() : nullptr;
}

std::optional<std::wstring> OptionalWide(const std::optional<std::u16string>& text) {
    if (!text) return std::nullopt;
    return ToWide(*text);
}

class Win32Shell final : public Shell {
public:
    void Execute(NativeWindow owner, const std::u16string& verb, const std::u16string& file,
                 const std::optional<std::u16string>& parameters,
                 const std::optional<std::u16string>& directory, int showCommand) override {
        // OrNull returns pointers into these copies, so they are named locals that outlive the
        // call.
        const auto wideParameters = OptionalWide(parameters);
        const auto wideDirectory = OptionalWide(directory);
        ShellExecuteW(static_cast<HWND>(owner), ToWide(verb).c_str(),
                      ToWide(file).c_str(), OrNull(wideParameters), OrNull(wideDirectory),
                      showCommand);
    }
};

}  // namespace

std::unique_ptr<Registry> CreateRegistry() { return std::make_unique<Win32Registry>(); }

std::unique_ptr<Shell> CreateShell() { return std::make_unique<Win32Shell>(); }

std::u16string ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) ThrowLastError();
        // A complete path is shorter than the buffer, since the length leaves out the terminating
        // zero. A length equal to the size means the path was cut, and the loop retries with 520
        // characters after 260, then 1040.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // truncated: a long path
    }
    // For C:\Guide\app.exe the last backslash is at index 8, so nine characters remain: C:\Guide\.
    return FromWide(path.substr(0, path.rfind(L'\\') + 1));
}

}  // namespace guide::win32
