# Sourced: recording_shell WORK sets up a private set of XDG folders in WORK whose default
# applications for web addresses, folders and text files are one logger of ours, which
# appends each call to WORK/shell.log; then exports the environment that points GIO there.
recording_shell() {
    local work=$1
    mkdir -p "$work/home" "$work/xdg/data/applications" "$work/xdg/config"
    cat >"$work/logger.sh" <<'LOGGER'
#!/bin/sh
printf 'open %s (working folder %s)\n' "$*" "$PWD" >>"$GUIDE_SHELL_LOG"
LOGGER
    chmod +x "$work/logger.sh"
    cat >"$work/xdg/data/applications/guide-logger.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Logger
Exec=$work/logger.sh %u
MimeType=x-scheme-handler/http;x-scheme-handler/https;inode/directory;text/plain;
DESKTOP
    cat >"$work/xdg/config/mimeapps.list" <<'MIMEAPPS'
[Default Applications]
x-scheme-handler/http=guide-logger.desktop
x-scheme-handler/https=guide-logger.desktop
inode/directory=guide-logger.desktop
text/plain=guide-logger.desktop
MIMEAPPS
    : >"$work/shell.log"
    export HOME=$work/home XDG_DATA_HOME=$work/xdg/data XDG_CONFIG_HOME=$work/xdg/config \
        XDG_CONFIG_DIRS=$work/xdg/config XDG_DATA_DIRS=$work/xdg/data:/usr/share \
        GUIDE_SHELL_LOG=$work/shell.log
}

# The private X server the cases and the demo run on.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/private_display.sh"
