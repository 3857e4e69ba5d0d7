#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace guide {

// What a folder holds: names as they stand on disk, each a file, a folder or something else
// (symbolic links followed: one that leads nowhere is something else).
struct FolderEntry {
    enum class Kind { File, Folder, Other };
    std::u16string name;
    Kind kind;
};

class FolderListing {
public:
    virtual ~FolderListing() = default;

    // The entries of a folder of this machine ("." and ".." left out), or nothing when the
    // path names no folder that can be read.
    virtual std::optional<std::vector<FolderEntry>> List(const std::u16string& folder) const = 0;

    // What joins a folder and a name in this machine's paths.
    virtual char16_t Separator() const = 0;
};

// This machine's folders.
std::unique_ptr<FolderListing> CreateFolderListing();

}  // namespace guide
