#pragma once

#include <cstdint>
#include <string>

#include "movie.h"

namespace guide::swfgen {

// SWF 10: AVM1, so frame and button actions are ActionScript 2, and strings are UTF-8.
constexpr std::uint8_t kSwfVersion = 10;

// The device font every label is drawn in: the player's own sans-serif.
constexpr const char* kLabelFont = "_sans";

// The whole movie file, compressed as the movie asks.
std::string WriteMovie(const Movie& movie);

}  // namespace guide::swfgen
