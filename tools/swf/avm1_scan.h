#pragma once

#include <string>
#include <vector>

#include "byte_reader.h"
#include "movie_commands.h"

namespace guide::swf {

// Reads one list of ActionScript 1/2 action records (ending with the end-of-actions byte or
// its record) and adds the fscommands it sends with constant texts; where names the list.
void ScanActions(ByteReader in, int version, const std::string& where,
                 std::vector<MovieCommand>& commands);

}  // namespace guide::swf
