#include "platform/win32/file_bytes.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/com_error.h"
#include "platform/win32/owners.h"
#include "platform/win32/wide_text.h"
#include "platform/xml.h"

namespace guide::win32 {
namespace {

// One ReadFile call's count is a DWORD.
constexpr std::size_t kMaxRead = 1 << 30;

// A failed system call: the system's words for it.
[[noreturn]] void ThrowLastErrorAsParseError() {
    throw EDOMParseError(SystemErrorText(HRESULT_FROM_WIN32(GetLastError())), 0, u"");
}

}  // namespace

std::string ReadFileBytes(const std::u16string& path, std::int64_t maxSize) {
    // Shared for reading, writing and deletion, so that an editor holding the table open, or
    // saving it afresh, neither stops this read nor is stopped by it.
    const UniqueHandle file(CreateFileW(ToWide(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                                        nullptr));
    if (!file.Valid()) ThrowLastErrorAsParseError();
    // Opened without backup semantics, a folder fails above; what opens as a disk file here is
    // a regular file, and a pipe or device is refused before anything is read from it.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) throw EDOMParseError(kCannotOpenFile, 0, u"");
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) ThrowLastErrorAsParseError();
    if (auto refusal = OversizedFileError(size.QuadPart, maxSize)) throw *refusal;

    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto wanted =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kMaxRead));
        DWORD count = 0;
        if (!ReadFile(file.Get(), bytes.data() + done, wanted, &count, nullptr))
            ThrowLastErrorAsParseError();
        if (count == 0) throw EDOMParseError(kCannotReadFile, 0, u"");
        done += count;
    }
    return bytes;
}

}  // namespace guide::win32
