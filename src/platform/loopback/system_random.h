#pragma once

#include <cstddef>
#include <span>

namespace guide::loopback {

// Fills the bytes from the system's cryptographic random source (getrandom on Linux,
// BCryptGenRandom on Windows). Throws guide::Exception when the system gives none.
void FillWithSystemRandom(std::span<std::byte> bytes);

}  // namespace guide::loopback
