#pragma once

#include <optional>
#include <set>
#include <string>

#include "platform/loopback/page_server.h"
#include "platform/loopback/request_route.h"

namespace guide::loopback {

// A served file's bytes, read whole when asked for, and its Content-Type.
struct ServedBody {
    std::string bytes;
    const char* mediaType;
};

// Exactly the files the server may hand out: the page's, the movie, and the player's files
// that its folder held when the server started (only plainly named regular files: so no
// device name, short name or trailing dot that Windows would read as another file).
class ServedSet {
public:
    explicit ServedSet(ServedFiles files);

    // The bytes a route names, or nothing: no such file, or it cannot be read now.
    std::optional<ServedBody> Find(const Route& route) const;

private:
    ServedFiles files_;
    std::set<std::string, std::less<>> playerNames_;
};

}  // namespace guide::loopback
