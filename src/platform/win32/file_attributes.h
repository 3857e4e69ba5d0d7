#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace guide::win32 {

// The attributes of what a symbolic link or junction leads to, or nothing when it leads
// nowhere: GetFileAttributesW and FindFirstFileW report the link itself.
std::optional<DWORD> TargetAttributes(const std::wstring& path);

}  // namespace guide::win32
