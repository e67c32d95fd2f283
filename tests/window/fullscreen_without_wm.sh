#!/usr/bin/env bash
# F11 on an X display where no window manager runs: nobody answers a request
# for full screen there, so the game sizes its window to the screen itself,
# and a second F11 gives the window back its place and size. The picture is
# never drawn for a size the window does not have. Skipped (77) without Xvfb
# and xdotool.
#   tests/window/fullscreen_without_wm.sh ORCHARD
set -uo pipefail

orchard=${1:?the orchard program}
NAME=fullscreen_without_wm
LOG_LINES=20
. "$(dirname "$0")/virtual_display.sh"
start_display xwininfo

# The window's place and size as X has it: "X Y WIDTH HEIGHT".
geometry() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                                /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}
# Waits until the window stands at `want`.
wait_geometry() {
  local want=$1 what=$2
  for _ in $(seq 100); do
    [ "$(geometry)" = "$want" ] && return 0
    sleep 0.05
  done
  fail "$what: the window stands at $(geometry), not at $want"
}

ORCHARD_LOG=1 ORCHARD_RENDERER=software "$orchard" --save-dir "$work/save" --size 360x640 --lang en 2>"$work/log" &
game=$!
for _ in $(seq 200); do grep -qF "............initGame............" "$work/log" && break; sleep 0.05; done
window=$(xdotool search --sync --onlyvisible --pid "$game" | head -1)
[ -n "$window" ] || fail "no window"
xdotool windowfocus --sync "$window" 2>/dev/null
windowed=$(geometry)
[ "$windowed" = "220 330 360 640" ] || fail "the window opened at $windowed"

xdotool key F11
wait_geometry "0 0 800 1300" "full screen"
grep -qF "sdl: full screen by sizing the window to its screen (800x1300): no window manager runs" "$work/log" ||
  fail "the log does not say how full screen was made"
xdotool key F11
wait_geometry "$windowed" "back to a window"
kill -0 "$game" 2>/dev/null || fail "the game ended"
echo "fullscreen_without_wm: passed"
