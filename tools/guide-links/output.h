#pragma once

#include <string>

#include "commands.h"
#include "movie.h"

namespace guide::links_tool {

// Reports for people (plain lines) and for scripts (one JSON object), in UTF-8.
std::string CheckText(const CheckReport& report);
std::string CheckJson(const CheckReport& report);
std::string ResolveText(const ResolveReport& report, const std::u16string& table);
std::string ResolveJson(const ResolveReport& report);
// The movie's commands, one a line: "where: command "argument"".
std::string MovieText(const MovieReport& report);
std::string MovieJson(const MovieReport& report);

}  // namespace guide::links_tool
