#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace guide::links_tool {

// Windows compares file names without regard to letter case: an upper-case mapping per
// UTF-16 code unit for the Latin, Greek and Cyrillic letters that names use.
char16_t WindowsUpperCase(char16_t c);
bool SameWindowsName(std::u16string_view a, std::u16string_view b);

// What Windows finds at a path below a folder.
struct PathLookup {
    enum class Kind { Nothing, File, Folder, Invalid };
    Kind kind = Kind::Nothing;
    std::filesystem::path host;   // where it is on this machine, when found
    std::u16string onDisk;        // the path below the folder as its names stand on disk
    bool caseDiffers = false;     // found, but under names whose letter case differs
    std::u16string missingName;   // the first name that is not there (Nothing)
    std::u16string missingIn;     // the folder it was looked for in, below the folder
    char16_t invalidCharacter = 0;  // a character no Windows path below a folder can hold
};

// Looks a Windows-style relative path up below folder as Windows would, whatever this
// machine is: backslashes and slashes separate names, empty names collapse, "." and ".."
// are resolved in the text, trailing dots and blanks of a name are dropped, and names match
// without regard to letter case (an exact match wins).
PathLookup LookUpBelow(const std::filesystem::path& folder, std::u16string_view relative);

// A host path and a file name as texts of the platform's own path form.
std::u16string HostPathText(const std::filesystem::path& path);
std::filesystem::path HostPath(const std::u16string& text);

}  // namespace guide::links_tool
