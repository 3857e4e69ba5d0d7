#pragma once

#include <string_view>
#include <vector>

#include "byte_reader.h"
#include "movie_commands.h"

namespace guide::swf {

// Reads one ActionScript 3 bytecode block (the ABC data of a DoABC tag) and adds its calls
// of flash.system.fscommand, with the strings a straight-line read of each method gives.
void ScanAbc(ByteReader in, std::vector<MovieCommand>& commands);

}  // namespace guide::swf
