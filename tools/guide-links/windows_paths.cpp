/*
 * Finds a Windows-style path on the disk of whatever machine runs the code, even where file names
 * are case-sensitive. The text is first checked for forbidden characters and split into cleaned
 * names. Each name is then searched for in the folder reached so far, and the spelling found on
 * disk is collected along the way. The walk stops at the first name that is missing, keeping what
 * was found up to there.
 */
#include "windows_paths.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/text.h"

namespace guide::links_tool {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Reserved in Windows file names; a colon below a folder would name a drive or a stream.
bool IsInvalidInName(char16_t c) {
    return c < 0x20 || std::u16string_view(u"<>:\"|?*").find(c) != std::u16string_view::npos;
}

// Splits at separators and resolves the dots in the text alone, without touching the disk. For
// example, "a\b\..\c." becomes "a" and "c".
std::vector<std::u16string> Names(std::u16string_view relative) {
    std::vector<std::u16string> names;
    std::u16string current;
    auto flush = [&] {
        // The two dot names are spared here, since trimming their dots would leave them empty and
        // lose their meaning.
        if (current != u"." && current != u"..") {
            while (!current.empty() && (current.back() == u'.' || current.back() == u' '))
                current.pop_back();
        }
        if (current == u"..") {
            // A ".." with no name left to cancel is kept, so "a\..\..\x" becomes ".." and "x" and
            // the path leaves the folder.
            if (!names.empty() && names.back() != u"..") names.pop_back();
            else names.push_back(current);
        } else if (!current.empty() && current != u".") {
            names.push_back(current);
        }
        current.clear();
    };
    for (char16_t c : relative) {
        if (IsSeparator(c)) flush();
        else current += c;
    }
    // The last name has no separator after it, so it must be flushed here. After a trailing
    // separator this adds nothing.
    flush();
    return names;
}

std::u16string NameText(const std::filesystem::path& name) {
#ifdef _WIN32
    return name.u16string();
#else
    return Utf8ToUtf16(name.string());
#endif
}

// The entry of folder named name: the exact name first, else one that differs in case.
std::optional<std::filesystem::path> FindName(const std::filesystem::path& folder,
                                              const std::u16string& name, bool& caseDiffers) {
    // A folder that cannot be listed ends the loop through this error code, so the name counts as
    // not found.
    std::error_code error;
    std::optional<std::filesystem::path> other;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::u16string candidate = NameText(it->path().filename());
        if (candidate == name) return it->path();
        // Only the first such entry is kept, and the search goes on because an exact match may
        // still follow.
        if (!other && SameWindowsName(candidate, name)) other = it->path();
    }
    if (other) caseDiffers = true;
    return other;
}

void AppendName(std::u16string& path, const std::u16string& name) {
    if (!path.empty()) path += u'\\';
    path += name;
}

}  // namespace

char16_t WindowsUpperCase(char16_t c) {
    if (c >= u'a' && c <= u'z') return c - 0x20;
    if (c < 0x80) return c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F))
        return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    // Upper and lower case side by side: the upper one even, or odd where the run is offset.
    const bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) ||
                           (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    // In an even run 0x10D maps to 0x10C, and in an odd run 0x13A maps to 0x139. A letter that is
    // already upper case fails both tests.
    if ((evenUpper && (c & 1)) || (oddUpper && !(c & 1))) return c - 1;
    return c;
}

bool SameWindowsName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return WindowsUpperCase(x) == WindowsUpperCase(y);
           });
}

PathLookup LookUpBelow(const std::filesystem::path& folder, std::u16string_view relative) {
    PathLookup result;
    // The whole path is tested before it is split, so "C:\x" is Invalid because of its colon.
    const auto invalid = std::find_if(relative.begin(), relative.end(), IsInvalidInName);
    if (invalid != relative.end()) {
        result.kind = PathLookup::Kind::Invalid;
        result.invalidCharacter = *invalid;
        return result;
    }
    std::filesystem::path host = folder;
    // An empty path yields no names, so the lookup ends at the folder itself.
    for (const auto& name : Names(relative)) {
        if (name == u"..") {
            host /= "..";
            AppendName(result.onDisk, name);
            continue;
        }
        const auto found = FindName(host, name, result.caseDiffers);
        if (!found) {
            result.missingName = name;
            // Holds the folders matched so far, in their spelling on disk, and is empty when the
            // first name is missing.
            result.missingIn = result.onDisk;
            return result;
        }
        host = *found;
        AppendName(result.onDisk, NameText(found->filename()));
    }
    std::error_code error;
    // Something that is neither a regular file nor a folder leaves the kind at Nothing, though
    // host is still set and missingName is empty.
    if (std::filesystem::is_regular_file(host, error)) result.kind = PathLookup::Kind::File;
    else if (std::filesystem::is_directory(host, error)) result.kind = PathLookup::Kind::Folder;
    result.host = host;
    return result;
}

std::u16string HostPathText(const std::filesystem::path& path) { return NameText(path); }

std::filesystem::path HostPath(const std::u16string& text) {
#ifdef _WIN32
    return std::filesystem::path(text);
#else
    return std::filesystem::path(Utf16ToUtf8(text));
#endif
}

}  // namespace guide::links_tool
