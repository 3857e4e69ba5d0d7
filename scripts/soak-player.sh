#!/usr/bin/env bash
# Starts the Linux edition's player many times, several at a time on one private X server,
# with the machine kept busy, and counts how each start ended: "plays" (the movie's metadata
# arrived, then its first command), "panics" (the player gave up with its panel, or panicked),
# "uncaught" (an uncaught error on the page before the metadata), "ended" (the page's web
# process ended), "silent" (none of these within the limit), "exited" (the program ended by
# itself before any of these). Each start runs the program on
# one movie, in turn: the demo guide's (its colour button is clicked once the movie shows),
# the generator's movies of the tests and the benchmark, and with --real the movies of
# ../shared/realswf, read from there. A start ends at the movie's first command or at its
# failure: the first failure is the one counted, before the program starts its page again.
#
#   bash scripts/soak-player.sh [OPTIONS]
#     --name NAME        the configuration's name, and its folder build/soak/NAME (today)
#     --starts N         at most N starts in all (500)
#     --minutes M        no start begins after M minutes (30)
#     --parallel P       starts at a time (4)
#     --limit S          seconds a start has to play (180: the program's own limits, 120 s
#                        for the player and 30 s for the movie, with time to spare)
#     --busy N           stress-ng --cpu N runs beside the starts (2; 0: none)
#     --real             the real movies of ../shared/realswf as well
#     --program GUIDE    another build of guide, beside its own ruffle/ folder
#     --env VAR=VALUE    in the program's environment, which its web process inherits
#     --fresh-home       each start with a home folder of its own, empty, as each of the
#                        Linux cases has (and a first start on a new machine); else one
#                        home for all, whose caches the starts share
#
# Prints one table of counts; build/soak/NAME/failures.txt has, for each failed start, its
# kind, its movie, the first line of the page's console and the first line that tells the
# failure; the failed starts' logs stay in build/soak/NAME/starts/.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

name=today starts=500 minutes=30 parallel=4 limit=180 busy=2 real=0 program= environment=()
fresh_home=0
while (($#)); do
    case $1 in
        --name) name=$2; shift ;;
        --starts) starts=$2; shift ;;
        --minutes) minutes=$2; shift ;;
        --parallel) parallel=$2; shift ;;
        --limit) limit=$2; shift ;;
        --busy) busy=$2; shift ;;
        --real) real=1 ;;
        --program) program=$2; shift ;;
        --env) environment+=("$2"); shift ;;
        --fresh-home) fresh_home=1 ;;
        *) echo "usage: soak-player.sh [--name NAME] [--starts N] [--minutes M] [--parallel P]" \
                "[--limit S] [--busy N] [--real] [--program GUIDE] [--env VAR=VALUE]... [--fresh-home]" >&2
           exit 2 ;;
    esac
    shift
done

cmake --preset native >/dev/null
cmake --build --preset native -j3 --target guide guide_observer demo_movie startup_movie \
    gtk_movie_commands gtk_movie_window-state gtk_movie_player-start \
    gtk_movie_page-ends-playing >/dev/null
build=$repo/build/native
guide=${program:-$build/bin/guide}
out=$repo/build/soak/$name
rm -rf "$out"
mkdir -p "$out/guides" "$out/starts"

# Each movie plays from a guide folder of its own: the demo's link table and documents, the
# movie as main.swf. A real movie is only linked to, where it lies.
movies=()
add_movie() {
    local label=$1 movie=$2
    mkdir -p "$out/guides/$label"
    cp -r "$repo/demo/." "$out/guides/$label/"
    rm -f "$out/guides/$label/main.swf.txt" "$out/guides/$label/standin-movie.txt"
    ln -s "$movie" "$out/guides/$label/main.swf"
    movies+=("$label")
}
add_movie demo "$build/demo/main.swf"
add_movie startup "$build/bench/startup.swf"
for movie in commands window-state player-start page-ends-playing; do
    add_movie "$movie" "$build/tests/gtk/movies/$movie.swf"
