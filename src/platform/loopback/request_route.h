#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace guide::loopback {

// Where the server is reached: its port and the secret its private addresses carry.
struct ServerAddress {
    std::uint16_t port = 0;
    std::string secret;
};

// What a request says about itself, as it came (nothing decoded).
struct RequestFacts {
    std::string_view method;
    std::string_view target;
    std::optional<std::string_view> host;
    std::optional<std::string_view> origin;
    bool webSocketUpgrade = false;
};

enum class RouteKind { NotFound, PageFile, PlayerFile, Movie, Socket };

struct Route {
    RouteKind kind = RouteKind::NotFound;
    std::string name;          // the page's or the player's file
    bool publicAddress = false;  // a player's file at its address without the secret
    bool headOnly = false;       // HEAD: the answer's headers without its body

    bool operator==(const Route&) const = default;
};

// The one rule over every request: which of the served things it names, if any. Nothing is
// decoded or normalised: a target either spells one of the served addresses exactly or
// names nothing, so no encoding of a path can reach beyond them.
Route DecideRoute(const RequestFacts& request, const ServerAddress& address);

// "127.0.0.1:PORT", the only Host the server answers (a rebound DNS name is refused).
std::string HostOf(const ServerAddress& address);
// "http://127.0.0.1:PORT", the only Origin whose socket is accepted: our page's own.
std::string OriginOf(const ServerAddress& address);

// A served file's name: letters, digits, "-", "_" and "." not leading, as the player's files
// are named; nothing that a file system could read as a folder, a drive or a device path.
bool IsPlainFileName(std::string_view name);

}  // namespace guide::loopback
