/*
 * Answers whether a path leads to an existing file, directly or through a link; a folder, or
 * anything whose attributes cannot be read, counts as no file.
 */
#include <windows.h>

#include <optional>

#include "platform/file_system.h"
#include "platform/win32/file_attributes.h"
#include "platform/win32/wide_text.h"

namespace guide {
namespace {

class Win32FileSystem final : public FileSystem {
public:
    bool FileExists(const std::u16string& path) const override {
        const std::wstring widePath = win32::ToWide(path);
        std::optional<DWORD> attributes = GetFileAttributesW(widePath.c_str());
        if (*attributes == INVALID_FILE_ATTRIBUTES) return false;
        if (*attributes & FILE_ATTRIBUTE_REPARSE_POINT)
            attributes = win32::TargetAttributes(widePath);
        // Empty here only when a link's target could not be opened or read.
        return attributes && !(*attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
};

}  // namespace

std::unique_ptr<FileSystem> CreateFileSystem() { return std::make_unique<Win32FileSystem>(); }

}  // namespace guide
