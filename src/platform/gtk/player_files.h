#pragma once

#include <filesystem>
#include <memory>

#include "platform/registry.h"

namespace guide::gtk {

// The folder of the running program.
std::filesystem::path ExecutableFolder();

// The movie player this edition plays with, installed in a folder beside the program.
std::filesystem::path PlayerFolder();

// The player counts as installed when its entry script is where the program looks for it.
bool IsPlayerInstalled(const std::filesystem::path& playerFolder);

// The one class the program asks the registry about is the movie control's: here it is
// registered exactly when the player is installed. Every other key is absent.
std::unique_ptr<Registry> CreatePlayerRegistry(std::filesystem::path playerFolder);

}  // namespace guide::gtk
