#!/usr/bin/env bash
# A GPU window that shows just the rectangles each frame redrew: the title
# menu's turning light is seen turning on the screen, and once the window
# loses the focus (the clock stops) what the screen shows is the picture
# drawn whole again when the window is shown anew. Skipped (77)
# without Xvfb, xdotool and ImageMagick, or where the GL driver cannot show a
# part of its back buffer.
#   tests/window/gpu_frames_shown_in_part.sh ORCHARD
set -uo pipefail

orchard=${1:?the orchard program}
NAME=gpu_frames_shown_in_part
LOG_LINES=20
. "$(dirname "$0")/virtual_display.sh"
start_display import compare xwininfo

SDL_AUDIODRIVER=dummy ORCHARD_LOG=1 ORCHARD_RENDERER=gpu "$orchard" --save-dir "$work/save" --size 320x568 \
  2>"$work/log" &
game=$!
for _ in $(seq 200); do grep -qF "............initGame............" "$work/log" && break; sleep 0.05; done
if ! grep -qF "sdl: a frame shows just the rectangles it redrew" "$work/log"; then
  echo "$NAME: skipped: this machine's GPU window shows whole frames"
  exit 77
fi
window=$(xdotool search --sync --onlyvisible --pid "$game" | head -1)
[ -n "$window" ] || fail "no window"
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 1.5  # past the first fade: the light turns, each frame redrawn in part

# Pixels that differ between two captures.
differ() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

import -window "$window" "$work/turning1.png"
sleep 0.4
import -window "$window" "$work/turning2.png"
[ "$(differ "$work/turning1.png" "$work/turning2.png")" -gt 0 ] || fail "the light does not turn on the screen"

# Captures the window into $1 once two captures a moment apart agree (a loaded
# machine may take a while to stop the clock or to draw the window again).
settled() {
  import -window "$window" "$1"
  for _ in $(seq 40); do
    sleep 0.25
    import -window "$window" "$work/again.png"
    [ "$(differ "$1" "$work/again.png")" = 0 ] && return 0
    mv "$work/again.png" "$1"
  done
  fail "the window never stood still"
}

# Focus elsewhere: the clock stops with the last frame shown in part.
xdotool windowfocus --sync "$(xwininfo -root | awk '/Window id:/ { print $4 }')" 2>/dev/null
settled "$work/in_part.png"
# Hidden and shown again, the window draws the same picture whole.
xdotool windowunmap --sync "$window"
xdotool windowmap --sync "$window"
sleep 0.3
settled "$work/whole.png"
[ "$(differ "$work/turning2.png" "$work/in_part.png")" -gt 0 ] || fail "the light stood still before the focus left"
# The clock may stop a fraction of a pixel's turn past the frame shown (a frame
# that moves nothing by a whole pixel is not drawn): the light's soft rays
# then differ by a few per cent, a light left behind by far more.
pixels=$(compare -fuzz 10% -metric AE "$work/in_part.png" "$work/whole.png" null: 2>&1 | cut -d' ' -f1)
[ "$pixels" = 0 ] || fail "$pixels pixels on the screen differ from the frame drawn whole"
echo "$NAME: passed"