done
if ((real)); then
    for movie in "$repo"/../shared/realswf/*.swf; do
        add_movie "real-$(basename "$movie" .swf)" "$(realpath "$movie")"
    done
fi

source tests/gtk/recording_shell.sh
recording_shell "$out"
private_display "$out/xvfb.log"
stress_pid=
if ((busy > 0)); then
    # In a session of its own: where the kernel shares the processor out by session
    # (autogroup), a load in the soak's own session would take its share from the players
    # alone, and each start would run out of the program's limits instead of meeting a busy
    # machine.
    setsid stress-ng --cpu "$busy" --quiet >/dev/null 2>&1 &
    stress_pid=$!
fi
trap 'kill $stress_pid $xvfb_pid 2>/dev/null || true' EXIT
export GTK_MODULES=$build/bin/guide_observer.so GDK_BACKEND=x11 NO_AT_BRIDGE=1

# The demo's colour button, at its place on the stage, which the window shows unscaled.
read -r _ x y width height _ < <(grep '^button .*"bgcolor"' demo/main.swf.txt)
click_x=$((x + width / 2)) click_y=$((y + height / 2))

# Clicks the demo's button in the program's window, once the movie shows. One click at a
# time: the windows overlap (no window manager), so the window is raised first.
click_demo() {
    local pid=$1 window
    window=$(xdotool search --pid "$pid" --name ' frames\)$' 2>/dev/null | head -n 1) || true
    [[ -n $window ]] || return 0
    flock "$out/click.lock" xdotool windowraise "$window" \
        mousemove --window "$window" "$click_x" "$click_y" click 1 2>/dev/null || true
}

# What the page showed of a failure, in the order of precedence: a page whose process ended
# may have logged an error on its way, and a panic ends in an uncaught trap. DIR [gone]:
# "gone" when the program itself has ended.
failure_kind() {
    local dir=$1
    if grep -q '^player: ended:' "$dir/events.log"; then echo ended
    elif grep -qE '^(page: started again|failure:)' "$dir/events.log" ||
        grep -q 'panicked at' "$dir/console.log"; then echo panics
    elif grep -q '^uncaught:' "$dir/console.log"; then echo uncaught
    elif [[ $2 == gone ]]; then echo exited
    else echo silent
    fi
}

# One start: INDEX. Appends "INDEX MOVIE KIND SECONDS LOAD" to starts.txt, SECONDS to the
# first command ("-" when it failed).
one_start() {
    local index=$1 movie=${movies[$(($1 % ${#movies[@]}))]} dir load begin pid kind= seconds=-
    local failing_since= last_click=0
    dir=$out/starts/$index
    mkdir -p "$dir"
    local home=$HOME
    if ((fresh_home)); then home=$dir/home; mkdir -p "$home"; fi
    : >"$dir/events.log"
    : >"$dir/console.log"
    load=$(cut -d' ' -f1 /proc/loadavg)
    begin=$(date +%s.%N)
    HOME=$home GUIDE_OBSERVER_LOG=$dir/events.log GUIDE_OBSERVER_CONSOLE=$dir/console.log \
        env "${environment[@]}" "$guide" "$out/guides/$movie" 2>"$dir/stderr.log" &
    pid=$!
    while [[ -z $kind ]]; do
        sleep 0.2
        local now
        now=$(date +%s.%N)
        if grep -q '^command:' "$dir/events.log" && ! grep -q '^page: started again' "$dir/events.log"; then
            kind=plays
            seconds=$(awk -v a="$begin" -v b="$now" 'BEGIN { printf "%.1f", b - a }')
        elif [[ -n $failing_since ]]; then
            # The other signs of the same failure come within moments of the first.
            awk -v a="$failing_since" -v b="$now" 'BEGIN { exit !(b - a >= 2) }' &&
                kind=$(failure_kind "$dir" "$(kill -0 "$pid" 2>/dev/null || echo gone)")
        elif grep -qE '^(page: started again|failure:|player: ended:)' "$dir/events.log" ||
            { grep -q '^uncaught:' "$dir/console.log" && ! grep -q ' frames)$' "$dir/events.log"; } ||
            ! kill -0 "$pid" 2>/dev/null; then
            failing_since=$now
        elif awk -v a="$begin" -v b="$now" -v l="$limit" 'BEGIN { exit !(b - a >= l) }'; then
            kind=silent
        elif [[ $movie == demo ]] && grep -q ' frames)$' "$dir/events.log" &&
            awk -v a="$last_click" -v b="$now" 'BEGIN { exit !(b - a >= 2) }'; then
            # A click the player took before it was ready to handle it is given again.
            click_demo "$pid"
            last_click=$now
        fi
    done
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    echo "$index $movie $kind $seconds $load" >>"$out/starts.txt"
    if [[ $kind == plays ]]; then
        rm -rf "$dir"
    else
        local first decisive
        # The player styles its lines: the styling marks and their styles are left out.
        first=$(head -n 1 "$dir/console.log" | sed -e 's/%c//g' -e 's/ color: .*$//')
        # The player's own reason, as the page gave it to the program, else the console's.
        decisive=$(grep -m 1 '^failure:' "$dir/events.log" ||
            grep -m 1 -E 'uncaught:|panicked|^error:|RuntimeError' "$dir/console.log" || true)
        printf '%s %s %s | %s | %s\n' "$index" "$movie" "$kind" "${first:-(empty console)}" \
            "${decisive:-}" >>"$out/failures.txt"
    fi
}

# The next start's index, or nothing once the count or the time is spent.
deadline=$(($(date +%s) + minutes * 60))
next_index() {
    flock "$out/next.lock" bash -c '
        n=$(cat "$1" 2>/dev/null || echo 0)
        ((n < $2 && $(date +%s) < $3)) || exit 1
        echo $((n + 1)) >"$1"
        echo "$n"' _ "$out/next" "$starts" "$deadline"
}

slot() {
    local index
    while index=$(next_index); do one_start "$index"; done
}

: >"$out/starts.txt"
: >"$out/failures.txt"
began=$(date +%s)
echo "soak $name: up to $starts starts in $minutes min, $parallel at a time, stress-ng --cpu $busy," \
    "${#movies[@]} movies, program $guide ${environment[*]}$( ((fresh_home)) && echo ', a fresh home each')" >&2
slots=()
for ((s = 0; s < parallel; s++)); do
    slot &
    slots+=($!)
done
wait "${slots[@]}"
python3 bench/soak/report.py "$name" "$out/starts.txt" $(($(date +%s) - began)) "$busy"
cat "$out/failures.txt"
