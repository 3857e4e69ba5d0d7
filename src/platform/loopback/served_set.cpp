/*
 * Turns a decided route into an answer's bytes and Content-Type. The player's folder is listed
 * once, at construction, and a player's file must be in that list before its path is built. Page
 * files come from a callback and the movie from its one given path. Disk files are read anew for
 * each request, so one that has since gone yields nothing.
 */
#include "platform/loopback/served_set.h"

#include <fstream>
#include <iterator>

#include "platform/media_type.h"

namespace guide::loopback {
namespace {

std::set<std::string, std::less<>> PlayerNames(const std::filesystem::path& folder) {
    std::set<std::string, std::less<>> names;
    // The error-code overloads keep a missing or unreadable folder from throwing: the names
    // gathered so far, perhaps none, stand.
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::u8string name = entry->path().filename().u8string();
        const std::string plain(name.begin(), name.end());
        std::error_code typeError;
        if (IsPlainFileName(plain) && entry->is_regular_file(typeError)) names.insert(plain);
    }
    return names;
}

std::optional<std::string> FileBytes(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

std::optional<ServedBody> WithType(std::optional<std::string> bytes, std::string_view name) {
    if (!bytes) return std::nullopt;
    return ServedBody{std::move(*bytes), MediaTypeOf(name)};
}

}  // namespace

// The names are read from files_, not from the moved-from parameter, so files_ must stay declared
// before playerNames_.
ServedSet::ServedSet(ServedFiles files)
    : files_(std::move(files)), playerNames_(PlayerNames(files_.playerFolder)) {}

std::optional<ServedBody> ServedSet::Find(const Route& route) const {
    switch (route.kind) {
    case RouteKind::PageFile: {
        const auto bytes = files_.pageFile ? files_.pageFile(route.name) : std::nullopt;
        if (!bytes) return std::nullopt;
        return ServedBody{std::string(*bytes), MediaTypeOf(route.name)};
    }
    case RouteKind::PlayerFile:
        if (!playerNames_.contains(route.name)) return std::nullopt;
        return WithType(FileBytes(files_.playerFolder / route.name), route.name);
    case RouteKind::Movie:
        // The ending is given outright, so the movie goes out as Flash whatever its file is
        // called.
        return WithType(FileBytes(files_.movie), ".swf");
    case RouteKind::NotFound:
    case RouteKind::Socket:
        break;
    }
    return std::nullopt;
}

}  // namespace guide::loopback
