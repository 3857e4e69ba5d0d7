#!/usr/bin/env bash
# Run by scripts/test-package.sh in a private mount namespace, so that every mount made here
# ends with it: install_and_play.sh ROOT DEB WORK ARCHIVES OBSERVER WINDOW_SEARCH MOVIE
#
# Installs DEB with apt into ROOT (a fresh copy of a clean Debian 12 root; the packages apt
# fetches are kept in ARCHIVES), checks that the program and its files are the package's,
# runs the installed guide-links on the demo guide, and plays the demo guide (demo/ with the
# built MOVIE) with the installed /usr/bin/guide under a private X server, through
# tests/gtk/run_case.sh with the GTK module OBSERVER, its window found by WINDOW_SEARCH
# (tests/gtk/window_search.cpp). WORK, a scratch folder outside the
# clone, is seen at the same path inside ROOT; nothing of the clone or its build is.
set -euo pipefail
root=$1 deb=$2 work=$3 archives=$4 observer=$5 window_search=$6 movie=$7
tests=$(cd "$(dirname "$0")/.." && pwd)
repo=$(dirname "$tests")

mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --rbind /sys "$root/sys"
# The private X server's socket, which it makes on the host.
mkdir -p /tmp/.X11-unix "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
mkdir -p "$root$work" "$archives"
mount --bind "$work" "$root$work"
mount --bind "$archives" "$root/var/cache/apt/archives"
cp /etc/resolv.conf "$root/etc/resolv.conf"

in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
step() { echo "[$((SECONDS))s] $*"; }

step "apt: the package and its dependencies from Debian"
cp "$deb" "$work/"
in_root apt-get update -q >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; exit 1; }
# A root that is thrown away needs no sync after each file. The fetched packages are shared
# with other runs, whose apt would find them locked: one run installs at a time.
(
    flock 9
    in_root sh -c "cd '$work' && DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
        --no-install-recommends -o Dpkg::Options::=--force-unsafe-io ./$(basename "$deb")"
) 9>"$archives.lock" >>"$work/apt.log" 2>&1 || { tail -n 40 "$work/apt.log"; exit 1; }
grep -E '^(The following NEW packages|[0-9]+ upgraded)' "$work/apt.log" || true

step "the installed files"
failed=0
[[ ! -e $root$repo ]] || { echo "FAIL: the root holds $repo"; failed=1; }
[[ $(in_root readlink -f /usr/bin/guide) == /usr/lib/guide/guide ]] ||
    { echo "FAIL: /usr/bin/guide does not lead to /usr/lib/guide/guide"; failed=1; }
for file in /usr/lib/guide/guide /usr/lib/guide/ruffle/ruffle.js /usr/lib/guide/writer_search.py \
            /usr/bin/guide-links /usr/share/man/man1/guide.1.gz /usr/share/applications/guide.desktop; do
    owner=$(in_root dpkg -S "$file" 2>/dev/null | cut -d: -f1) || true
    [[ $owner == guide ]] || { echo "FAIL: $file is not the package's"; failed=1; }
done
((failed == 0))

# The test's own files, outside the root's own: the demo guide (as the case's program
# folder, whose movie run_case.sh adds) and the observer that logs what a user sees.
case=$work/demo
mkdir -p "$case/program"
cp -r "$repo/demo/." "$case/program/"
rm "$case/program/main.swf.txt" "$case/program/standin-movie.txt"
cp "$tests/package/expected.log" "$case/expected.log"
cp "$observer" "$work/guide_observer.so"

step "guide-links check, installed"
status=0
in_root /usr/bin/guide-links check "$case/program" >"$work/check.log" 2>&1 || status=$?
cat "$work/check.log"
# The demo's table links one missing file on purpose.
if ((status != 1)) || ! grep -qx '1 error, 0 warnings, 1 note' "$work/check.log"; then
    echo "FAIL: guide-links check ended with $status, not 1 with one error and one note"
    exit 1
fi

step "the demo guide, played by the installed guide under a private X server"
GUIDE_PACKAGE_ROOT=$root GUIDE_DEMO_MOVIE=$repo/demo/main.swf.txt GUIDE_WINDOW_SEARCH=$window_search \
    bash "$tests/gtk/run_case.sh" "$tests/package/installed_guide.sh" "$work/guide_observer.so" \
    "$case" "$movie" "$work/run"
step "done"
