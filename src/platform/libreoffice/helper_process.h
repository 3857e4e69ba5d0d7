#pragma once

#include <optional>
#include <string>
#include <vector>

namespace guide {

// Runs a program (arguments[0], an absolute path) with these arguments, no input and the
// program's own error output, and waits for it to end. Gives what it wrote to its standard
// output, or nothing when it could not be started.
std::optional<std::string> RunAndReadOutput(const std::vector<std::string>& arguments);

// The folder of the running executable, ending with "/".
std::string ExecutableFolder();

}  // namespace guide
