#!/usr/bin/env bash
# Makes the two template prefixes that every scenario copies: "bare" has our shell logger
# and answerer but no movie control, "control" has the stand-in control registered too.
# Usage: make_prefixes.sh <templates folder> <folder of the built fixtures> [<fresh prefix>]
# A fresh prefix given (made by wineboot, no program running in it) is copied instead of
# making another.
# GUIDE_ARCH (x86_64 unless set) is the fixtures' build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine_env.sh"
templates=$1 bin=$2 fresh=${3-}

make_bare() {
    local prefix=$1
    export WINEPREFIX=$prefix
    if [[ -n $fresh ]]; then
        cp -a "$fresh" "$prefix"
    else
        "${WINE[@]}" wineboot --init >/dev/null 2>&1
    fi
    mkdir -p "$prefix/drive_c/e2e"
    cp "$bin/standin_control.dll" "$bin/box_answerer.exe" "$bin/shell_logger.exe" \
       "$bin/word_standin.exe" "$bin/table_holder.exe" "$bin/msedge.exe" \
       "$prefix/drive_c/e2e/"
    cp /usr/share/wine/fonts/marlett.ttf "$prefix/drive_c/windows/Fonts/"
    "${WINE[@]}" regedit /S "$(windows_path "$here/fixtures.reg")"
    "${WINESERVER[@]}" -w  # the registry reaches the disk when the server ends
}

rm -rf "$templates"
mkdir -p "$templates"
make_bare "$templates/bare"
cp -a "$templates/bare" "$templates/control"
export WINEPREFIX=$templates/control
"${WINE[@]}" regedit /S "$(windows_path "$here/control.reg")"
"${WINESERVER[@]}" -w
grep -q 'D27CDB6E-AE6D-11cf-96B8-444553540000' "$templates/control/system.reg"
# A Wine without its 32-bit half makes a prefix that runs no 32-bit program, whose runs
# "end" with 0 all the same.
WINEPREFIX=$templates/bare "${WINE[@]}" --check-prefix
echo "templates ready in $templates"
