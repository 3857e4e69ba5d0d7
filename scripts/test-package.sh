#!/usr/bin/env bash
# The Debian package, installed for real: builds it (the target "package" of the native
# preset), has lintian check it (an error fails, warnings are listed), installs it with apt
# into a fresh copy of a clean Debian 12 root, so that its dependencies come from Debian, and
# plays the demo guide there with the installed /usr/bin/guide under a private X server.
#
# The pristine root is made once (debootstrap, from the mirror the host's apt sources name)
# and kept, with the packages apt fetched, in GUIDE_ROOT_CACHE (/var/cache/guide-ci unless
# set), outside the clone; each run installs into a fresh copy of it. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
build=$repo/build/native
cache=${GUIDE_ROOT_CACHE:-/var/cache/guide-ci}
source tests/package/debian_root.sh

rm -f "$build"/guide_*.deb
cmake --preset native >/dev/null
cmake --build --preset native --target package demo_movie guide_observer window_search
deb=$(echo "$build"/guide_*.deb)
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes," \
     "installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
lintian --fail-on error "$deb"

start=$SECONDS
root=$build/package-root
work=$(mktemp -d /tmp/guide-package.XXXXXX)
trap 'rm -rf "$root" "$work"' EXIT
fresh_debian_root "$cache" "$root"
echo "a fresh Debian 12 root in $((SECONDS - start)) s"
unshare --mount --propagation private -- bash tests/package/install_and_play.sh \
    "$root" "$deb" "$work" "$cache/apt-archives" "$build/bin/guide_observer.so" \
    "$build/bin/window_search" "$build/demo/main.swf"
echo "the package installed and played in a clean root in $((SECONDS - start)) s"
