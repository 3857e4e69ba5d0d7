# Sourced after wine_env.sh, with WINEPREFIX set to a copy of the bare template: the
# prefix's browser becomes ours. Web addresses go through winebrowser to browser.sh, which
# appends each to WORK/browser-handoff, where page_driver.py takes the page's address and
# opens it in Chromium; text files go to the shell logger. Under the emulated route
# browser.sh runs inside the root, and the file is seen at the same path outside it.
#
#   prefix_browser WORK default|edge
#
# edge: no web address goes to winebrowser; a stand-in msedge.exe, named under App Paths,
# is the browser the program opens its page in.
prefix_browser() {
    local work=$1 browser=$2 scheme
    export E2E_BROWSER_HANDOFF=$work/browser-handoff
    export E2E_BROWSER_HANDOFF_WINDOWS=$(windows_path "$E2E_BROWSER_HANDOFF")
    : >"$E2E_BROWSER_HANDOFF"
    {
        echo REGEDIT4
        if [[ $browser != edge ]]; then
            for scheme in http https; do
                echo "[HKEY_LOCAL_MACHINE\\Software\\Classes\\$scheme\\shell\\open\\command]"
                echo '@="\"C:\\windows\\system32\\winebrowser.exe\" \"%1\""'
            done
        fi
        echo '[HKEY_CURRENT_USER\Software\Wine\WineBrowser]'
        echo "\"Browsers\"=\"$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/browser.sh\""
        echo '[HKEY_LOCAL_MACHINE\Software\Classes\.txt]'
        echo '@="E2EDocument"'
        if [[ $browser == edge ]]; then
            echo '[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths\msedge.exe]'
            echo '@="C:\\e2e\\msedge.exe"'
        fi
    } >"$work/browser.reg"
    "${WINE[@]}" regedit /S "$(windows_path "$work/browser.reg")"
    "${WINESERVER[@]}" -w
}
