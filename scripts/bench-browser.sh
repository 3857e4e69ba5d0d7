#!/usr/bin/env bash
# Times the Windows program's browser mode under Wine (the mingw-x86_64 build) beside Chromium
# on the same page from a plain file server without a program (bench/browser/), in
# interleaved rounds on a private X server, and prints the tables: from the start to the
# page's address handed to the browser, the movie's metadata and its first command, and the
# memory and processor time of the program, its wineserver, Wine's other processes and
# Chromium while the movie plays, with the machine's load.
#
#   bash scripts/bench-browser.sh [ROUNDS] [STRETCH]
#
# ROUNDS (5 unless given) each start, in turn, the program and the bare page in a fresh
# Chromium profile ("first"), then again in the same profile ("later"), and the bare page
# once more in that profile from a second server, at another port ("moved"). The "later"
# starts play on STRETCH seconds (20 unless given) after the first command: the memory
# and processor time are read then.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

rounds=${1:-5}
stretch=${2:-20}
cmake --preset native >/dev/null
cmake --build --preset native --target guide-swfgen browser_movie >/dev/null
cmake --preset mingw-x86_64 >/dev/null
cmake --build --preset mingw-x86_64 --target guide >/dev/null
out=$root/build/bench/browser
rm -rf "$out"
mkdir -p "$out/logs" "$out/profiles"
player=$root/src/platform/gtk/player/node_modules/@ruffle-rs/ruffle
movie=$root/build/native/bench/browser.swf

source tests/e2e/harness/wine_env.sh
export GUIDE_ARCH=x86_64 WINEPREFIX=$out/prefix
"${WINE[@]}" wineboot --init >"$out/logs/wineboot.log" 2>&1
# The shell's web addresses go to winebrowser, and from there to our script, which hands
# them to start_watch.py over a named pipe.
{
    echo REGEDIT4
    for scheme in http https; do
        echo "[HKEY_LOCAL_MACHINE\\Software\\Classes\\$scheme\\shell\\open\\command]"
        echo '@="\"C:\\windows\\system32\\winebrowser.exe\" \"%1\""'
    done
    echo '[HKEY_CURRENT_USER\Software\Wine\WineBrowser]'
    echo "\"Browsers\"=\"$root/tests/e2e/browser/browser.sh\""
} >"$out/browser.reg"
"${WINE[@]}" regedit /S "$(windows_path "$out/browser.reg")"
"${WINESERVER[@]}" -w
program=$WINEPREFIX/drive_c/guide
mkdir -p "$program"
cp build/mingw-x86_64/bin/guide.exe demo/ident.xml "$program/"
cp "$movie" "$program/main.swf"
cp -r "$player" "$program/ruffle"
export E2E_BROWSER_HANDOFF=$out/handoff
mkfifo "$E2E_BROWSER_HANDOFF"

# The bare page: the program's page and player.js with the transport that has no program,
# the same player files and movie, at the addresses the program serves them at.
www=$out/www/page
mkdir -p "$www/movie"
sed 's|<script src="player.js"></script>|<script src="bare_transport.js"></script>\n&|' \
    src/platform/page/player.html >"$www/player.html"
grep -q bare_transport.js "$www/player.html" || { echo "FAIL: the page has no player.js to put the transport before" >&2; exit 1; }
cp src/platform/page/player.js bench/browser/bare_transport.js "$www/"
# With the package's own dates, which the server gives as Last-Modified.
cp -a "$player" "$www/ruffle"
cp "$movie" "$www/movie/main.swf"

pids=()
# Wine's server first, which ends the prefix's processes: its own, once it is gone, would
# stay behind without it.
finish() {
    "${WINESERVER[@]}" -k 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap finish EXIT
# Starts a plain file server on a port the system picks and sets port to it.
serve() {
    local log=$1
    : >"$log"
    python3 -u -m http.server --bind 127.0.0.1 --directory "$out/www" 0 >"$log" 2>&1 &
    pids+=($!)
    port=
    for ((tries = 0; tries < 300 && ${#port} == 0; ++tries)); do
        port=$(sed -n 's/^Serving HTTP on 127\.0\.0\.1 port \([0-9]*\) .*/\1/p' "$log")
        [[ -n $port ]] || sleep 0.1
    done
    [[ -n $port ]] || { echo "FAIL: the file server did not start" >&2; cat "$log" >&2; exit 1; }
}
serve "$out/logs/server.log"
bare=http://127.0.0.1:$port/page/player.html
serve "$out/logs/server-moved.log"
moved=http://127.0.0.1:$port/page/player.html

source scripts/private_display.sh
private_display "$out/xvfb.log"
pids+=("$xvfb_pid")
# Each start finds Wine's server running, as a Windows program finds its system.
"${WINESERVER[@]}" -f -p &
pids+=($!)
export HOME=$out/home XDG_CACHE_HOME=$out/home/cache
mkdir -p "$HOME"

results=$out/results.txt
: >"$results"
watch=(python3 "$root/bench/browser/start_watch.py")
start() {
    local round=$1 name=$2 load line
    shift 2
    load=$(cut -d' ' -f1 /proc/loadavg)
    line=$("${watch[@]}" "$@" 2>>"$out/logs/stderr.log") || line="failed exit -"
    echo "$round $name load $load $line" | tee -a "$results" >&2
}
program_starts() {
    local round=$1 profile=$out/profiles/program
    rm -rf "$profile"
    for name in first later; do
        local extra=()
        [[ $name == later ]] && extra=(--stretch "$stretch")
        (cd "$WINEPREFIX/drive_c" &&
            start "$round" "program-$name" program "$profile" "$out/logs/$round-program-$name" \
                "$E2E_BROWSER_HANDOFF" "$WINEPREFIX" "${extra[@]}" -- "${WINE[@]}" 'C:\guide\guide.exe')
    done
}
bare_starts() {
    local round=$1 profile=$out/profiles/bare
    rm -rf "$profile"
    start "$round" bare-first bare "$profile" "$out/logs/$round-bare-first" "$bare"
    start "$round" bare-later bare "$profile" "$out/logs/$round-bare-later" "$bare" --stretch "$stretch"
    start "$round" bare-moved bare "$profile" "$out/logs/$round-bare-moved" "$moved"
}
for ((round = 1; round <= rounds; round++)); do
    # Each round begins with the other, so that neither always runs first.
    if ((round % 2)); then
        program_starts "$round"; bare_starts "$round"
    else
        bare_starts "$round"; program_starts "$round"
    fi
done
# Fails when a start did not end as it should.
python3 bench/browser/report.py "$results"
