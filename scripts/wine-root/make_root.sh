#!/usr/bin/env bash
# Makes the Debian 13 root in which the shipping 32-bit build's tests run on a kernel that
# runs no 32-bit code: Wine 10's 64-bit loader runs natively and starts each 32-bit process's
# loader under qemu-i386 user-mode emulation (./preloader, in the preloader's place). Only
# Debian's packages, from the mirror the host's apt sources name. Does
# nothing when the root is already made by this recipe; a recipe changed redoes the steps
# after debootstrap. Run as root (debootstrap, chroot). Where: common.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/common.sh"
recipe=$(cat "$0" "$here/preloader" "$here/trapno.c" | sha256sum | cut -d' ' -f1)
[[ -f $wine_root_stamp && $(<"$wine_root_stamp") == "$recipe" ]] && exit 0

mkdir -p "$(dirname "$wine_root")"
exec {lock}>"$wine_root.lock"
flock "$lock"  # another clone's set-up may be making it right now
[[ -f $wine_root_stamp && $(<"$wine_root_stamp") == "$recipe" ]] && exit 0
started=$SECONDS

# Runs a command in the root, in a mount namespace of its own so that nothing stays mounted.
in_root() {
    unshare --mount --propagation private sh -c '
        root=$1; shift
        mount -t proc proc "$root/proc" && mount --rbind /dev "$root/dev" &&
            exec chroot "$root" env DEBIAN_FRONTEND=noninteractive "$@"' sh "$wine_root" "$@"
}

if [[ ! -f $wine_root/.guide-debootstrap ]]; then
    command -v debootstrap >/dev/null ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends debootstrap
    # The mirror of the host's own release: the URI its apt lists for its codename.
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' |
             awk -v release="$codename" '$2 == release { print $1; exit }')
    [[ -n $mirror ]] || { echo "no Debian mirror for $codename in apt's sources" >&2; exit 1; }
    rm -rf "$wine_root"
    debootstrap --variant=minbase --arch=amd64 trixie "$wine_root" "$mirror"
    touch "$wine_root/.guide-debootstrap"
fi
[[ -s $wine_root/etc/resolv.conf ]] || cp -L /etc/resolv.conf "$wine_root/etc/resolv.conf"

# Wine with both halves, an X server and the X client libraries Wine loads, for both
# architectures. The i386 maintainer scripts cannot run here ("Exec format error"): their
# failures are harmless, since nothing they would set up is used.
x_libraries=(libx11-6 libxext6 libxrender1 libxrandr2 libxi6 libxcursor1 libxfixes3
             libxinerama1 libxcomposite1 libxxf86vm1 libfreetype6 libfontconfig1)
in_root dpkg --add-architecture i386
in_root apt-get update
in_root apt-get install -y --no-install-recommends wine wine64 libwine libwine:i386 \
    wine32:i386 fonts-wine xvfb xauth "${x_libraries[@]}" "${x_libraries[@]/%/:i386}" ||
    in_root dpkg --configure -a || true
status=$(in_root dpkg-query -W -f='${db:Status-Status} ' wine32:i386 libwine:i386 wine64)
[[ $status == "installed installed installed " ]] ||
    { echo "Wine did not install in the root: $status" >&2; exit 1; }
in_root apt-get clean

# qemu-i386 alone, from Debian 13's qemu-user (static; the whole package is some 465 MB).
if [[ ! -x $wine_root/usr/local/bin/qemu-i386 ]]; then
    in_root sh -c 'cd /tmp && apt-get download qemu-user &&
        dpkg-deb --fsys-tarfile qemu-user_*.deb | tar -x ./usr/bin/qemu-i386 &&
        mv usr/bin/qemu-i386 /usr/local/bin/ && rm -rf qemu-user_*.deb usr'
fi

# The trap-number mender, 32-bit code against the root's own i386 C library.
mkdir -p "$wine_root/usr/local/lib/i386-linux-gnu"
gcc -m32 -O2 -fPIC -shared -nostdlib -ffreestanding -o \
    "$wine_root/usr/local/lib/i386-linux-gnu/guide-trapno.so" "$here/trapno.c" \
    "$wine_root/lib/i386-linux-gnu/libc.so.6"

# 64-bit Wine starts every 32-bit process by exec'ing /usr/lib/wine/wine-preloader with the
# 32-bit loader's path first (Debian ships no preloader: then the loader itself).
if ! in_root dpkg-divert --list /usr/lib/wine/wine-preloader | grep -q .; then
    in_root dpkg-divert --local --rename --add /usr/lib/wine/wine-preloader
fi
install -m 755 "$here/preloader" "$wine_root/usr/lib/wine/wine-preloader"
# /usr/bin/wine would pick the 32-bit loader, which cannot start: both names run wine64.
for name in wine wine-stable; do
    if ! in_root dpkg-divert --list "/usr/bin/$name" | grep -q .; then
        in_root dpkg-divert --local --rename --add "/usr/bin/$name"
    fi
    ln -sf /usr/lib/wine/wine64 "$wine_root/usr/bin/$name"
done
# What each run binds from the host (../wine.sh): its host names, and the X servers' sockets.
touch "$wine_root/etc/hosts"
mkdir -p "$wine_root/tmp/.X11-unix" "$wine_root/run/user/0"
chmod 700 "$wine_root/run/user/0"

echo "$recipe" >"$wine_root_stamp"
echo "the 32-bit Wine root is ready in $wine_root ($((SECONDS - started)) s," \
     "$(du -sh "$wine_root" | cut -f1))"
