#pragma once

#include <cstdint>
#include <string>

namespace guide::win32 {

// A file's bytes, read once through one handle that other programs may keep open meanwhile,
// for reading or writing. Only a regular file on disk of at most `maxSize` bytes is read;
// anything else, and a failed read, throws EDOMParseError: a FIFO or device is never read, and
// an oversized file is refused from its size alone.
std::string ReadFileBytes(const std::u16string& path, std::int64_t maxSize);

}  // namespace guide::win32
