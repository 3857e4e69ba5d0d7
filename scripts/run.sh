#!/usr/bin/env bash
# Builds the program and runs it from a copy of demo/.
#
#   bash scripts/run.sh [--windows] [--arch i686|x86_64] [--stand-in] [--screenshot FILE]
#
#   (no option)      the Linux edition on the demo guide, playing the demo movie with its
#                    open-source player (scripts/run-linux.sh)
#   --windows        the Windows program under Wine, with the player beside it (ruffle\) and
#                    no movie control, as on a user's machine: it plays the demo movie in
#                    the browser, which is Debian's Chromium (the prefix's browser hands it
#                    the page's address; tests/e2e/browser/page_driver.py opens it)
#   --arch ARCH      i686, the shipping 32-bit program (the default), or x86_64
#   --stand-in       with the stand-in movie control of the end-to-end tests, which plays
#                    demo/standin-movie.txt (copied in as main.swf) as a short script of
#                    commands, instead of the browser
#   --screenshot FILE  (--windows) a PNG of Chromium's window once the movie plays
#
# With a display the program opens there (closing Chromium's window ends it); without one it
# runs on a private X server: the buttons are clicked in turn (the Windows program's as the
# browser case demo-buttons clicks them), the boxes answered, and what happened is printed.
# Wine's files and Chromium's profile stay in the build folder.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")/.."
repo=$PWD

