#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace guide {

// Windows compares file names without regard to letter case: an upper-case mapping per
// UTF-16 code unit for the Latin, Greek and Cyrillic letters that names use.
char16_t WindowsUpperCase(char16_t c);
bool SameWindowsName(std::u16string_view a, std::u16string_view b);

// One name of a relative path: as the path writes it, and as Windows looks it up.
struct PathName {
    std::u16string written;
    std::u16string lookedUp;
    bool up = false;  // a ".." that leaves the folder the path is relative to
};

// A path relative to a folder, reduced to the names Windows looks up in turn.
struct WindowsPathNames {
    std::vector<PathName> names;
    bool endsWithSeparator = false;  // only a folder can be found then
    char16_t invalidCharacter = 0;   // one no path below a folder can hold; names is empty then
};

// Reduces a relative path as Windows does before it looks anything up: "\" and "/"
// separate, runs of them count as one, "." goes and ".." takes the name before it away (in
// the text, whether or not that name exists), a name followed by a separator loses one
// trailing dot, and the last name loses its trailing dots and blanks. Any other name stands
// as written: "docs " and " docs" are not "docs", and "..." is a name.
WindowsPathNames SplitWindowsPath(std::u16string_view relative);

}  // namespace guide
