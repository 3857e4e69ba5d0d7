#pragma once

#include <memory>

#include "commands.h"

namespace guide::links_tool::testing {

// The platform's own file test and parser, as the tool's program uses them.
struct RealPlatform {
    std::unique_ptr<FileSystem> files = CreateFileSystem();
    std::unique_ptr<XmlParser> xml = CreateXmlParser();
    Platform Get() { return {*files, *xml}; }
};

}  // namespace guide::links_tool::testing
