#!/usr/bin/env bash
# Screenshots of WRMRCFG, the configuration program: the splash, the Main Setup
# dialog, the main window with its menu, each setup dialog, the area editor with
# its list, the drive mapping and the help window. Run by scripts/screenshots
# with the output folder as $1 and WRMR_BUILD_DIR, WRMR_DEMO_DIR and scratch XDG
# directories in the environment; nothing the program shows is confirmed, so
# the demo setup is left as it was.
set -euo pipefail

out=$1
mkdir -p "$out"
build=${WRMR_BUILD_DIR:?}

if [ ! -x "$build/bin/wrmrcfg" ]; then
  cmake --build "$build" -j2 --target wrmrcfg
fi

# Where the demo has no drive mapping yet, show one in the dialog; the settings
# are put back afterwards, so the other programs' screenshots see the demo as made.
ini=$XDG_CONFIG_HOME/wrenmoor/WRMR.ini
saved=$(mktemp)
trap 'rm -f "$saved"' EXIT
had_ini=0
if [ -f "$ini" ]; then cp "$ini" "$saved"; had_ini=1; fi
if ! grep -qi '^\[Drives\]' "$ini" 2>/dev/null; then
  printf '[Drives]\nC=%s\n' "${WRMR_DEMO_DIR:-$HOME}" >> "$ini"
fi

status=0
WRMR_SCREENSHOT_DIR=$out xvfb-run -a -s "-screen 0 1280x900x24" "$build/bin/wrmrcfg" || status=$?
if [ "$had_ini" = 1 ]; then cp "$saved" "$ini"; else rm -f "$ini"; fi
exit "$status"
