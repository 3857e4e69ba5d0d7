#!/usr/bin/env bash
# Runs Wine for one of the Windows builds; every Wine run of the tests and of run.sh comes
# through here.
#
#   wine.sh x86_64|i686 PROGRAM ARGS...   PROGRAM (a Windows program or a Wine tool such as
#                                         wineboot) in the prefix $WINEPREFIX
#   wine.sh x86_64|i686 --server ARGS...  that prefix's wineserver
#   wine.sh x86_64|i686 --check-prefix    whether $WINEPREFIX runs that build's programs
#
# The 64-bit build runs under the host's Wine 8 in a 64-bit prefix. The 32-bit one runs under
# the host's 32-bit Wine in a 32-bit prefix where the kernel runs 32-bit code; elsewhere under
# Debian 13's Wine 10 in the root that wine-root/make_root.sh makes, whose 64-bit half runs
# natively and starts 32-bit processes under qemu-i386, in a 64-bit prefix (its 32-bit
# programs in the 32-bit "WoW64" half). No Mono or Gecko installers; quiet logs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd -P)
arch=${1-}
(($# >= 2)) || { echo "usage: wine.sh x86_64|i686 --server|--check-prefix|PROGRAM ARGS..." >&2; exit 2; }
shift
export WINEDEBUG=${WINEDEBUG--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES-mscoree,mshtml=}

route=host
case $arch in
    x86_64) export WINEARCH=win64; loader=/usr/lib/wine/wine64 ;;
    i686)
        source "$here/wine-root/common.sh"
        if kernel_runs_i386; then
            export WINEARCH=win32; loader=/usr/lib/wine/wine
        else
            # A 32-bit prefix cannot be made there: Wine 10's 32-bit half lives in a 64-bit one.
            route=root; unset WINEARCH; loader=/usr/lib/wine/wine64
        fi ;;
    *) echo "wine.sh: unknown build $arch" >&2; exit 2 ;;
esac

case $1 in
    --server) shift; set -- /usr/lib/wine/wineserver "$@" ;;
    --check-prefix)
        # A prefix made by a Wine whose 32-bit half could not start stays without one.
        system=$WINEPREFIX/system.reg
        if [[ $route == root ]]; then
            grep -qx '#arch=win64' "$system" && [[ -f $WINEPREFIX/drive_c/windows/syswow64/kernel32.dll ]] &&
                exit 0
            echo "$WINEPREFIX has no 32-bit half (syswow64)" >&2
        else
            grep -qx "#arch=$WINEARCH" "$system" && exit 0
            echo "$WINEPREFIX is no $WINEARCH prefix" >&2
        fi
        exit 1 ;;
    # A 32-bit program's registry is the prefix's 32-bit view: under a 64-bit prefix the
    # registry editor of that half writes it.
    regedit)
        [[ $route == host ]] || { shift; set -- 'C:\windows\syswow64\regedit.exe' "$@"; }
        set -- "$loader" "$@" ;;
    *) set -- "$loader" "$@" ;;
esac
[[ $route == host ]] && exec "$@"

# In the root, in a mount namespace of its own so that nothing stays mounted: the clone (its
# sources and build folders) at its own path, the host's names, its X servers' sockets.
[[ -f $wine_root_stamp ]] || { echo "wine.sh: no 32-bit Wine root in $wine_root: run scripts/setup.sh" >&2; exit 1; }
clone=$(cd "$here/.." && pwd -P)
mkdir -p "$wine_root$clone"
exec unshare --mount --propagation private /bin/sh -c '
    root=$1 clone=$2; shift 2
    mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" &&
    mount --rbind "$clone" "$root$clone" && mount --bind /etc/hosts "$root/etc/hosts" || exit 125
    [ ! -d /tmp/.X11-unix ] || mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" || exit 125
    exec chroot "$root" /bin/sh -c "cd \"\$0\" 2>/dev/null || cd /; exec \"\$@\"" "$PWD" "$@"
' sh "$wine_root" "$clone" env XDG_RUNTIME_DIR=/run/user/0 "$@"
