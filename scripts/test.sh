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
WINEPREFIX="$PWD/build/mingw-x86_64/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
  /usr/lib/wine/wine64 build/mingw-x86_64/bin/msxml_bench.exe 10
# Wine's 32-bit loader is a 32-bit Linux program: a kernel started without 32-bit
# emulation refuses it, and then no 32-bit Windows code can run on this machine at all.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  ctest --preset mingw-i686
else
  echo "WARNING: this kernel runs no 32-bit programs (\"$(uname -r)\", 32-bit emulation off):" \
       "of the mingw-i686 tests only the executables' and the Windows folder's checks run." >&2
  ctest --preset mingw-i686 -R '^(guide_exe_is_self_contained|windows_folder)$'
fi

# A minute of fuzzing over the link table (longer by hand: bash scripts/fuzz.sh SECONDS).
bash scripts/fuzz.sh 60
