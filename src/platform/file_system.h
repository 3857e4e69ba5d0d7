#pragma once

#include <memory>
#include <string>

namespace guide {

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // True only when the path names an existing file: a folder, nothing at all or an invalid
    // path is false. Symbolic links are followed.
    virtual bool FileExists(const std::u16string& path) const = 0;
};

std::unique_ptr<FileSystem> CreateFileSystem();

}  // namespace guide
