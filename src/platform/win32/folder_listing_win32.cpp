/*
 * Lists a folder's direct entries through the system's file search and classes each as folder,
 * file or other. A link is classed by what it leads to, and one that leads nowhere stays in the
 * list as Other. A search that cannot be started gives no list, as distinct from an empty one.
 */
#include <windows.h>

#include "platform/folder_listing.h"
#include "platform/win32/file_attributes.h"
#include "platform/win32/wide_text.h"

namespace guide {
namespace {

struct SearchCloser {
    void operator()(HANDLE search) const { FindClose(search); }
};
using UniqueSearch = std::unique_ptr<void, SearchCloser>;

FolderEntry::Kind KindOf(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FolderEntry::Kind::Folder
                                                   : FolderEntry::Kind::File;
}

class Win32FolderListing final : public FolderListing {
public:
    std::optional<std::vector<FolderEntry>> List(const std::u16string& folder) const override {
        const std::wstring wideFolder = win32::ToWide(folder);
        const std::wstring pattern =
            wideFolder + (wideFolder.empty() || wideFolder.back() != L'\\' ? L"\\*" : L"*");
        WIN32_FIND_DATAW found{};
        const HANDLE first = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                              FindExSearchNameMatch, nullptr, 0);
        if (first == INVALID_HANDLE_VALUE) return std::nullopt;
        // Owned only after the check: INVALID_HANDLE_VALUE is not null, so the closer would run on
        // it.
        const UniqueSearch search(first);
        std::vector<FolderEntry> entries;
        do {
            const std::wstring name = found.cFileName;
            // In a do-while loop, continue goes to the condition, so FindNextFileW still moves on.
            if (name == L"." || name == L"..") continue;
            FolderEntry::Kind kind = KindOf(found.dwFileAttributes);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                // Without its asterisk the pattern is the folder with its separator: C:\Data\* and
                // Link give C:\Data\Link.
                const auto target = win32::TargetAttributes(pattern.substr(0, pattern.size() - 1) + name);
                kind = target ? KindOf(*target) : FolderEntry::Kind::Other;
            }
            entries.push_back({win32::FromWide(name), kind});
        } while (FindNextFileW(search.get(), &found));
        return entries;
    }

    char16_t Separator() const override { return u'\\'; }
};

}  // namespace

std::unique_ptr<FolderListing> CreateFolderListing() {
    return std::make_unique<Win32FolderListing>();
}

}  // namespace guide
