# Sourced: private_display LOG starts Xvfb on a free display (it picks the number and tells
# it through a pipe), exports DISPLAY and sets xvfb_pid; the server writes to LOG. A server
# that does not come up is tried again, and after three tries its log is shown. It never
# resets: an X server resets each time its last client leaves, and a client still
# connecting then is cut off (a LibreOffice restarting itself on its first start, a window
# manager starting beside a short-lived query); a desktop's server always has clients.
private_display() {
    local log=$1 display_fd number part attempt
    : >"$log"
    for attempt in 1 2 3; do
        exec {display_fd}<> <(:)
        Xvfb -displayfd "$display_fd" -screen 0 1024x768x24 -nolisten tcp -noreset >>"$log" 2>&1 &
        xvfb_pid=$!
        # Up to a minute, while the server runs. It writes the number and the line's end
        # separately: what a read that timed out took of the line is kept.
        number=
        for _ in $(seq 60); do
            if read -r -t 1 -u "$display_fd" part; then
                number+=$part
                exec {display_fd}<&-
                export DISPLAY=:$number
                return 0
            fi
            number+=$part
            kill -0 "$xvfb_pid" 2>/dev/null || break
        done
        exec {display_fd}<&-
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    done
    echo "FAIL: no X server would start (Xvfb, three tries):" >&2
    cat "$log" >&2
    exit 1
}

# Sourced too: window_manager starts openbox on $DISPLAY and sets wm_pid; it returns once
# openbox manages windows (it owns the screen's window manager selection: up to a minute).
window_manager() {
    openbox --sm-disable >/dev/null 2>&1 &
    wm_pid=$!
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
}
