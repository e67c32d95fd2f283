#!/usr/bin/env bash
# The game in a real window on a virtual X display, driven by xdotool as a
# player drives it: Escape does what each screen's Back button does, the
# store's question and the name prompt are the game's own panels (a tap on
# 返回 under the question cancels it and goes no further, Escape cancels,
# 确定 buys; typed text and Enter rename), and a second launch brings the
# window to the front. Skipped (77) without Xvfb and xdotool.
#   tests/window/back_and_panels.sh ORCHARD
set -uo pipefail

orchard=${1:?the orchard program}
NAME=back_and_panels
LOG_LINES=40
. "$(dirname "$0")/virtual_display.sh"
start_display

# Waits until the log holds `line` `count` times (default: once more than now).
lines() { grep -cxF -- "$1" "$work/log"; }
wait_for() {
  local line=$1 count=${2:-1} what=${3:-$1}
  for _ in $(seq 150); do
    [ "$(lines "$line")" -ge "$count" ] && return 0
    sleep 0.05
  done
  fail "never saw \"$what\""
}

W=360 H=640
ORCHARD_LOG=1 ORCHARD_RENDERER=software "$orchard" --save-dir "$work/save" --size ${W}x$H 2>"$work/log" &
game=$!
wait_for "............initGame............"
window=$(xdotool search --sync --onlyvisible --name Orchard | head -1)
[ -n "$window" ] || fail "no window"
xdotool windowfocus --sync "$window" 2>/dev/null
sleep 0.7  # the title menu's first fade

# A design-frame point (320 x 480, y up) as a click in the window.
click() {
  local x y
  x=$(awk -v d="$1" -v w=$W 'BEGIN { printf "%d", d * w / 320 }')
  y=$(awk -v d="$2" -v h=$H 'BEGIN { printf "%d", h - d * h / 480 }')
  xdotool mousemove --window "$window" "$x" "$y" click 1
}
key() { xdotool key --delay 30 "$@"; }
screen() { wait_for "screen: $1" "$2"; sleep 0.7; }  # and its cross-fade

# The title menu: Escape opens the exit panel, Escape again closes it.
key Escape
wait_for "Android- KeyBackClicked!" 1
key Escape
click 160 140 && screen hub 1          # 开始游戏: the closed panel lets it through
key Escape && screen menu 1           # the hub's Back leads to the title menu
click 160 140 && screen hub 2
click 160 230 && screen map 1          # 闯关模式
key BackSpace && screen hub 3         # Backspace is Back too
click 260 126 && screen settings 1
key Escape && screen hub 4

# The shop: the store's question is the game's panel.
click 124 76 && screen shop 1
click 256 292                          # 充值: 2000 gold
wait_for "host: a panel asks over the screen" 1
click 44 26                            # 返回 lies outside the panel: the tap cancels it and goes no further
wait_for "host: the panel is answered: no" 1
sleep 0.7
[ "$(lines "screen: hub")" -eq 4 ] || fail "返回 under the panel left the shop"
click 256 292
wait_for "host: a panel asks over the screen" 2
key Escape
wait_for "host: the panel is answered: no" 2
sleep 0.7
[ "$(lines "screen: hub")" -eq 4 ] || fail "the Escape that closed the panel left the shop"
click 256 292
wait_for "host: a panel asks over the screen" 3
click 98 178                           # 确定: 62 left of and below the board's centre
wait_for "host: the panel is answered: yes" 1
key Escape && screen hub 5             # no panel now: the shop's Back

# The advisors screen: the name panel takes typed text.
click 74 450 && screen advisors 1
click 250 385                          # 改名
wait_for "host: a panel asks over the screen" 4
key BackSpace BackSpace
xdotool type --delay 40 "Kiwi"
key Return
wait_for "host: the panel is answered: yes" 2
wait_for "......is_show......." 1 "the advisors screen taking the name"
key Escape && screen hub 6

# A second launch on the profile brings this window to the front.
xdotool windowunmap --sync "$window"
"$orchard" --save-dir "$work/save" 2>"$work/second" || fail "the second launch failed: $(cat "$work/second")"
grep -q "its window is brought to the front" "$work/second" || fail "the second launch said: $(cat "$work/second")"
for _ in $(seq 100); do
  xdotool search --onlyvisible --name Orchard 2>/dev/null | grep -qx "$window" && break
  sleep 0.05
done
xdotool search --onlyvisible --name Orchard | grep -qx "$window" || fail "the window did not come back"

key ctrl+q
wait "$game"
game=

# A level: Escape and P pause it and continue it.
ORCHARD_LOG=1 ORCHARD_RENDERER=software "$orchard" --save-dir "$work/save" --size ${W}x$H --level 2 2>"$work/log" &
game=$!
wait_for "screen: game" 1
window=$(xdotool search --sync --onlyvisible --name Orchard | head -1)
xdotool windowfocus --sync "$window" 2>/dev/null
wait_for "############ kill_num = 0  #############" 1 "the board come to rest"
key Escape
wait_for "pause: the panel opens" 1
key Escape
wait_for "pause: play goes on" 1
key p
wait_for "pause: the panel opens" 2
key p
wait_for "pause: play goes on" 2
key ctrl+q
wait "$game"
game=
echo "back_and_panels: passed"
