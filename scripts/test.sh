#!/usr/bin/env bash
# Builds the presets and runs every test: native unit tests (again under the sanitizers),
# then the Windows tests under Wine (unit tests over the Windows platform, end-to-end scenarios).
set -euo pipefail
cd "$(dirname "$0")/.."

for preset in native mingw-i686 mingw-x86_64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

ctest --preset native
# The native tests and the checker again under AddressSanitizer and UndefinedBehaviorSanitizer:
# a leak, a bad memory access or undefined behaviour fails them.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize
# The 32-bit program cannot run here: only its headers are checked.
ctest --test-dir build/mingw-i686 --output-on-failure
ctest --preset mingw-x86_64
