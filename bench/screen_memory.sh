#!/usr/bin/env bash
# What each screen of the game window costs in memory, under Xvfb: one game
# walks from the title menu through the hub to every screen it leads to and
# back, and a second one opens a level, its pause panel and its end.
#
#   bench/screen_memory.sh [ORCHARD] [RES_DIR]
#
# For each screen it prints the peak resident memory from the click that
# opened it until it settled (the fade from the screen before included) and
# the memory it holds once settled, in MB, read from /proc. SETTLE_SECONDS
# (default 2.5) is how long a screen is given; SHOTS=DIR keeps a picture of
# each screen there (ImageMagick's import), to check the walk went where it says.
# ORCHARD_RENDERER=software or gpu forces the window's renderer.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
orchard=${1:-$here/../build/orchard}
res=${2:-$(dirname "$orchard")/res}
settle=${SETTLE_SECONDS:-2.5}
size=640x1136

. "$here/support/xvfb.sh"
require_tools screen_memory "apt-get install xvfb xdotool x11-utils" Xvfb xdotool xdpyinfo
if [ ! -x "$orchard" ]; then
    echo "screen_memory: no game program at $orchard" >&2
    exit 1
fi

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb

status_mb() { awk -v k="$2:" '$1 == k {printf "%.1f", $2 / 1024}' "/proc/$1/status" 2>/dev/null; }

# start ARGS...: opens the game window; sets game_pid and window.
start() {
    "$orchard" --size "$size" --res-dir "$res" "$@" >"$work/game.out" 2>&1 &
    game_pid=$!
    window=
    for _ in $(seq 1000); do
        window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1)
        [ -n "$window" ] && break
        sleep 0.01
    done
    if [ -z "$window" ]; then
        echo "screen_memory: no window appeared" >&2
        exit 1
    fi
    sleep "$settle"
    # A GL renderer may open the window anew: its first id is gone then.
    window=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | tail -n1)
}

stop() {
    kill -TERM "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=
}

# Forgets the peak so far: the next figure is this screen's own.
reset_peak() { echo 5 >"/proc/$game_pid/clear_refs" 2>/dev/null; }

shot=0
report() {
    if [ -n "${SHOTS:-}" ] && command -v import >/dev/null; then
        mkdir -p "$SHOTS"
        shot=$((shot + 1))
        import -window root "$SHOTS/$(printf %02d "$shot")-${1//[^a-z]/_}.png" 2>/dev/null
    fi
    printf "%-31s %8s %8s\n" "$1" "$(status_mb "$game_pid" VmHWM)" "$(status_mb "$game_pid" VmRSS)"
}

# visit NAME ACTION...: does ACTION (click X,Y or key NAME) and reports the screen it leads to.
visit() {
    local name=$1 step
    shift
    reset_peak
    for step in "$@"; do
        case $step in
            key:*) xdotool windowfocus --sync "$window" key "${step#key:}" ;;
            *) xdotool mousemove --window "$window" "${step%,*}" "${step#*,}" click 1 ;;
        esac
        sleep "$settle"
    done
    report "$name"
}

echo "screen_memory: $orchard, $size, under Xvfb $display, renderer ${ORCHARD_RENDERER:-chosen by the game}"
printf "%-31s %8s %8s\n" screen "peak MB" "now MB"

# The way between the screens, in window points of the 640 × 1136 window
# (the window gets no keys without a window manager, so Back is clicked).
back=88,1055
start --save-dir "$work/walk"
report "title menu (start-up)"
visit hub 320,805
visit settings 520,820
visit "hub (from settings)" 88,1070
visit help 110,940
visit "hub (from help)" "$back"
visit shop 248,940
visit "hub (from shop)" "$back"
visit advisors 148,100
visit "hub (from advisors)" 88,1060
visit "level map" 320,586
visit "hub (from the map)" 82,40
visit "title menu (back)" 120,848
visit achievements 125,1050
visit "title menu (from achievements)" "$back"
visit recommend 500,1050
visit "title menu (from recommend)" "$back"
stop

start --save-dir "$work/play" --level 5
report "play (level 5)"
visit "play, paused" 44,40
visit "play, resumed" 320,234
visit "play, paused again" 44,40
visit "level map (from play)" 320,526
stop
