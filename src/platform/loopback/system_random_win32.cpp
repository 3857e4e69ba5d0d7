#include "platform/loopback/system_random.h"

#include <windows.h>
#include <bcrypt.h>

#include <limits>

#include "platform/exception.h"

namespace guide::loopback {

void FillWithSystemRandom(std::span<std::byte> bytes) {
    // The system's preferred generator, without opening an algorithm provider of our own.
    if (bytes.size() > std::numeric_limits<ULONG>::max() ||
        !BCRYPT_SUCCESS(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(bytes.data()),
                                        static_cast<ULONG>(bytes.size()),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        throw Exception(u"Системный источник случайных чисел недоступен");
    }
}

}  // namespace guide::loopback
