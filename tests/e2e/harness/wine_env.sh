# Sourced by the harness scripts: how Wine is run here.
# Wine 8 on Debian 12: the loader is not on PATH; no Mono or Gecko installers; quiet logs; a
# UTF-8 locale so that non-Latin file names pass between Linux and Windows unchanged.
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
unset DISPLAY

# The Windows form of a Linux path, through Wine's Z: drive.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
