/*
 * Resolves a path name by name against folder listings, without regard to letter case, and reports
 * the spelling the listings hold. Find splits the path and walks its names from the program
 * folder, asking ListingOf for each folder on the way; FileExists only looks at the kind Find ends
 * with. ListingOf keeps what it has listed, so even const calls fill the cache, and a later change
 * to a folder already listed goes unseen.
 */
#include "platform/windows_path_model.h"

#include "platform/windows_path.h"

namespace guide {
namespace {

std::u16string UpperCase(std::u16string_view name) {
    std::u16string upper(name);
    for (char16_t& c : upper) c = WindowsUpperCase(c);
    return upper;
}

void AppendName(std::u16string& path, const std::u16string& name) {
    if (!path.empty()) path += u'\\';
    path += name;
}

}  // namespace

WindowsPathModel::WindowsPathModel(std::u16string programFolder, const FolderListing& listing)
    : folder_(std::move(programFolder)), listing_(listing) {}

const WindowsPathModel::Listing& WindowsPathModel::ListingOf(
    const std::u16string& nativeFolder) const {
    // The entry is made before the folder is listed, so a failed listing is remembered too: it
    // stays unreadable and is not tried again.
    const auto [place, added] = listings_.try_emplace(nativeFolder);
    Listing& listing = place->second;
    if (!added) return listing;
    auto entries = listing_.List(nativeFolder);
    if (!entries) return listing;
    listing.readable = true;
    listing.entries = std::move(*entries);
    for (std::size_t i = 0; i < listing.entries.size(); ++i) {
        // The first entry wins: with "Readme" listed before "README", both are found exactly, but
        // "readme" leads to "Readme".
        listing.exact.try_emplace(listing.entries[i].name, i);
        listing.upperCase.try_emplace(UpperCase(listing.entries[i].name), i);
    }
    return listing;
}

FoundPath WindowsPathModel::Find(const std::u16string& path) const {
    // The prefix must match to the letter, case included; a path without it is taken whole as
    // relative to the program folder.
    const bool below = path.compare(0, folder_.size(), folder_) == 0;
    const WindowsPathNames split =
        SplitWindowsPath(std::u16string_view(path).substr(below ? folder_.size() : 0));
    FoundPath found;
    if (split.invalidCharacter) {
        found.kind = FoundPath::Kind::Invalid;
        found.invalidCharacter = split.invalidCharacter;
        return found;
    }
    const char16_t separator = listing_.Separator();
    // The folder the next name is looked up in, ending with a separator.
    std::u16string folder = folder_;
    FoundPath::Kind kind = FoundPath::Kind::Folder;
    for (std::size_t i = 0; i < split.names.size(); ++i) {
        const PathName& name = split.names[i];
        const Listing& listing = ListingOf(folder);
        if (!listing.readable) {
            found.missingName = name.written;
            found.missingIn = found.onDisk;
            return found;
        }
        // No listing is searched for "..": whether the folder it leads to can be read shows at the
        // next name, or after the loop when it is the last.
        if (name.up) {
            folder += name.lookedUp + separator;
            AppendName(found.onDisk, name.lookedUp);
            kind = FoundPath::Kind::Folder;
            continue;
        }
        auto match = listing.exact.find(name.lookedUp);
        // The exact spelling goes first, so caseDiffers is set only when nothing else matches:
        // "DATA" finds "Data" only where no "DATA" is listed.
        if (match == listing.exact.end()) {
            match = listing.upperCase.find(UpperCase(name.lookedUp));
            if (match == listing.upperCase.end()) {
                found.missingName = name.written;
                found.missingIn = found.onDisk;
                return found;
            }
            found.caseDiffers = true;
        }
        const FolderEntry& entry = listing.entries[match->second];
        // Continues with the listed spelling, not the one asked for. A file gets a separator as
        // well, which is cut off again for the native path.
        folder += entry.name + separator;
        AppendName(found.onDisk, entry.name);
        kind = entry.kind == FolderEntry::Kind::File     ? FoundPath::Kind::File
               : entry.kind == FolderEntry::Kind::Folder ? FoundPath::Kind::Folder
                                                         : FoundPath::Kind::Nothing;
    }
    // The program folder itself, or a folder reached by "..", is there when it can be listed.
    if ((split.names.empty() || split.names.back().up) && !ListingOf(folder).readable)
        kind = FoundPath::Kind::Nothing;
    // A separator after a file's name names nothing.
    if (split.endsWithSeparator && kind == FoundPath::Kind::File) kind = FoundPath::Kind::Nothing;
    found.kind = kind;
    if (kind != FoundPath::Kind::Nothing)
        found.native = split.names.empty() ? folder : folder.substr(0, folder.size() - 1);
    return found;
}

bool WindowsPathModel::FileExists(const std::u16string& path) const {
    return Find(path).kind == FoundPath::Kind::File;
}

}  // namespace guide
