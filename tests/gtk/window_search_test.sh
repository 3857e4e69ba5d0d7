#!/usr/bin/env bash
# window_search under windows that come and go while it walks the tree (what killed xdotool
# with BadWindow on a busy display): each of many searches finds the one window that stays,
# and only it; a caption no window has is found nowhere.
#
#   window_search_test.sh WINDOW_SEARCH WINDOW_CHURN WORK
set -euo pipefail
search=$1 churn=$2 work=$3

rm -rf "$work"
mkdir -p "$work"
source "$(dirname "$0")/../../scripts/private_display.sh"
private_display "$work/xvfb.log"
"$churn" 'the window that stays' &
churn_pid=$!
trap 'kill $churn_pid $xvfb_pid 2>/dev/null || true' EXIT

kept=$("$search" --wait 60 '^the window that stays$')
for round in $(seq 50); do
    status=0
    found=$("$search" 'stays$' 2>"$work/stderr.log") || status=$?
    if ((status != 0)) || [[ $found != "$kept" ]]; then
        echo "round $round: status $status, found '$found' where '$kept' stays"
        cat "$work/stderr.log"
        exit 1
    fi
done
kill -0 "$churn_pid"
status=0
"$search" 'no such window' >"$work/none.log" || status=$?
if ((status != 1)) || [[ -s $work/none.log ]]; then
    echo "a caption no window has: status $status, found $(cat "$work/none.log")"
    exit 1
fi
[[ $("$search" --captions '^the window that stays$') == 'the window that stays' ]]
echo "each of 50 searches beside the churn found the one window that stays"
