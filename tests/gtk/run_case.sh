#!/usr/bin/env bash
# Runs the Linux edition on one case under a private X server and compares what a user
# would have seen with the case's expected logs.
#
#   run_case.sh GUIDE OBSERVER CASE MOVIE WORK
#
# GUIDE is the program (beside its player), OBSERVER the GTK module that logs the windows,
# boxes and commands and answers the boxes, CASE the case folder, MOVIE the case's main.swf,
# WORK a scratch folder. The case folder holds program/ (the guide's files), expected.log and
# optionally case.conf: "player=missing" runs a copy of the program without its player,
# "player=empty-script" with an empty ruffle.js, "player=without-webassembly" with a player
# that lacks its WebAssembly files, "player=throws-later" with one whose script throws from a
# timer once it has run, "player=rejects-later" with one that leaves a promise's rejection
# unhandled, "player=traps-while-playing" with one whose WebAssembly traps once the movie is
# known;
# "close-after=N" closes the window once N boxes are answered; "movie-name=NAME" stores the
# movie under another name (Windows finds main.swf whatever its letter case);
# "window-manager=openbox" runs that window manager on the display; "end-page=loaded" ends
# the page's web process once the page has first loaded, "end-page=playing" at the movie's
# first command; "probe-addresses=yes" has the observer ask the page for guide: addresses
# when "quit" arrives. The default
# applications are a logger of ours, so each shell call lands in shell.log; the soffice on
# PATH fails.
set -euo pipefail
guide=$1 observer=$2 case=$3 movie=$4 work=$5

rm -rf "$work"
mkdir -p "$work"
if [[ -d $case/program ]]; then cp -r "$case/program" "$work/program"; else mkdir "$work/program"; fi
player=present close_after=-1 movie_name=main.swf window_manager=none end_page=none probe_addresses=
if [[ -f $case/case.conf ]]; then
    while IFS='=' read -r key value; do
        case $key in
            player) player=$value ;;
            close-after) close_after=$value ;;
            movie-name) movie_name=$value ;;
            window-manager) window_manager=$value ;;
            end-page) end_page=$value ;;
            probe-addresses) [[ $value != yes ]] || probe_addresses=1 ;;
        esac
    done <"$case/case.conf"
fi
[[ $movie == none ]] || cp "$movie" "$work/program/$movie_name"
if [[ $player != present ]]; then
    mkdir -p "$work/bin"
    cp "$guide" "$work/bin/guide"
    [[ $player == missing ]] || cp -r "$(dirname "$guide")/ruffle" "$work/bin/ruffle"
    case $player in
        empty-script) : >"$work/bin/ruffle/ruffle.js" ;;
        without-webassembly) rm "$work/bin/ruffle/"*.wasm ;;
        throws-later)
            printf '\n;setTimeout(() => { throw new Error("сбой в таймере"); });\n' \
                >>"$work/bin/ruffle/ruffle.js" ;;
        rejects-later)
            printf '\n;Promise.reject(new Error("отказ без обработчика"));\n' \
                >>"$work/bin/ruffle/ruffle.js" ;;
        traps-while-playing)
            printf '\n;document.addEventListener("loadedmetadata", () => setTimeout(() => {
                throw new WebAssembly.RuntimeError("Out of bounds memory access"); }), true);\n' \
                >>"$work/bin/ruffle/ruffle.js" ;;
    esac
    guide=$work/bin/guide
fi

source "$(dirname "$0")/recording_shell.sh"
recording_shell "$work"
# No case starts a word processor: a LibreOffice that cannot start stands first on PATH.
mkdir -p "$work/office"
printf '#!/bin/sh\nexit 1\n' >"$work/office/soffice"
chmod +x "$work/office/soffice"
export PATH=$work/office:$PATH
private_display "$work/xvfb.log"
wm_pid=
[[ $window_manager != openbox ]] || window_manager
trap 'kill $wm_pid $xvfb_pid 2>/dev/null || true' EXIT

: >"$work/events.log"
status=0
cd "$work"
GTK_MODULES=$observer GDK_BACKEND=x11 NO_AT_BRIDGE=1 \
GUIDE_OBSERVER_LOG=$work/events.log GUIDE_OBSERVER_CLOSE_AFTER=$close_after \
GUIDE_OBSERVER_END_PAGE=$end_page GUIDE_OBSERVER_PROBE_ADDRESSES=$probe_addresses \
GUIDE_OBSERVER_CONSOLE=$work/console.log \
    timeout 600 "$guide" "$work/program" 2>"$work/stderr.log" || status=$?
# The program starts the loggers and does not wait for them: the calls the case expects are
# awaited, for up to a minute.
expected_calls=$(grep -c '^shell:' "$case/expected.log" || true)
for _ in $(seq 600); do
    (($(wc -l <"$work/shell.log") >= expected_calls)) && break
    sleep 0.1
done

# The folders as they appear in the logs: written @PROGRAM@ (the guide's folder) and @WORK@
# (where the program was started) in the expected ones.
placeholders() { sed -e "s|$work/program|@PROGRAM@|g" -e "s|$work|@WORK@|g" "$@"; }
placeholders "$work/events.log" >"$work/events.actual"
placeholders "$work/shell.log" | sort | sed 's/^/shell: /' >>"$work/events.actual"
echo "exit: $status" >>"$work/events.actual"

# Commands and boxes each keep their order, but a box answered while the movie plays on may
# stand anywhere between commands, so each kind is compared by itself; the loggers run side
# by side, so the shell's calls are compared as a sorted list.
compare() {
    local kind=$1
    diff <(grep "^$kind" "$case/expected.log" || true) <(grep "^$kind" "$work/events.actual" || true)
}
failed=0
for kind in window page box command player served shell exit; do
    compare "$kind" || failed=1
done
if ((failed)); then
    echo "--- what happened ($work/events.actual):"
    cat "$work/events.actual"
    echo "--- standard error:"
    cat "$work/stderr.log"
    echo "--- the page's console:"
    cat "$work/console.log"
    exit 1
fi
echo "$(basename "$case"): as expected"
