/*
 * Lets the system follow a link by opening its path, then reads the target's attributes from the
 * open handle.
 */
#include "platform/win32/file_attributes.h"

#include "platform/win32/owners.h"

namespace guide::win32 {

std::optional<DWORD> TargetAttributes(const std::wstring& path) {
    // Access 0 is enough to read attributes; backup semantics are needed to open a folder.
    UniqueHandle target(CreateFileW(path.c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION information{};
    if (!target.Valid() || !GetFileInformationByHandle(target.Get(), &information))
        return std::nullopt;
    return information.dwFileAttributes;
}

}  // namespace guide::win32
