#!/usr/bin/env bash
# Installs what building, running and testing need: Debian's packages, and the Linux
# edition's movie player from the npm registry. Both Windows builds run under Wine: wine64
# runs the 64-bit one, wine32 (of the i386 architecture, added here) the shipping 32-bit one;
# on a kernel that runs no 32-bit code, Debian 13's Wine does under emulation, in a root made
# here (scripts/wine-root/make_root.sh).
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  googletest libgtest-dev libbenchmark-dev libxml2-dev zlib1g-dev liblzma-dev libz-mingw-w64-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64
  wine wine64 wine32:i386 libwine fonts-wine
  xvfb xauth x11-utils
  libreoffice-writer python3-uno
  clang-14 libclang-rt-14-dev afl++-doc
  libgtk-3-dev libwebkit2gtk-4.1-dev libx11-dev xdotool openbox stress-ng
  nlohmann-json3-dev
  lintian debootstrap
  # Boost.Beast and Asio, header-only: the Windows program's loopback server, built natively
  # for its tests and by both cross builds from these same headers.
  libboost-dev
  # The browser mode's end-to-end tests play the page in Debian's Chromium; run.sh's
  # screenshot of its window is grabbed with Pillow.
  chromium python3-pil
)
# npm, unless a Node.js of another origin brings its own.
command -v npm >/dev/null || packages+=(npm)

sudo=""
[[ $(id -u) -eq 0 ]] || sudo=sudo

# The package lists hold i386 packages (wine32) only once the architecture is added; the
# update below then fetches them.
dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done

if ((${#missing[@]})); then
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Wine's 32-bit loader is a 32-bit Linux program: where the kernel refuses those, the
# 32-bit build's tests and run.sh use the emulated root.
source "$(dirname "$0")/wine-root/common.sh"
if ! kernel_runs_i386; then
  $sudo bash "$(dirname "$0")/wine-root/make_root.sh"
fi

# The movie player at the version and integrity that the lock file names; installed again
# only when the lock file has changed.
player=$(dirname "$0")/../src/platform/gtk/player
if ! cmp -s "$player/package-lock.json" "$player/node_modules/.installed-lock.json"; then
  npm ci --prefix "$player" --no-audit --no-fund
  cp "$player/package-lock.json" "$player/node_modules/.installed-lock.json"
fi
