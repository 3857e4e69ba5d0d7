#!/usr/bin/env bash
# Builds the program and runs it from a copy of demo/.
#
#   bash scripts/run.sh [--windows] [--arch i686|x86_64] [--stand-in]
#
#   (no option)      the Linux edition on the demo guide, playing the demo movie with its
#                    open-source player (scripts/run-linux.sh)
#   --windows        the Windows program under Wine
#   --arch ARCH      i686, the shipping 32-bit program (the default), or x86_64
#   --stand-in       with the stand-in movie control of the end-to-end tests, which plays
#                    demo/standin-movie.txt (copied in as main.swf) as a short script of
#                    commands; without it the program runs as every machine sees it today:
#                    the movie player is not installed, so it says where to get it
#
# With a display the program opens there; without one it runs on a private X server: the
# Linux edition's buttons are clicked in turn, the Windows program's boxes answered. Wine's
# files stay in the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

usage() {
    echo "usage: bash scripts/run.sh [--windows] [--arch i686|x86_64] [--stand-in]" >&2
    exit 2
}
edition=linux
arch=
stand_in=no
while (($#)); do
    case $1 in
        --windows) edition=windows ;;
        --arch) (($# > 1)) || usage; arch=$2; shift ;;
        --stand-in) stand_in=yes ;;
        *) usage ;;
    esac
    shift
done

run_windows() {
    local harness=$repo/tests/e2e/harness
    # The shipping 32-bit build unless told otherwise; on a kernel that runs no 32-bit code
    # it runs in the emulated root that setup.sh has made (scripts/wine.sh).
    arch=${arch:-i686}
    [[ $arch == i686 || $arch == x86_64 ]] || usage
    export GUIDE_ARCH=$arch
    local build=${GUIDE_BUILD_DIR:-$repo/build/mingw-$arch}
    cmake --preset "mingw-$arch" -B "$build" >/dev/null
    cmake --build "$build" -j2

    local display=${DISPLAY-}
    source "$harness/wine_env.sh"
    local run=$build/run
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
            "${WINE[@]}" wineboot --init >/dev/null 2>&1
            cp /usr/share/wine/fonts/marlett.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
            "${WINESERVER[@]}" -w  # made without a display: let that server go before the program
        fi
    fi

    # What the fixtures saw: the stand-in's calls, the boxes answered, the shell's calls.
    export E2E_LOG=$(windows_path "$run/events.log") E2E_SHELL_LOG=$(windows_path "$run/shell.log")
    : >"$run/events.log"
    : >"$run/shell.log"

    # The program's folder: the demo files, guide.exe beside them, and for the stand-in
    # its script as the movie.
    rm -rf "$run/demo"
    cp -r "$repo/demo" "$run/demo"
    rm "$run/demo/standin-movie.txt"
    [[ $stand_in == no ]] || cp "$repo/demo/standin-movie.txt" "$run/demo/main.swf"
    cp "$build/bin/guide.exe" "$run/demo/"

    xvfb=
    if [[ -n $display ]]; then
        export DISPLAY=$display
    else
        source "$repo/scripts/private_display.sh"
        private_display "$run/xvfb.log"
        xvfb=$xvfb_pid
        echo "No display: running on a private X server ($DISPLAY); message boxes are answered."
        "${WINE[@]}" "$(windows_path "$build/bin")\\box_answerer.exe" &
    fi
    trap finish_windows EXIT

    echo "Running the $arch build of guide.exe under Wine."
    (cd "$run/demo" && "${WINE[@]}" "$(windows_path "$run/demo")\\guide.exe") || true
    echo "guide.exe has ended."
    if [[ -s $run/events.log ]]; then
        echo "What the fixtures logged (the stand-in control's calls, the message boxes answered):"
        grep -v '^ole: ' "$run/events.log" | sed -E 's/^(control: Load [0-9]+ bytes) .*/\1/'
    fi
    if [[ -s $run/shell.log ]]; then
        echo "What the shell was asked to open:"
        cat "$run/shell.log"
    fi
}

finish_windows() {
    "${WINESERVER[@]}" -k 2>/dev/null || true
    [[ -z $xvfb ]] || kill "$xvfb" 2>/dev/null || true
}

case $edition in
    linux)
        [[ -z $arch && $stand_in == no ]] || usage
        exec bash scripts/run-linux.sh ;;
    windows) bash scripts/setup.sh; run_windows ;;
esac
