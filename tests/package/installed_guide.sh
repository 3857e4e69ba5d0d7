#!/usr/bin/env bash
# The installed program as tests/gtk/run_case.sh runs a guide: installed_guide.sh FOLDER runs
# /usr/bin/guide FOLDER inside the root GUIDE_PACKAGE_ROOT, in the current folder and with the
# caller's environment, and clicks buttons of the demo movie (described in GUIDE_DEMO_MOVIE)
# as a user would, each once what it does has shown in the observer's log; it ends with the
# program's exit status. Its windows are found by GUIDE_WINDOW_SEARCH (tests/gtk/window_search.cpp).
set -euo pipefail
root=$GUIDE_PACKAGE_ROOT movie=$GUIDE_DEMO_MOVIE log=$GUIDE_OBSERVER_LOG search=$GUIDE_WINDOW_SEARCH

chroot "$root" /bin/sh -c 'cd "$1" && shift && exec "$@"' sh "$PWD" /usr/bin/guide "$@" &
guide=$!
trap 'kill "$guide" 2>/dev/null || true' EXIT
trap 'exit 143' TERM

running() { kill -0 "$guide" 2>/dev/null; }
lines() { grep -c -- "$1" "$log" || true; }
# Until the program ends, or up to SECONDS seconds: whether lines matching PATTERN have
# appeared in the log as often as COUNT says.
logged() {
    local pattern=$1 count=$2 seconds=$3
    for _ in $(seq $((seconds * 10))); do
        (($(lines "$pattern") >= count)) && return 0
        running || return 1
        sleep 0.1
    done
    return 1
}

# The window is shown once the player has the movie's frame count.
window=
until [[ -n $window ]]; do
    running || { wait "$guide"; exit; }
    window=$("$search" ' frames\)$' | head -n 1) || true
    [[ -n $window ]] || sleep 0.2
done

# click LABEL PATTERN: clicks the button LABEL of the movie's stage until a line matching
# PATTERN is logged (a click before the player takes clicks is lost; one that was taken is
# never repeated).
click() {
    local label=$1 pattern=$2 x y width height count
    read -r x y width height < <(awk -v label="\"$label\"" \
        '$1 == "button" && index($0, label) { print $2, $3, $4, $5; exit }' "$movie")
    count=$(($(lines "$pattern") + 1))
    for _ in $(seq 10); do
        xdotool mousemove --window "$window" $((x + width / 2)) $((y + height / 2)) click 1
        logged "$pattern" "$count" 20 && return 0
        running || return 0
    done
}

click "Цвет фона" '^command: bgcolor "#2E8B57"$'
click "Веб-страница" '^command: exec "home"$'
click "Файл, которого нет" '^box: '
# The observer answers the box; the window takes clicks again once the box is gone.
while running && "$search" '^Учебное пособие Зорвента$' >/dev/null; do
    sleep 0.1
done
click "Выход" '^command: quit ""$'
wait "$guide"
