#!/usr/bin/env bash
# Times the Linux edition's start-up beside a bare page with the same player in the same
# WebKitGTK (bench/startup/), in interleaved rounds on a private X server, and prints one
# table: the window visible, its caption giving the frame count, and the window gone at the
# movie's first command ("quit" at frame 1), each from the start, with the machine's load.
#
#   bash scripts/bench-startup.sh [ROUNDS] [NAME=PROGRAM ...]
#
# ROUNDS defaults to 10. Each NAME=PROGRAM adds another build of guide (beside its own
# ruffle/ folder) to the rounds, for example the one before a change.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-10}
shift || true
cmake --preset native >/dev/null
cmake --build --preset native --target guide bare_page window_watch startup_movie >/dev/null
bin=$PWD/build/native/bin
out=$PWD/build/bench/startup
rm -rf "$out"
mkdir -p "$out/guide" "$out/home"
cp build/native/bench/startup.swf "$out/guide/main.swf"

source scripts/private_display.sh
private_display "$out/xvfb.log"
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
# The web views keep nothing on disk; whatever else a library writes goes here.
export HOME=$out/home XDG_CACHE_HOME=$out/home/cache NO_AT_BRIDGE=1 GDK_BACKEND=x11

names=(program bare bare-tuned)
commands=("$bin/guide $out/guide"
          "$bin/bare_page $bin/ruffle $out/guide/main.swf"
          "$bin/bare_page --tuned $bin/ruffle $out/guide/main.swf")
for extra in "$@"; do
    names+=("${extra%%=*}")
    commands+=("${extra#*=} $out/guide")
done

results=$out/results.txt
: >"$results"
count=${#names[@]}
for ((round = 1; round <= rounds; round++)); do
    # Each round begins with another variant, so that none always runs first.
    for ((k = 0; k < count; k++)); do
        i=$(((round + k) % count))
        load=$(cut -d' ' -f1 /proc/loadavg)
        # shellcheck disable=SC2086
        times=$("$bin/window_watch" ${commands[i]} 2>>"$out/stderr.log")
        echo "$round ${names[i]} load $load $times" | tee -a "$results" >&2
    done
done
# Fails when a start did not end as it should.
python3 bench/startup/report.py "$results"
