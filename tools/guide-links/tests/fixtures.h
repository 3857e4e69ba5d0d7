#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace guide::links_tool::testing {

// A fixture folder as the tool is given it: GUIDE_LINKS_FIXTURES (set by CTest) and the name.
inline std::u16string FixtureFolder(const std::string& name) {
    const char* folder = std::getenv("GUIDE_LINKS_FIXTURES");
    if (!folder) throw std::runtime_error("GUIDE_LINKS_FIXTURES is not set");
    return (std::filesystem::path(folder) / name).make_preferred().u16string();
}

// A folder of the loader's corpus of hostile tables (GUIDE_HOSTILE_TABLES, set by CTest).
inline std::u16string HostileTableFolder(const std::string& name) {
    const char* folder = std::getenv("GUIDE_HOSTILE_TABLES");
    if (!folder) throw std::runtime_error("GUIDE_HOSTILE_TABLES is not set");
    return (std::filesystem::path(folder) / name).make_preferred().u16string();
}

// The line a node of ident.xml starts on, where the platform's parser tells it: MSXML's
// document tree gives no line numbers, so on Windows every node line is 0.
inline int NodeLine(int line) {
#ifdef _WIN32
    (void)line;
    return 0;
#else
    return line;
#endif
}

}  // namespace guide::links_tool::testing
