#!/usr/bin/env bash
# Builds the presets and runs every test: the native unit tests (again under the
# sanitizers), then both Windows builds' tests under Wine (unit tests over the Windows
# platform, the checker's tests, end-to-end scenarios), the shipping 32-bit build and the
# 64-bit one alike; then a minute of fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."

for preset in native mingw-i686 mingw-x86_64; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

ctest --preset native
# The benchmarks once at the smallest table, to show they build and run; nothing is timed.
build/native/bin/link_table_bench --benchmark_filter='/10$' --benchmark_min_time=0.01
# The Debian package, checked by lintian, installed into a clean Debian 12 root and played there.
bash scripts/test-package.sh
# The start-up benchmark once, one round: the program and the bare pages start and end.
bash scripts/bench-startup.sh 1
# The native tests and the checker again under AddressSanitizer and UndefinedBehaviorSanitizer:
# a leak, a bad memory access or undefined behaviour fails them.
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize
# The Windows presets run two tests at a time: a scenario mostly waits on its program.
ctest --preset mingw-x86_64
WINEPREFIX="$PWD/build/mingw-x86_64/wine-prefix" \
  scripts/wine.sh x86_64 build/mingw-x86_64/bin/msxml_bench.exe 10
# The shipping 32-bit build's whole suite; on a kernel that runs no 32-bit code it runs in
# the emulated root that setup.sh has made (scripts/wine.sh), markedly slower.
started=$SECONDS
ctest --preset mingw-i686
echo "mingw-i686 tests: $((SECONDS - started)) s"

# A minute of fuzzing over the link table (longer by hand: bash scripts/fuzz.sh SECONDS).
bash scripts/fuzz.sh 60
