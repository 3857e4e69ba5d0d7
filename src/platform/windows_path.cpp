#include "platform/windows_path.h"

#include <algorithm>

namespace guide {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

// Reserved in Windows file names; a colon below a folder would name a drive or a stream.
bool IsInvalidInName(char16_t c) {
    return c < 0x20 || std::u16string_view(u"<>:\"|?*").find(c) != std::u16string_view::npos;
}

void DropTrailing(std::u16string& name, std::u16string_view characters) {
    while (!name.empty() && characters.find(name.back()) != std::u16string_view::npos)
        name.pop_back();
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
    if (c == 0x4CF) return 0x4C0;
    // Upper and lower case side by side: the upper one even, or odd where the run is offset.
    const bool evenUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) ||
                           (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) ||
                           (c >= 0x4D0 && c <= 0x4FF);
    const bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E) ||
                          (c >= 0x4C1 && c <= 0x4CE);
    if ((evenUpper && (c & 1)) || (oddUpper && !(c & 1))) return c - 1;
    return c;
}

bool SameWindowsName(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return WindowsUpperCase(x) == WindowsUpperCase(y);
           });
}

WindowsPathNames SplitWindowsPath(std::u16string_view relative) {
    WindowsPathNames path;
    const auto invalid = std::find_if(relative.begin(), relative.end(), IsInvalidInName);
    if (invalid != relative.end()) {
        path.invalidCharacter = *invalid;
        return path;
    }
    std::size_t start = 0;
    while (start < relative.size()) {
        if (IsSeparator(relative[start])) {
            ++start;
            continue;
        }
        std::size_t end = start;
        while (end < relative.size() && !IsSeparator(relative[end])) ++end;
        const std::u16string written(relative.substr(start, end - start));
        const bool followed = end < relative.size();
        start = end;
        if (written == u".") {
            // A last "." takes the separator before it along.
            if (!followed) path.endsWithSeparator = false;
            continue;
        }
        if (written == u"..") {
            if (!path.names.empty() && !path.names.back().up) path.names.pop_back();
            else path.names.push_back({written, written, true});
            path.endsWithSeparator = followed;
            continue;
        }
        std::u16string lookedUp = written;
        if (followed && lookedUp.back() == u'.') lookedUp.pop_back();
        if (!followed) DropTrailing(lookedUp, u". ");
        // A last name of dots and blanks only goes, and the separator before it ends the path.
        path.endsWithSeparator = followed || lookedUp.empty();
        if (!lookedUp.empty()) path.names.push_back({written, std::move(lookedUp)});
    }
    return path;
}

}  // namespace guide
