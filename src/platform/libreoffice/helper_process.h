#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace guide {

// Returns once the descriptor has something to read or has been closed at its other end. A
// program with a main loop goes on handling its events meanwhile.
using WaitReadable = std::function<void(int descriptor)>;

// Returns at once: the read that follows does the waiting.
void BlockingWait(int descriptor);

// Runs a program (arguments[0], an absolute path) with these arguments, no input and the
// program's own error output, and waits for it to end. Gives what it wrote to its standard
// output, or nothing when it could not be started.
std::optional<std::string> RunAndReadOutput(const std::vector<std::string>& arguments,
                                            const WaitReadable& wait = BlockingWait);

// The folder of the running executable, ending with "/".
std::string ExecutableFolder();

}  // namespace guide
