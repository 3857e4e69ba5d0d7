#include "platform/loopback/system_random.h"

#include <sys/random.h>

#include <cerrno>

#include "platform/exception.h"

namespace guide::loopback {

void FillWithSystemRandom(std::span<std::byte> bytes) {
    // The kernel's pool, waiting for it only until it is first seeded; large requests may
    // come back short, and a signal may cut one.
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, bytes.size() - filled, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw Exception(u"Системный источник случайных чисел недоступен");
        filled += static_cast<std::size_t>(got);
    }
}

}  // namespace guide::loopback
