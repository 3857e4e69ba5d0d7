// The program holds the page's files as they are in its sources, and nothing else by name.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/page/page_files.h"

namespace guide::page {
namespace {

// Compares the page files built into the program with the same files in the source folder, read in
// binary mode so that line ends count too. PageFile must give nothing for any other name, however
// close.
std::string SourceFile(const std::string& name) {
    std::ifstream file(std::string(GUIDE_PAGE_FOLDER) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(PageFile, HoldsEachFileOfThePageByteForByte) {
    for (const char* name : {"player.html", "player.js"}) {
        const auto bytes = PageFile(name);
        ASSERT_TRUE(bytes) << name;
        const std::string source = SourceFile(name);
        // Two empty texts would compare equal, so an empty source is ruled out first.
        EXPECT_FALSE(source.empty()) << name;
        EXPECT_EQ(*bytes, source) << name;
    }
}

TEST(PageFile, KnowsNoOtherName) {
    for (const char* name : {"", "player", "PLAYER.HTML", "player.html ", "/player.html",
                             "./player.js", "ruffle/ruffle.js", "ruffle.js", "page_protocol.h",
                             "CMakeLists.txt"}) {
        EXPECT_FALSE(PageFile(name)) << '"' << name << '"';
    }
    // The length 12 takes in the NUL after the 11 characters of "player.html": a lookup that
    // stopped at the NUL would find the file.
    EXPECT_FALSE(PageFile(std::string_view("player.html\0", 12)));
}

}  // namespace
}  // namespace guide::page