usage() {
    echo "usage: bash scripts/run.sh [--windows] [--arch i686|x86_64] [--stand-in] [--screenshot FILE]" >&2
    exit 2
}
edition=linux
arch=
stand_in=no
screenshot=
while (($#)); do
    case $1 in
        --windows) edition=windows ;;
        --arch) (($# > 1)) || usage; arch=$2; shift ;;
        --stand-in) stand_in=yes ;;
        --screenshot) (($# > 1)) || usage; screenshot=$(cd "$caller" && realpath -m -- "$2"); shift ;;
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
    [[ $stand_in == yes ]] || command -v chromium >/dev/null || {
        echo "Chromium is not installed, and without the movie control the Windows program plays the guide in the browser: install Debian's chromium (bash scripts/setup.sh does)." >&2
        exit 1
    }
    export GUIDE_ARCH=$arch
    local build=${GUIDE_BUILD_DIR:-$repo/build/mingw-$arch}
    cmake --preset "mingw-$arch" -B "$build" >/dev/null
    # The program and the fixtures the prefix's templates take, not the test suite.
    cmake --build "$build" -j2 --target guide box_answerer shell_logger standin_control \
        word_standin table_holder msedge_standin
    if [[ $stand_in == no ]]; then
        # The cross builds run no program of the build machine's: the native build makes
        # the demo movie.
        cmake --preset native >/dev/null
        cmake --build "$repo/build/native" -j2 --target demo_movie
    fi

    local display=${DISPLAY-}
    source "$harness/wine_env.sh"
    run=$build/run
    mkdir -p "$run"
    [[ -d $run/templates/control ]] || bash "$harness/make_prefixes.sh" "$run/templates" "$build/bin"
    export WINEPREFIX=$run/prefix
    rm -rf "$WINEPREFIX"

    # What the fixtures saw: the stand-in's calls, the boxes answered, the shell's calls.
    export E2E_LOG=$(windows_path "$run/events.log") E2E_SHELL_LOG=$(windows_path "$run/shell.log")
    : >"$run/events.log"
    : >"$run/shell.log"

    # The program's folder: the demo files and guide.exe beside them; for the stand-in its
    # script as the movie, otherwise the demo movie and the player.
    rm -rf "$run/demo"
    cp -r "$repo/demo" "$run/demo"
    rm "$run/demo/standin-movie.txt" "$run/demo/main.swf.txt"
    cp "$build/bin/guide.exe" "$run/demo/"

    xvfb=
    trap finish_windows EXIT
    if [[ $stand_in == yes ]]; then
        run_stand_in
    else
        run_browser
    fi
}

# The stand-in control registered in a copy of our test template; no browser.
run_stand_in() {
    cp -a "$run/templates/control" "$WINEPREFIX"
    # The fixtures as just built, not as they were when the template was made.
    cp "$build/bin/standin_control.dll" "$build/bin/box_answerer.exe" \
       "$build/bin/shell_logger.exe" "$WINEPREFIX/drive_c/e2e/"
    cp "$repo/demo/standin-movie.txt" "$run/demo/main.swf"

    if [[ -n $display ]]; then
        export DISPLAY=$display
    else
        source "$repo/scripts/private_display.sh"
        private_display "$run/xvfb.log"
        xvfb=$xvfb_pid
        echo "No display: running on a private X server ($DISPLAY); message boxes are answered."
        rm -f "$run/answerer-ready"
        start_box_answerer "$run"
    fi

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

# No movie control, the player beside the program: the browser mode, in Chromium. The
# prefix is our bare test template: its shell logger takes the links, and its browser hands
# the addresses to the page driver, which plays the browser case demo-buttons' steps, or
# with a display waits for the user to close Chromium.
run_browser() {
    source "$repo/tests/e2e/browser/prefix_browser.sh"
    cp -a "$run/templates/bare" "$WINEPREFIX"
    cp "$build/bin/box_answerer.exe" "$build/bin/shell_logger.exe" "$WINEPREFIX/drive_c/e2e/"
    prefix_browser "$run" default
    cp "$repo/build/native/demo/main.swf" "$run/demo/main.swf"
    cp -r "$repo/src/platform/gtk/player/node_modules/@ruffle-rs/ruffle" "$run/demo/ruffle"
    for log in browser page; do : >"$run/$log.log"; done
    rm -rf "$run/chromium"

    local steps=$run/steps
    : >"$steps"
    [[ -z $screenshot ]] || printf 'await-movie\nscreenshot %s\n' "$screenshot" >>"$steps"
    if [[ -n $display ]]; then
        export DISPLAY=$display
        echo await-close >>"$steps"
        echo "Running the $arch build of guide.exe under Wine; it opens the guide in Chromium here. Closing Chromium's window ends it."
    else
        source "$repo/scripts/private_display.sh"
        private_display "$run/xvfb.log"
        xvfb=$xvfb_pid
        cat "$repo/tests/e2e/browser/cases/demo-buttons/steps" >>"$steps"
        # For the screenshot, a window manager draws Chromium's title bar with the caption.
        [[ -z $screenshot ]] || window_manager
        echo "No display: running on a private X server ($DISPLAY); the buttons are clicked, message boxes answered."
        rm -f "$run/answerer-ready"
        start_box_answerer "$run"
        echo "Running the $arch build of guide.exe under Wine; the guide plays in Chromium."
    fi

    # Debian's Python, which has Pillow for the screenshot.
    E2E_PAGE_LIMIT=$((300 * wine_slowness)) /usr/bin/python3 "$repo/tests/e2e/browser/page_driver.py" \
        "$run" "$steps" &
    driver=$!
    local status=0 driver_status=0
    (cd "$run/demo" && "${WINE[@]}" "$(windows_path "$run/demo")\\guide.exe") || status=$?
    wait "$driver" || driver_status=$?
    driver=
    echo "guide.exe has ended with exit status $status."
    echo "The message boxes answered:"
    cat "$run/events.log"
    echo "What the shell was asked to open:"
    cat "$run/shell.log"
    echo "What the browser was handed (port and secret masked):"
    cat "$run/browser.log"
    echo "The page's states:"
    cat "$run/page.log"
    [[ -z $screenshot ]] || echo "Chromium's window: $screenshot"
    ((driver_status == 0)) || { echo "The page driver failed (status $driver_status): see above." >&2; exit 1; }
}

finish_windows() {
    [[ -z ${driver-} ]] || kill "$driver" 2>/dev/null || true
    "${WINESERVER[@]}" -k 2>/dev/null || true
    [[ -z ${wm_pid-} ]] || kill "$wm_pid" 2>/dev/null || true
    [[ -z $xvfb ]] || kill "$xvfb" 2>/dev/null || true
}

case $edition in
    linux)
        [[ -z $arch && $stand_in == no && -z $screenshot ]] || usage
        exec bash scripts/run-linux.sh ;;
    windows)
        [[ $stand_in == no || -z $screenshot ]] || usage
        bash scripts/setup.sh
        run_windows ;;
esac
