# Sourced by the harness scripts: how Wine is run here. GUIDE_ARCH (x86_64 unless set) is the
# build whose programs run: scripts/wine.sh picks the Wine and the kind of prefix for it. A
# UTF-8 locale so that non-Latin file names pass between Linux and Windows unchanged.
export GUIDE_ARCH=${GUIDE_ARCH:-x86_64}
wine_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../scripts" && pwd)
WINE=("$wine_scripts/wine.sh" "$GUIDE_ARCH")
WINESERVER=("${WINE[@]}" --server)
export LC_ALL=C.UTF-8
# The 32-bit build under emulation runs several times slower: its time limits are longer.
source "$wine_scripts/wine-root/common.sh"
wine_slowness=1
[[ $GUIDE_ARCH == i686 ]] && ! kernel_runs_i386 && wine_slowness=3
unset DISPLAY

# The Windows form of a Linux path, through Wine's Z: drive.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Starts the box answerer in the background and returns once it watches for boxes: a box the
# program opens before then would go unanswered. WORK is where it signals that it is ready.
start_box_answerer() {
    local ready=$1/answerer-ready
    E2E_ANSWERER_READY=$(windows_path "$ready") "${WINE[@]}" 'C:\e2e\box_answerer.exe' &
    local answerer=$!
    # Awaited while it runs: on a busy machine Wine may take minutes to start a program.
    while [[ ! -e $ready ]] && kill -0 "$answerer" 2>/dev/null; do sleep 0.1; done
    [[ -e $ready ]] || { echo "FAIL: the box answerer ended before it was ready" >&2; exit 1; }
}
