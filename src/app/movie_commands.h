#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "links/link_actions.h"
#include "platform/main_window.h"
#include "platform/movie_control.h"

namespace guide {

// What the movie's commands act on.
struct MovieCommandTarget {
    MainWindow& window;
    MovieControl& control;
    const LinkContext& links;
};

// Carries out one movie command. Names are compared exactly, code unit by code unit; a
// name outside the command table is ignored.
void DispatchMovieCommand(const MovieCommandTarget& target, const std::u16string& command,
                          const std::u16string& args);

// The names the program acts on, in the order they are compared.
std::vector<std::u16string_view> MovieCommandNames();

}  // namespace guide
