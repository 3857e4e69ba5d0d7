#!/usr/bin/env bash
# Builds the Windows program and runs it under Wine from a copy of demo/.
#
#   bash scripts/run.sh              the program as every machine sees it today: the movie
#                                    player is not installed, so it says where to get it
#   bash scripts/run.sh --stand-in   with the stand-in movie control of the end-to-end tests,
#                                    which plays demo/main.swf as a short script of commands
#
# With a display the program opens there; without one it runs on a private X server and
# the box answerer presses OK on its message boxes. Wine's files stay in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
stand_in=no
case ${1-} in
    --stand-in) stand_in=yes ;;
    "") ;;
    *) echo "usage: bash scripts/run.sh [--stand-in]" >&2; exit 2 ;;
esac

bash scripts/setup.sh
build=${GUIDE_BUILD_DIR:-$repo/build/mingw-x86_64}
cmake --preset mingw-x86_64 -B "$build" >/dev/null
cmake --build "$build" -j2

harness=$repo/tests/e2e/harness
display=${DISPLAY-}
source "$harness/wine_env.sh"
run=$build/run
mkdir -p "$run"

# The prefix: a plain Wine for the real run, our test templates for the stand-in.
if [[ $stand_in == yes ]]; then
    [[ -d $run/templates/control ]] || bash "$harness/make_prefixes.sh" "$run/templates" "$build/bin"
    rm -rf "$run/prefix"
    cp -a "$run/templates/control" "$run/prefix"
    # The fixtures as just built, not as they were when the template was made.
    cp "$build/bin/standin_control.dll" "$build/bin/box_answerer.exe" \
       "$build/bin/shell_logger.exe" "$run/prefix/drive_c/e2e/"
    export WINEPREFIX=$run/prefix
else
    export WINEPREFIX=$run/plain-prefix
    if [[ ! -d $WINEPREFIX ]]; then
        "$WINE" wineboot --init >/dev/null 2>&1
        cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
        "$WINESERVER" -w  # made without a display: let that server go before the program
    fi
fi

# What the fixtures saw: the stand-in's calls, the boxes answered, the shell's calls.
export E2E_LOG=$(windows_path "$run/events.log") E2E_SHELL_LOG=$(windows_path "$run/shell.log")
: >"$run/events.log"
: >"$run/shell.log"

# The program's folder: the demo files and guide.exe beside them.
rm -rf "$run/demo"
cp -r "$repo/demo" "$run/demo"
cp "$build/bin/guide.exe" "$run/demo/"

xvfb=
if [[ -n $display ]]; then
    export DISPLAY=$display
else
    exec {display_fd}<> <(:)
    Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 10 -u "$display_fd" number
    export DISPLAY=:$number
    echo "No display: running on a private X server ($DISPLAY); message boxes are answered."
    "$WINE" "$(windows_path "$build/bin")\\box_answerer.exe" &
fi
finish() {
    "$WINESERVER" -k 2>/dev/null || true
    [[ -z $xvfb ]] || kill "$xvfb" 2>/dev/null || true
}
trap finish EXIT

cd "$run/demo"
"$WINE" "$(windows_path "$run/demo")\\guide.exe" || true
echo "guide.exe has ended."
if [[ -s $run/events.log ]]; then
    echo "What the fixtures logged (the stand-in control's calls, the message boxes answered):"
    grep -v '^ole: ' "$run/events.log" | sed -E 's/^(control: Load [0-9]+ bytes) .*/\1/'
fi
if [[ -s $run/shell.log ]]; then
    echo "What the shell was asked to open:"
    cat "$run/shell.log"
fi
