#!/usr/bin/env bash
# The harness's own test: a scenario whose logs match still fails when the program crashes
# as it ends, or when it writes into its folder, and passes when the file it writes is one
# that the scenario names as replaced. Each case is the normal-start scenario with the
# stand-in control misbehaving at teardown.
# Usage: self_test.sh <templates folder> <work folder> <guide.exe>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
templates=$1 work=$(realpath -m "$2") guide=$3
base=$here/../scenarios/normal-start

failed=0
check() {  # check <case> <settings> <status> <line that the harness must print>
    local name=$1 settings=$2 expected_status=$3 verdict=$4 scenario=$work/$1/scenario
    rm -rf "$work/$name"
    mkdir -p "$work/$name"
    cp -r "$base" "$scenario"
    printf '%s\n' "$settings" >>"$scenario/scenario.conf"
    local output status=0
    output=$(bash "$here/run_scenario.sh" "$scenario" "$templates" "$work/$name/run" "$guide" 2>&1) ||
        status=$?
    if [[ $status != "$expected_status" ]] || ! grep -qE "$verdict" <<<"$output" ||
        grep -q '^--- expected ' <<<"$output"; then
        # The logs must match: only the check under test may fail the scenario.
        echo "FAIL: $name: the harness ended with $status (expected $expected_status)" \
             "and must print a line matching \"$verdict\", with no log difference:"
        echo "$output"
        failed=1
    else
        echo "ok: $name: $(grep -E "$verdict" <<<"$output")"
        rm -rf "${work:?}/$name"  # a failed scenario keeps its prefix, some 700 MB
    fi
}

check crash-at-teardown 'MISBEHAVE=crash-at-teardown' 1 \
    '^FAIL: guide.exe ended with status [0-9]+, expected 0$'
check write-into-folder 'MISBEHAVE=write-into-folder' 1 '^FAIL: the program folder changed$'
check named-replaced-file $'MISBEHAVE=write-into-folder\nREPLACED=(written-at-teardown.txt)' 0 \
    '^PASS: scenario$'
exit $failed
