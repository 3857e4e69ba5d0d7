#include <windows.h>

#include <optional>

#include "platform/file_system.h"
#include "platform/win32/owners.h"
#include "platform/win32/wide_text.h"

namespace guide {
namespace {

// The attributes of what a symbolic link or junction leads to, or nothing when it leads
// nowhere: GetFileAttributesW reports the link itself.
std::optional<DWORD> TargetAttributes(const std::wstring& path) {
    win32::UniqueHandle target(CreateFileW(path.c_str(), 0,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                           nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!target.Valid() || !GetFileInformationByHandle(target.Get(), &information))
        return std::nullopt;
    return information.dwFileAttributes;
}

class Win32FileSystem final : public FileSystem {
public:
    bool FileExists(const std::u16string& path) const override {
        const std::wstring widePath = win32::ToWide(path);
        std::optional<DWORD> attributes = GetFileAttributesW(widePath.c_str());
        if (*attributes == INVALID_FILE_ATTRIBUTES) return false;
        if (*attributes & FILE_ATTRIBUTE_REPARSE_POINT) attributes = TargetAttributes(widePath);
        return attributes && !(*attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
};

}  // namespace

std::unique_ptr<FileSystem> CreateFileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace guide
