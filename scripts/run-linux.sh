#!/usr/bin/env bash
# Builds the Linux edition and runs it on the demo guide (what a bare scripts/run.sh does):
# demo/ with the movie built from demo/main.swf.txt. With a display it opens there. Without
# one it runs on a private X server: each button of the movie is clicked in turn, the message
# boxes are answered, and what happened is printed (the movie's commands, the boxes, the
# shell's calls, which go to a logger of ours instead of the browser and the file manager,
# and the LibreOffice window the search opened, where LibreOffice is installed).
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

bash scripts/setup.sh
build=${GUIDE_BUILD_DIR:-$repo/build/native}
cmake --preset native -B "$build" >/dev/null
cmake --build "$build" -j2 --target guide demo_movie guide_observer window_search

run=$build/run
rm -rf "$run"
mkdir -p "$run"
cp -r "$repo/demo" "$run/demo"
cp "$build/demo/main.swf" "$run/demo/main.swf"
rm -f "$run/demo/main.swf.txt"

if [[ -n ${DISPLAY-} ]]; then
    exec "$build/bin/guide" "$run/demo"
fi

source "$repo/tests/gtk/recording_shell.sh"
recording_shell "$run"
private_display "$run/xvfb.log"
echo "No display: running on a private X server ($DISPLAY); buttons are clicked, boxes answered."
export GTK_MODULES=$build/bin/guide_observer.so GUIDE_OBSERVER_LOG=$run/events.log
: >"$GUIDE_OBSERVER_LOG"
"$build/bin/guide" "$run/demo" 2>"$run/stderr.log" &
guide=$!
finish() {
    kill "$guide" 2>/dev/null || true
    kill "$xvfb_pid" 2>/dev/null || true
}
trap finish EXIT

# The window is shown once the player has the movie's frame count (tens of seconds: the
# player compiles its WebAssembly first).
# The windows are looked for by a tool of ours: xdotool's search dies when a window goes away
# while it walks them.
search=$build/bin/window_search
window=$("$search" --wait 600 ' frames\)$' | head -n 1)
sleep 2
# Each button of the movie, at its place on the 544 x 401 stage; the quit button last.
{ grep '^button ' "$repo/demo/main.swf.txt" | grep -v '"quit"'
  grep '^button .*"quit"' "$repo/demo/main.swf.txt"; } | while read -r _ x y width height _ rest; do
    label=$(sed -E 's/^"([^"]*)".*/\1/' <<<"$rest")
    echo "click: $label"
    # No window manager keeps the guide on top: a document opened for a search covers it.
    xdotool windowraise "$window"
    xdotool mousemove --window "$window" $((x + width / 2)) $((y + height / 2)) click 1
    sleep 2
    # The guide goes on while LibreOffice starts for the search; its window, when it comes,
    # would take the next click.
    if [[ $rest == *'"exec" "search"'* ]] && command -v soffice >/dev/null; then
        "$search" --wait 120 'LibreOffice' >/dev/null || true
    fi
done
wait "$guide" || true
sleep 0.5
echo "What happened:"
cat "$run/events.log"
echo "What the shell was asked to open:"
cat "$run/shell.log"
echo "Windows of other programs (LibreOffice, for the search):"
"$search" --captions 'LibreOffice' || echo "(none)"
