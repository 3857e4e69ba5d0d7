#!/bin/sh
# The test prefix's browser (winebrowser runs it, named by HKCU\Software\Wine\WineBrowser):
# hands each address to the test, which opens the program's page in Chromium.
printf '%s\n' "$1" >>"$E2E_BROWSER_HANDOFF"
