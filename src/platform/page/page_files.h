#pragma once

#include <optional>
#include <string_view>

namespace guide::page {

// The bytes of the page's own files ("player.html", "player.js"), built into the program
// from this folder; nothing for any other name.
std::optional<std::string_view> PageFile(std::string_view name);

}  // namespace guide::page
