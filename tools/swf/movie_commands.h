#pragma once

#include <optional>
#include <string>
#include <vector>

#include "movie_file.h"

namespace guide::swf {

// One place in the movie that sends an fscommand. A text the movie builds while it plays (a
// variable, a concatenation) cannot be read from the file: it is left empty ("computed").
struct MovieCommand {
    std::string where;  // "frame 2", "sprite 5, frame 1", "button 3 (release)", ...
    std::optional<std::string> command;
    std::optional<std::string> argument;
    bool operator==(const MovieCommand&) const = default;
};

// The fscommands of a read movie, in the order they stand in the file: ActionScript 1 and 2
// in frames, sprites, init actions, buttons and clip events, and ActionScript 3 calls of
// flash.system.fscommand. Throws Damaged where a record breaks the format.
std::vector<MovieCommand> FindCommands(const MovieFile& movie);

// A text value as the player's ActionScript 1 and 2 make one of undefined: "" before SWF 7.
std::string UndefinedText(int version);

}  // namespace guide::swf
