#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "platform/folder_listing.h"

namespace guide {

// What Windows finds at a path below the program folder.
struct FoundPath {
    enum class Kind { Nothing, File, Folder, Invalid };
    Kind kind = Kind::Nothing;
    std::u16string native;          // where it is on this machine, when found
    std::u16string onDisk;          // the path below the folder as its names stand on disk
    bool caseDiffers = false;       // found, but under names whose letter case differs
    std::u16string missingName;     // the first name that is not there, as the path writes it
    std::u16string missingIn;       // the folder it was looked for in, below the folder
    char16_t invalidCharacter = 0;  // a character no path below a folder can hold (Invalid)
};

// A program folder of this machine seen as Windows sees its program's folder: paths are the
// folder's text (a native path ending with the listing's separator) followed by a Windows path
// relative to it, as the program builds them. Names are looked up as Windows reduces the
// path (SplitWindowsPath) and matched whatever their letter case, an exact match first.
// Each folder is listed once and its listing kept: the model suits one run over a table,
// not a folder that changes meanwhile. Not for use from two threads at once.
class WindowsPathModel final : public FileSystem {
public:
    WindowsPathModel(std::u16string programFolder, const FolderListing& listing);

    const std::u16string& ProgramFolder() const { return folder_; }

    // What a path as the program builds it names; a path that does not start with the
    // program folder's text is taken as relative to it as a whole.
    FoundPath Find(const std::u16string& path) const;

    // The file test Windows would give the program.
    bool FileExists(const std::u16string& path) const override;

private:
    struct Listing {
        bool readable = false;
        std::vector<FolderEntry> entries;
        std::unordered_map<std::u16string, std::size_t> exact;
        std::unordered_map<std::u16string, std::size_t> upperCase;  // the first of each
    };

    const Listing& ListingOf(const std::u16string& nativeFolder) const;

    std::u16string folder_;
    const FolderListing& listing_;
    mutable std::unordered_map<std::u16string, Listing> listings_;
};

}  // namespace guide
