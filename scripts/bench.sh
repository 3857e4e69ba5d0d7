#!/usr/bin/env bash
# Runs the link table benchmarks and prints one table: each lookup beside its floors (reading
# the bytes, the parser's bare pass), and one lookup's peak memory beside the file's size.
#   bash scripts/bench.sh          the native build (libxml2)
#   bash scripts/bench.sh --wine   the 64-bit Windows build (MSXML) under Wine
# The tables are written once under the temporary folder (guide-bench/), 45 MiB in all.
set -euo pipefail
cd "$(dirname "$0")/.."

shapes=("10 100" "1000 100" "100000 100" "400000 100" "100000 100000")
out=build/bench
mkdir -p "$out"

if [[ "${1:-}" == "--wine" ]]; then
  preset=mingw-x86_64
  export WINEPREFIX="$PWD/build/$preset/wine-prefix"
  run=(scripts/wine.sh x86_64)
  bench=(msxml_bench.exe)
  peak=link_table_peak.exe
else
  preset=native
  run=()
  bench=(link_table_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
         --benchmark_format=json)
  peak=link_table_peak
fi

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target "${bench[0]%.exe}" "${peak%.exe}" >/dev/null
[[ -n "${run[*]}" && ! -d "$WINEPREFIX" ]] && "${run[@]}" wineboot --init
bin="build/$preset/bin"

: >"$out/$preset-peak.txt"
for shape in "${shapes[@]}"; do
  # shellcheck disable=SC2086
  "${run[@]}" "$bin/$peak" write $shape
  # shellcheck disable=SC2086
  echo "$shape $("${run[@]}" "$bin/$peak" lookup $shape | tr -d '\r')" >>"$out/$preset-peak.txt"
done
"${run[@]}" "$bin/${bench[0]}" "${bench[@]:1}" | tr -d '\r' >"$out/$preset.json"
python3 bench/report.py "$out/$preset.json" "$out/$preset-peak.txt"

# guide-links check on a table of 5 million tiny elements (20 MB) and one of 100,000 entries
# (9 MB) beside libxml2's bare pass, its peak memory beside the table's size, and the movie
# reader beside bare unpacking and one pass over the tags (native build only).
if [[ $preset == native ]]; then
  cmake --build --preset native --target check_bench >/dev/null
  "$bin/check_bench" peak tiny
  "$bin/check_bench" peak entries
  "$bin/check_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
fi
