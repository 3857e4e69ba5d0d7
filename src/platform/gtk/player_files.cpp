/*
 * Finds the player beside the running program and presents its presence as a registry key. The
 * registry answers for kFlashClassKey alone, looking for the script at each opening, so a player
 * added while the program runs is noticed.
 */
#include "platform/gtk/player_files.h"

#include <system_error>

#include "app/MainUnit.h"

namespace guide::gtk {
namespace {

class PlayerKey final : public RegistryKey {};

class PlayerRegistry final : public Registry {
public:
    explicit PlayerRegistry(std::filesystem::path playerFolder)
        : playerFolder_(std::move(playerFolder)) {}

    std::unique_ptr<RegistryKey> OpenClassesRootKey(const std::u16string& subKey,
                                                    std::uint32_t /*access*/) override {
        if (subKey != kFlashClassKey || !IsPlayerInstalled(playerFolder_)) return nullptr;
        // The key carries no data: that it is not null is the whole answer.
        return std::make_unique<PlayerKey>();
    }

private:
    std::filesystem::path playerFolder_;
};

}  // namespace

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without a readable /proc link the current folder stands in for the program's.
    return error ? std::filesystem::current_path() : executable.parent_path();
}

std::filesystem::path PlayerFolder() { return ExecutableFolder() / "ruffle"; }

bool IsPlayerInstalled(const std::filesystem::path& playerFolder) {
    std::error_code error;
    return std::filesystem::is_regular_file(playerFolder / "ruffle.js", error);
}

std::unique_ptr<Registry> CreatePlayerRegistry(std::filesystem::path playerFolder) {
    return std::make_unique<PlayerRegistry>(std::move(playerFolder));
}

}  // namespace guide::gtk
