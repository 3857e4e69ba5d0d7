// libFuzzer target: any bytes as main.swf, unpacked and searched for commands as the checker
// does, with a small unpacking limit so that a deflate bomb costs little.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "swf/movie_commands.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto movie = guide::swf::ReadMovieFile(
            std::string_view(reinterpret_cast<const char*>(data), size), 16u << 20);
        guide::swf::FindCommands(movie);
    } catch (const guide::swf::Damaged&) {
        // A refusal with its reason is the answer to damage.
    }
    return 0;
}
