#!/usr/bin/env bash
# Plays a movie in the Linux edition, clicks each of its buttons (the "quit" one last), and
# compares the commands the program received with those `guide-links movie` lists.
#
#   judge.sh GUIDE OBSERVER WINDOW_SEARCH LINKS DESCRIPTION MOVIE PROGRAM WORK
#
# WINDOW_SEARCH finds the window (tests/gtk/window_search.cpp), DESCRIPTION is the movie's
# description (for its buttons' places), MOVIE the movie built from it, PROGRAM the guide's
# other files, WORK a scratch folder.
set -euo pipefail
guide=$1 observer=$2 window_search=$3 links=$4 description=$5 movie=$6 program=$7 work=$8

rm -rf "$work"
mkdir -p "$work"
cp -r "$program" "$work/program"
cp "$movie" "$work/program/main.swf"

# What the checker says the movie sends, as "NAME "ARGUMENT"" lines, in any order.
"$links" movie "$work/program" >"$work/listed.log"
sed -E 's/^.*: ([^:]* "[^"]*")$/\1/' "$work/listed.log" | sort >"$work/listed.sorted"

source "$(dirname "$0")/../gtk/recording_shell.sh"
recording_shell "$work"
private_display "$work/xvfb.log"
: >"$work/events.log"
GTK_MODULES=$observer GDK_BACKEND=x11 NO_AT_BRIDGE=1 GUIDE_OBSERVER_LOG=$work/events.log \
    timeout 600 "$guide" "$work/program" 2>"$work/stderr.log" &
guide_pid=$!
trap 'kill $guide_pid $xvfb_pid 2>/dev/null || true' EXIT

# The caption is completed once the player knows the movie's frame count.
window=$("$window_search" --wait 500 ' frames\)$' | head -n 1)
# The buttons stand on the second frame: each frame action has been sent once they are there.
for _ in $(seq 600); do
    grep -q '^command: exec "manul"$' "$work/events.log" && break
    sleep 0.2
done
{ grep '^button ' "$description" | grep -v '"quit" ""'
  grep '^button .*"quit" ""' "$description"; } | while read -r _ x y width height _; do
    # A click the player has taken shows as one more command in the log. The player takes a
    # press only over a button it has seen the pointer enter, so the pointer comes in first;
    # a click it missed (the stage not yet drawn) is made again.
    before=$(grep -c '^command: ' "$work/events.log" || true)
    taken=0
    for _ in 1 2 3 4 5; do
        xdotool mousemove --window "$window" $((x + width / 2 - 4)) $((y + height / 2))
        sleep 0.3
        xdotool mousemove --window "$window" $((x + width / 2)) $((y + height / 2))
        sleep 0.3
        xdotool click 1
        for _ in $(seq 50); do
            (($(grep -c '^command: ' "$work/events.log" || true) > before)) && taken=1 && break
            kill -0 "$guide_pid" 2>/dev/null || break
            sleep 0.2
        done
        ((taken)) && break
        kill -0 "$guide_pid" 2>/dev/null || break
    done
done
status=0
wait "$guide_pid" || status=$?

sed -n 's/^command: //p' "$work/events.log" | sort >"$work/received.sorted"
if ! diff -u "$work/listed.sorted" "$work/received.sorted"; then
    echo "--- the checker listed (- above), the program received (+ above); the listing:"
    cat "$work/listed.log"
    echo "--- what the program showed:"
    cat "$work/events.log"
    echo "--- standard error:"
    cat "$work/stderr.log"
    exit 1
fi
if ((status != 0)); then
    echo "the program ended with status $status"
    cat "$work/stderr.log"
    exit 1
fi
echo "$(basename "$description"): the program received each of the $(wc -l <"$work/listed.sorted") listed commands"
