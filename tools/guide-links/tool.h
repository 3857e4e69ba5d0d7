#pragma once

#include <string>
#include <vector>

#include "commands.h"

namespace guide::links_tool {

// The whole tool for one command line (without the program name): what it writes to the
// standard output and error, both UTF-8, and its exit status.
struct ToolRun {
    int status = kUnreadable;
    std::string out;
    std::string err;
};

ToolRun RunTool(const std::vector<std::u16string>& arguments, const Platform& platform);

}  // namespace guide::links_tool
