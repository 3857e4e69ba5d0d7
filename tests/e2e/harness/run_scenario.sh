#!/usr/bin/env bash
# Runs one scenario: a copy of a template prefix, the scenario's program folder with
# guide.exe in it, a private X server, the box answerer beside the program, a hard timeout;
# then checks the program's exit status against the scenario's expected-status, that the
# program folder is unchanged byte for byte, and compares the logs with the expected ones.
# Usage: run_scenario.sh <scenario folder> <templates folder> <work folder> <guide.exe>
set -euo pipefail
# A step that fails outside the checks below says where, rather than ending the run mute.
trap 'echo "FAIL: run_scenario.sh stopped at line $LINENO: $BASH_COMMAND" >&2' ERR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_env.sh"
scenario=$(realpath "$1") templates=$(realpath "$2") work=$(realpath -m "$3") guide=$(realpath "$4")

# The scenario's settings (scenario.conf), with their defaults.
CONTROL=registered    # registered | absent
CONTROL_FAIL=no       # yes: the registered control cannot be created
FOLDER=guide          # the program folder, under C:\
HOLD_BOXES=no         # yes: boxes stay open until a "while-box" step lets them go
MISBEHAVE=no          # the harness's own tests: crash-at-teardown | write-into-folder
READ_ONLY=no          # yes: the program folder and everything in it without write permission
REPLACED=()           # files of the program folder that the scenario itself replaces
SHOW=normal           # max: started with a maximised show request (start /max)
TIMEOUT=40            # seconds until guide.exe counts as hung (three times that emulated)
WORD=absent           # registered: the stand-in word processor serves Word's class
WORD_RUNNING=()       # arguments of a stand-in word processor started by hand first
[[ -f $scenario/scenario.conf ]] && source "$scenario/scenario.conf"

template=$templates/control
[[ $CONTROL == absent ]] && template=$templates/bare
[[ -f $guide ]] || { echo "no program to test: $guide" >&2; exit 1; }
# The expected events show the program at work: a program that never ran logs nothing.
[[ -s $scenario/expected-events.log ]] || { echo "FAIL: no expected-events.log" >&2; exit 1; }
expected_status=
[[ -f $scenario/expected-status ]] && expected_status=$(<"$scenario/expected-status")
[[ $expected_status =~ ^[0-9]+$ ]] || { echo "FAIL: no exit status in expected-status" >&2; exit 1; }

# A read-only program folder left by a failed run is made writable to be removed.
[[ -d $work ]] && chmod -R u+w "$work"
rm -rf "$work"
mkdir -p "$work"
export WINEPREFIX=$work/prefix
cp -a "$template" "$WINEPREFIX"
program=$WINEPREFIX/drive_c/$FOLDER
mkdir -p "$program"
cp "$guide" "$program/"
[[ -d $scenario/program ]] && cp -r "$scenario/program/." "$program/"
[[ $READ_ONLY == yes ]] && chmod -R a-w "$program"

