// guide-swfgen: builds an SWF movie from a description (tools/swfgen/README.md).

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "description.h"
#include "movie_writer.h"

namespace {

// Exit codes: 1 means the description itself is wrong, 2 covers bad usage, file errors and any
// other failure.
constexpr int kBadDescription = 1;
constexpr int kCannotRun = 2;

class FileError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Only the state of in decides failure. An empty file sets the fail bit on text instead, so it
// comes back as an empty string and not as an error.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) throw FileError("cannot read \"" + path + "\": " + std::strerror(errno));
    return text.str();
}

// Written beside the target and renamed over it, so that a failed write leaves no half movie.
void WriteFile(const std::string& path, const std::string& bytes) {
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test because closing flushes the buffer, and a failure then would go
        // unnoticed in the destructor.
        out.close();
        if (!out) {
            // Copied before the remove, which may change errno.
            const std::string reason = std::strerror(errno);
            std::filesystem::remove(partial);
            throw FileError("cannot write \"" + path + "\": " + reason);
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial);
        throw FileError("cannot write \"" + path + "\": " + error.message());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: guide-swfgen DESCRIPTION OUT.swf\n";
        return kCannotRun;
    }
    try {
        const std::string description = argv[1];
        const guide::swfgen::Movie movie =
            guide::swfgen::ReadDescription(ReadFile(description), description);
        WriteFile(argv[2], guide::swfgen::WriteMovie(movie));
        return 0;
    } catch (const guide::swfgen::DescriptionError& error) {
        // Caught ahead of std::exception, its base, which would otherwise take it and return the
        // wrong code. The text already starts with the description's name, so it gets no program
        // prefix.
        std::cerr << error.what() << "\n";
        return kBadDescription;
    } catch (const std::exception& error) {
        std::cerr << "guide-swfgen: " << error.what() << "\n";
        return kCannotRun;
    }
}
