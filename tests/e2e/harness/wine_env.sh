# Sourced by the harness scripts: how Wine is run here.
# Wine 8 on Debian 12: the loaders are not on PATH; WINEARCH (win64 unless set) picks the
# loader and the kind of prefix made: a 32-bit program runs in a 32-bit prefix. No Mono or
# Gecko installers; quiet logs; a UTF-8 locale so that non-Latin file names pass between
# Linux and Windows unchanged.
export WINEARCH=${WINEARCH:-win64}
case $WINEARCH in
    win32) WINE=/usr/lib/wine/wine ;;
    win64) WINE=/usr/lib/wine/wine64 ;;
    *) echo "unknown WINEARCH: $WINEARCH" >&2; exit 2 ;;
esac
WINESERVER=/usr/lib/wine/wineserver
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
unset DISPLAY

# The Windows form of a Linux path, through Wine's Z: drive.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