# Every entry of the program folder with its kind, and each file's hash, but those that
# the scenario replaces: the program writes nothing.
folder_manifest() {
    local entry path replaced
    (cd "$program" && find . -mindepth 1 -printf '%y %P\n') | LC_ALL=C sort |
    while IFS= read -r entry; do
        path=${entry#? }
        for replaced in "${REPLACED[@]}"; do [[ $path == "$replaced" ]] && continue 2; done
        if [[ $entry == f* ]]; then
            echo "$entry $(sha256sum <"$program/$path" | cut -d' ' -f1)"
        else
            echo "$entry"
        fi
    done
}
folder_manifest >"$work/folder.before"

for log in events shell windows; do : >"$work/$log.log"; done
export E2E_LOG=$(windows_path "$work/events.log")
export E2E_SHELL_LOG=$(windows_path "$work/shell.log")
export E2E_WINDOWS_LOG=$(windows_path "$work/windows.log")
[[ $HOLD_BOXES == yes ]] && export E2E_HOLD_BOXES=1
[[ $CONTROL_FAIL == yes ]] && export E2E_CONTROL_FAIL=1
[[ $MISBEHAVE == no ]] || export E2E_MISBEHAVE=$MISBEHAVE

# A display of our own.
source "$here/../../../scripts/private_display.sh"
private_display "$work/xvfb.log"
xvfb=$xvfb_pid

# The prefix ends when its last program has: the answerer, told to stop, and whatever the
# shell started, which may still be writing its log line when guide.exe has ended.
stop=$work/stop
export E2E_STOP=$(windows_path "$stop")
finish() {
    touch "$stop"
    timeout 20 "${WINESERVER[@]}" -w 2>/dev/null || "${WINESERVER[@]}" -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
}
trap finish EXIT
"${WINESERVER[@]}" -p0  # no lingering once the last program has ended

# The program starts in C:\, away from its own folder, so that working folders show.
cd "$WINEPREFIX/drive_c"
start_box_answerer "$work"
[[ $WORD == registered ]] && "${WINE[@]}" regedit /S "$(windows_path "$here/../word/word.reg")"
if ((${#WORD_RUNNING[@]})); then
    # The user's word processor: the program starts once it is registered as running.
    "${WINE[@]}" 'C:\e2e\word_standin.exe' "${WORD_RUNNING[@]}" &
    for ((tries = 0; tries < 100; tries++)); do
        grep -q '^word: running' "$work/events.log" && break
        sleep 0.1
    done
fi
status=0
starter=()
[[ $SHOW == max ]] && starter=(start /wait /max)
TIMEOUT=$((TIMEOUT * wine_slowness))
timeout -k 5 "$TIMEOUT" "${WINE[@]}" "${starter[@]}" "C:\\${FOLDER//\//\\}\\guide.exe" || status=$?
if ((status == 124 || status == 137)); then
    echo "FAIL: guide.exe did not end within $TIMEOUT s" >&2
    # The events tell which step the stand-in control waits on; the shell's calls whether a
    # call it waits for came.
    cat "$work/events.log" >&2
    echo "the shell's calls:" >&2
    cat "$work/shell.log" >&2
    exit 1
fi

finish
trap - EXIT

# The container's incidental calls ("ole:") are kept in the log but not compared; the
# persisted block is compared whole against its fixture and then named.
control_data=$(tr -d ' \n' <"$here/../fixtures/control_data.hex")
# (An empty log, a program that never ran, is told by the comparison below.)
{ grep -v '^ole: ' "$work/events.log" || true; } | sed "s/ $control_data\$/ <ControlData>/" >"$work/events.checked"

failed=0
if [[ $status != "$expected_status" ]]; then
    echo "FAIL: guide.exe ended with status $status, expected $expected_status" >&2
    failed=1
fi
folder_manifest >"$work/folder.after"
if ! diff -u --label "program folder before" --label "program folder after" \
        "$work/folder.before" "$work/folder.after"; then
    echo "FAIL: the program folder changed" >&2
    failed=1
fi
compare() {  # compare <name> <actual>
    local expected=$scenario/expected-$1.log
    [[ -f $expected ]] || expected=/dev/null
    if ! diff -u --label "expected $1" --label "actual $1" "$expected" "$2"; then failed=1; fi
}
compare events "$work/events.checked"
compare shell "$work/shell.log"
# Windows appear in no fixed order among themselves: compared as a sorted list.
sort "$work/windows.log" >"$work/windows.checked"
[[ -f $scenario/expected-windows.log ]] && compare windows "$work/windows.checked"
((failed == 0)) || { echo "FAIL: $(basename "$scenario") (logs and prefix in $work)" >&2; exit 1; }
# A prefix is some 700 MB: a passing scenario keeps only its logs.
chmod -R u+w "$program"
rm -rf "$WINEPREFIX"
echo "PASS: $(basename "$scenario")"
