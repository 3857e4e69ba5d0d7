#include "platform/loopback/request_route.h"

#include <algorithm>

namespace guide::loopback {
namespace {

constexpr std::string_view kPlayerFolder = "ruffle/";
constexpr std::string_view kMovie = "movie/main.swf";
constexpr std::string_view kSocket = "socket";

bool IsNameCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '_' || c == '.';
}

// Compares every byte whatever the first difference, so the time taken tells nothing of
// how much of a guessed secret was right.
bool SameSecret(std::string_view given, std::string_view secret) {
    if (given.size() != secret.size()) return false;
    unsigned char difference = 0;
    for (std::size_t i = 0; i < secret.size(); ++i) {
        difference |= static_cast<unsigned char>(given[i] ^ secret[i]);
    }
    return difference == 0;
}

// A player's file, below "ruffle/" with or without the secret.
std::optional<std::string> PlayerFileName(std::string_view rest) {
    if (!rest.starts_with(kPlayerFolder)) return std::nullopt;
    rest.remove_prefix(kPlayerFolder.size());
    if (!IsPlainFileName(rest)) return std::nullopt;
    return std::string(rest);
}

Route PrivateRoute(std::string_view rest, const RequestFacts& request,
                   const ServerAddress& address) {
    if (rest == kSocket) {
        // Only our page's script opens it: a page of another origin that guessed nothing
        // still cannot, and a plain GET of it is no socket.
        if (request.method == "GET" && request.webSocketUpgrade &&
            request.origin == OriginOf(address)) {
            return Route{RouteKind::Socket, {}};
        }
        return {};
    }
    if (request.webSocketUpgrade) return {};
    if (rest == kMovie) return Route{RouteKind::Movie, {}};
    if (auto name = PlayerFileName(rest)) return {RouteKind::PlayerFile, std::move(*name)};
    if (IsPlainFileName(rest)) return {RouteKind::PageFile, std::string(rest)};
    return {};
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name.size() <= 255 && name.front() != '.' &&
           std::all_of(name.begin(), name.end(), IsNameCharacter);
}

std::string HostOf(const ServerAddress& address) {
    return "127.0.0.1:" + std::to_string(address.port);
}

std::string OriginOf(const ServerAddress& address) { return "http://" + HostOf(address); }

Route DecideRoute(const RequestFacts& request, const ServerAddress& address) {
    const bool head = request.method == "HEAD";
    if ((request.method != "GET" && !head) || request.host != HostOf(address)) return {};
    // The query is no part of the name; the page may add one to defeat a cache.
    std::string_view path = request.target.substr(0, request.target.find('?'));
    if (!path.starts_with('/')) return {};
    path.remove_prefix(1);

    Route route;
    if (auto name = PlayerFileName(path); name && !request.webSocketUpgrade) {
        route = {RouteKind::PlayerFile, std::move(*name), true};
    } else {
        const auto slash = path.find('/');
        if (slash == std::string_view::npos || !SameSecret(path.substr(0, slash), address.secret)) {
            return {};
        }
        route = PrivateRoute(path.substr(slash + 1), request, address);
    }
    route.headOnly = head && route.kind != RouteKind::Socket;
    return route;
}

}  // namespace guide::loopback
