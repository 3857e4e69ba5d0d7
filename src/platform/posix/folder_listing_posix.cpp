/*
 * Lists one folder's entries, without descending, with their names in UTF-16 and their kinds. The
 * kind comes from the directory entry when it says file or folder, and otherwise from a stat.
 * Entries keep the order readdir gives, which is not sorted.
 */
#include <dirent.h>
#include <sys/stat.h>

#include "platform/folder_listing.h"
#include "platform/text.h"

namespace guide {
namespace {

// Closes the folder on every way out of List, a throwing name conversion included.
struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

FolderEntry::Kind KindOfStat(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return FolderEntry::Kind::File;
    if (S_ISDIR(info.st_mode)) return FolderEntry::Kind::Folder;
    return FolderEntry::Kind::Other;
}

class PosixFolderListing final : public FolderListing {
public:
    std::optional<std::vector<FolderEntry>> List(const std::u16string& folder) const override {
        std::unique_ptr<DIR, FolderCloser> opened(opendir(Utf16ToUtf8(folder).c_str()));
        // Nothing means the folder could not be opened; an empty folder gives an empty list.
        if (!opened) return std::nullopt;
        std::vector<FolderEntry> entries;
        while (const dirent* entry = readdir(opened.get())) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            // The entry is used up here, because the next readdir may overwrite it.
            entries.push_back({Utf8ToUtf16(name), KindOf(opened.get(), *entry)});
        }
        return entries;
    }

    char16_t Separator() const override { return u'/'; }

private:
    // The entry's own type where the folder tells it; symbolic links are followed.
    static FolderEntry::Kind KindOf(DIR* folder, const dirent& entry) {
        if (entry.d_type == DT_REG) return FolderEntry::Kind::File;
        if (entry.d_type == DT_DIR) return FolderEntry::Kind::Folder;
        struct stat info {};
        // The name is resolved against the open folder, and flags of 0 follow links: a link to a
        // folder is a Folder, a dangling one is Other.
        if (fstatat(dirfd(folder), entry.d_name, &info, 0) != 0) return FolderEntry::Kind::Other;
        return KindOfStat(info);
    }
};

}  // namespace

std::unique_ptr<FolderListing> CreateFolderListing() {
    return std::make_unique<PosixFolderListing>();
}

}  // namespace guide
