#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "movie.h"

namespace guide::swfgen {

// The movie file: the signature, the version and the unpacked length, then what follows the
// length (stage, rate, frame count, tags), as it is or compressed.
std::string MovieContainer(Compression compression, std::uint8_t version, std::string_view body);

}  // namespace guide::swfgen
