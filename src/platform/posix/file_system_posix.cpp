#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/text.h"

namespace guide {
namespace {

class PosixFileSystem final : public FileSystem {
public:
    bool FileExists(const std::u16string& path) const override {
        struct stat info {};
        // stat follows symbolic links: a link counts only when it leads to a file.
        return stat(Utf16ToUtf8(path).c_str(), &info) == 0 && S_ISREG(info.st_mode);
    }
};

}  // namespace

std::unique_ptr<FileSystem> CreateFileSystem() { return std::make_unique<PosixFileSystem>(); }

}  // namespace guide
