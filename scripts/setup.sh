#!/usr/bin/env bash
# Installs what building, running and testing need, from Debian's packages only.
set -euo pipefail

packages=(
  cmake make g++ pkg-config
  googletest libgtest-dev libxml2-dev
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64
  wine wine64 libwine fonts-wine
  xvfb xauth x11-utils
  libreoffice-writer python3-uno
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done

if ((${#missing[@]})); then
  sudo=""
  [[ $(id -u) -eq 0 ]] || sudo=sudo
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
