#!/usr/bin/env bash
# Runs one browser-mode case: guide.exe in a copy of the template prefix without the movie
# control, the player's files beside it as ruffle\, a movie of our generator as main.swf; the
# prefix's browser hands the page's address to page_driver.py, which plays the case's steps
# in Chromium on the test's X server. Then checks guide.exe's exit status, that the program
# folder is unchanged, and the logs.
# Usage: run_browser_case.sh <case folder> <templates folder> <work folder> <guide.exe>
#                            <guide-swfgen> <the player's folder>
set -euo pipefail
trap 'echo "FAIL: run_browser_case.sh stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../harness/wine_env.sh"
source "$here/prefix_browser.sh"
case_dir=$(realpath "$1") templates=$(realpath "$2") work=$(realpath -m "$3")
guide=$(realpath "$4") swfgen=$5 player=$(realpath "$6")

# The case's settings (case.conf), with their defaults.
BROWSER=default       # edge: a stand-in msedge.exe named under App Paths opens the page
PLAYER=present        # without-webassembly: the player's .wasm files removed
MOVIE=$here/../../../demo/main.swf.txt
PROGRAM=$here/../../../demo  # its ident.xml and docs\ become the program folder's
TIMEOUT=300           # seconds until guide.exe counts as hung (three times that emulated)
[[ -f $case_dir/case.conf ]] && source "$case_dir/case.conf"
[[ -x $swfgen ]] || { echo "FAIL: no movie generator at $swfgen (build the native preset first)" >&2; exit 1; }
[[ -f $player/ruffle.js ]] || { echo "FAIL: no player in $player" >&2; exit 1; }
expected_status=$(<"$case_dir/expected-status")

rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/prefix
cp -a "$templates/bare" "$WINEPREFIX"
program=$WINEPREFIX/drive_c/guide
mkdir -p "$program"
cp "$guide" "$program/"
cp -r "$PROGRAM/ident.xml" "$PROGRAM/docs" "$program/"
"$swfgen" "$MOVIE" "$program/main.swf" >/dev/null
cp -r "$player" "$program/ruffle"
[[ $PLAYER == without-webassembly ]] && rm "$program/ruffle/"*.wasm

folder_manifest() {
    (cd "$program" && find . -mindepth 1 -printf '%y %P\n' | LC_ALL=C sort &&
        find . -type f -print0 | LC_ALL=C sort -z | xargs -0 sha256sum)
}
folder_manifest >"$work/folder.before"

# The shell's web addresses go to the prefix's browser, ours; its text files to the logger.
prefix_browser "$work" "$BROWSER"

for log in events shell windows browser page neighbour; do : >"$work/$log.log"; done
export E2E_LOG=$(windows_path "$work/events.log")
export E2E_SHELL_LOG=$(windows_path "$work/shell.log")
export E2E_WINDOWS_LOG=$(windows_path "$work/windows.log")

source "$here/../../../scripts/private_display.sh"
private_display "$work/xvfb.log"
xvfb=$xvfb_pid
stop=$work/stop
export E2E_STOP=$(windows_path "$stop")
guide_pid= driver_pid=
finish() {
    touch "$stop"
    [[ -z $driver_pid ]] || kill "$driver_pid" 2>/dev/null || true
    [[ -z $guide_pid ]] || kill "$guide_pid" 2>/dev/null || true
    timeout 20 "${WINESERVER[@]}" -w 2>/dev/null || "${WINESERVER[@]}" -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap finish EXIT
"${WINESERVER[@]}" -p0

cd "$WINEPREFIX/drive_c"
start_box_answerer "$work"

TIMEOUT=$((TIMEOUT * wine_slowness))
E2E_PAGE_LIMIT=$TIMEOUT python3 "$here/page_driver.py" "$work" "$case_dir/steps" &
driver_pid=$!
timeout -k 5 "$TIMEOUT" "${WINE[@]}" 'C:\guide\guide.exe' &
guide_pid=$!
status=0
wait "$guide_pid" || status=$?
guide_pid=
if ((status == 124 || status == 137)); then
    echo "FAIL: guide.exe did not end within $TIMEOUT s" >&2
    cat "$work/events.log" "$work/page.log" >&2
    exit 1
fi
driver_status=0
wait "$driver_pid" || driver_status=$?
driver_pid=
finish
trap - EXIT

failed=0
((driver_status == 0)) || { echo "FAIL: the page driver ended with status $driver_status" >&2; failed=1; }
if [[ $status != "$expected_status" ]]; then
    echo "FAIL: guide.exe ended with status $status, expected $expected_status" >&2
    failed=1
fi
folder_manifest >"$work/folder.after"
diff -u --label "program folder before" --label "program folder after" \
    "$work/folder.before" "$work/folder.after" || { echo "FAIL: the program folder changed" >&2; failed=1; }
for log in events shell browser page neighbour; do
    expected=$case_dir/expected-$log.log
    [[ -f $expected ]] || expected=/dev/null
    diff -u --label "expected $log" --label "actual $log" "$expected" "$work/$log.log" || failed=1
done
((failed == 0)) || { echo "FAIL: $(basename "$case_dir") (logs and prefix in $work)" >&2; exit 1; }
rm -rf "$WINEPREFIX"
echo "PASS: $(basename "$case_dir")"
