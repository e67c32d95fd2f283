#!/usr/bin/env bash
# What the game window costs under Xvfb: CPU, presented frames, the loop's
# wake-ups a second, its work per wake-up and peak memory, on each screen at rest, during a play
# clicked into the window and while the level map is dragged up and down; and the same figures of
# other installed games at rest, for scale (PEERS="game another-game", commands on the PATH or in /usr/games).
#
#   bench/window_bench.sh [ORCHARD] [RES_DIR]
#
# The hub and the level map are reached by clicking their buttons on the way,
# the pause panel by its key. ORCHARD defaults to build/orchard, RES_DIR to the
# res/ beside it. Set REST_SECONDS (default 5), PLAY_SECONDS (default 5) or
# PEERS (default none) to change the run, ROWS="menu-rest game-paused ..." to run only those
# screens, FIRST_RUNS (default 5) for how many starts time the first frame,
# ORCHARD_RENDERER=software|gpu to force a renderer (each run names the one it
# drew with). Each figure is read from outside the program (a small preloaded
# probe and /proc), so two builds are measured alike. The table's frame work
# is the screen at rest or in play; the lines under it count every pass after
# the first frame (the fades into the screen included) and, as the game counts
# them itself, every frame drawn, the first one too.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
orchard=${1:-$here/../build/orchard}
res=${2:-$(dirname "$orchard")/res}
rest_seconds=${REST_SECONDS:-5}
play_seconds=${PLAY_SECONDS:-5}
size=640x1136
# A virtual display has no sound card, and the game's notice saying so would
# fade in during every rest measured: a dummy device stands in for one, as a
# player's machine has (set SDL_AUDIODRIVER yourself to measure otherwise).
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

. "$here/support/xvfb.sh"
require_tools window_bench "apt-get install xvfb xdotool build-essential" Xvfb xdotool xdpyinfo cc
if [ ! -x "$orchard" ]; then
    echo "window_bench: no game program at $orchard" >&2
    exit 1
fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -shared -fPIC -o "$work/probe.so" "$here/window_probe.c" -ldl || exit 1
start_xvfb

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
peak_kb() { awk '/VmHWM/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
now_kb() { awk '/VmRSS/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }

# Waits for a visible window of process $1; prints its id and sets map_ms.
wait_window() {
    local pid=$1 started=$2 id=
    for _ in $(seq 1000); do  # a loaded machine may take seconds
        id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n1)
        [ -n "$id" ] && break
        sleep 0.01
    done
    map_ms=$(($(now_ms) - started))
    window_id=$id
}

# Clicks the board's 7 × 7 cells in a fixed order, one every 0.25 s, for $2 seconds.
play_clicks() {
    local window=$1 seconds=$2 i=0 end=$(($(now_ms) + seconds * 1000))
    while [ "$(now_ms)" -lt "$end" ]; do
        local cell=$(((i * 17 + 5) % 49))
        xdotool mousemove --window "$window" $((70 + (cell % 7) * 82)) $((300 + (cell / 7) * 97)) click 1
        i=$((i + 1))
        sleep 0.25
    done
}

# From the title menu through the hub's start to the level map.
open_map() {
    local window=$1
    xdotool mousemove --window "$window" 320 798 click 1  # the title menu's start
    sleep 1.5
    xdotool mousemove --window "$window" 320 586 click 1  # the hub's start
    sleep 1.5
}

# The map dragged up and down the whole of its length, a move every 10 ms, for $2 seconds.
map_drags() {
    local window=$1 seconds=$2 end
    end=$(($(now_ms) + seconds * 1000))
    xdotool mousemove --window "$window" 320 1000 mousedown 1
    local y=1000 dy=-24
    while [ "$(now_ms)" -lt "$end" ]; do
        y=$((y + dy))
        if [ "$y" -lt 150 ] || [ "$y" -gt 1000 ]; then dy=$((-dy)); fi
        xdotool mousemove --window "$window" 320 "$y"
        sleep 0.01
    done
    xdotool mouseup 1
}

# measure NAME SECONDS MODE -- COMMAND...: MODE is rest, play or drag.
measure() {
    local name=$1 seconds=$2 mode=$3
    shift 4
    local started
    started=$(now_ms)
    WINDOW_PROBE_OUT=$work/$name.probe ORCHARD_STATS=1 ORCHARD_LOG=1 LD_PRELOAD=$work/probe.so "$@" \
        >"$work/$name.out" 2>"$work/$name.err" &
    local wrapper=$! pid=$!
    if [ -n "${child:-}" ]; then  # the game runs under a wrapper (a session bus)
        for _ in $(seq 400); do
            pid=$(pgrep -P "$wrapper" -x "$child" | head -n1)
            [ -n "$pid" ] && break
            sleep 0.01
        done
        [ -z "$pid" ] && pid=$wrapper
    fi
    wait_window "$pid" "$started"
    if [ -z "$window_id" ]; then
        echo "window_bench: $name: no window appeared" >&2
        kill "$pid" 2>/dev/null
        wait "$wrapper" 2>/dev/null
        return
    fi
    local point key
    for point in ${clicks:-}; do  # the way from the title menu to the screen measured
        sleep 1.5
        xdotool mousemove --window "$window_id" "${point%,*}" "${point#*,}" click 1
    done
    for key in ${keys:-}; do
        sleep 1.5
        xdotool key --window "$window_id" "$key"
    done
    sleep 2  # start-up and the entry fades are not the screen at rest
    [ "$mode" = drag ] && open_map "$window_id"
    kill -USR1 "$pid" 2>/dev/null
    local t0 c0 t1 c1
    t0=$(now_ms)
    c0=$(cpu_ticks "$pid")
    case $mode in
        play) play_clicks "$window_id" "$seconds" ;;
        drag) map_drags "$window_id" "$seconds" ;;
        *) sleep "$seconds" ;;
    esac
    t1=$(now_ms)
    c1=$(cpu_ticks "$pid")
    local rss now
    rss=$(peak_kb "$pid")
    now=$(now_kb "$pid")  # below the peak when a screen left has freed its pictures
    kill -TERM "$pid" 2>/dev/null
    wait "$wrapper" 2>/dev/null
    local probe="{}"
    [ -s "$work/$name.probe" ] && probe=$(cat "$work/$name.probe")
    local first_ms=-
    local fp
    fp=$(sed -n 's/.*"first_present_realtime_ms":\([0-9.]*\).*/\1/p' <<<"$probe")
    [ -n "$fp" ] && first_ms=$(awk -v a="$fp" -v b="$started" 'BEGIN {printf "%.0f", a - b}')
    awk -v name="$name" -v c="$((c1 - c0))" -v hz="$ticks" -v ms="$((t1 - t0))" -v rss="$rss" -v now="$now" \
        -v first="$first_ms" -v map="$map_ms" -v probe="$probe" '
        function field(k,   m) { if (match(probe, "\"" k "\":[-0-9.]+")) return substr(probe, RSTART + length(k) + 3, RLENGTH - length(k) - 3); return "-" }
        BEGIN {
            cpu = 100 * c / hz / (ms / 1000)
            frames = field("presents")
            if (frames + 0 == 0 && field("waits") + 0 == 0) frames = "-"  # not an SDL program
            fps = frames == "-" ? "-" : sprintf("%.1f", frames / (ms / 1000))
            wakes = frames == "-" ? "-" : sprintf("%.1f", field("waits") / (ms / 1000))
            printf "%-14s %7.1f %9s %8s %8s %8s %8s %9.0f %7.0f %8s %7s\n", name, cpu, fps, wakes, field("work_median_ms"),
                   field("work_p99_ms"), field("work_max_ms"), rss / 1024, now / 1024, first, map
        }'
    awk -v probe="$probe" '
        function field(k) { return match(probe, "\"" k "\":[-0-9.]+") ? substr(probe, RSTART + length(k) + 3, RLENGTH - length(k) - 3) : "-" }
        BEGIN { printf "    every pass after the first frame (the fades into the screen too): work p99 %s ms, max %s ms\n",
                       field("after_first_p99_ms"), field("after_first_max_ms") }'
    local stats
    stats=$(grep '^{"frames"' "$work/$name.err" | tail -n1)
    [ -n "$stats" ] && echo "    ORCHARD_STATS: $stats"
    local renderer
    renderer=$(grep -m1 '^sdl: drawing with' "$work/$name.err")
    [ -n "$renderer" ] && echo "    ${renderer#sdl: }"
    # The stalls and the start-up as the game timed them itself.
    [ -n "$stats" ] && awk -v s="$stats" '
        function field(k) { return match(s, "\"" k "\":[-0-9.]+") ? substr(s, RSTART + length(k) + 3, RLENGTH - length(k) - 3) : "-" }
        BEGIN {
            phases = match(s, /"startup_ms":\{[^}]*\}/) ? substr(s, RSTART + 13, RLENGTH - 13) : "{}"
            gsub(/"/, "", phases)
            printf "    every frame drawn, the first too: work p99 %s ms, max %s ms; over 20 ms: %s (worst: pass %s, %s ms)\n",
                   field("work_p99_ms"), field("work_max_ms"), field("long_frames"), field("worst_frame"),
                   field("worst_frame_ms")
            printf "    first frame %s ms after the program began; start-up %s\n", field("first_frame_ms"), phases
        }'
}

echo "window_bench: $orchard, $size, under Xvfb $display, load $(cut -d' ' -f1-3 /proc/loadavg)"
printf "%-14s %7s %9s %8s %8s %8s %8s %9s %7s %8s %7s\n" screen "CPU %" "frames/s" "wakes/s" "work p50" "p99 ms" "max ms" \
    "peak MB" "now MB" "1st frm" "map ms"
game=("$orchard" --size "$size" --res-dir "$res")
rows=${ROWS:-menu-rest hub-rest map-rest game-rest game-paused game-play map-drag}
wanted() { [[ " $rows " == *" $1 "* ]]; }
wanted menu-rest && measure menu-rest "$rest_seconds" rest -- "${game[@]}" --save-dir "$work/p1"
wanted hub-rest && clicks="320,805" measure hub-rest "$rest_seconds" rest -- "${game[@]}" --save-dir "$work/p4"
wanted map-rest && clicks="320,805 318,588" measure map-rest "$rest_seconds" rest -- "${game[@]}" --save-dir "$work/p5"
wanted game-rest && measure game-rest "$rest_seconds" rest -- "${game[@]}" --save-dir "$work/p2" --level 5
wanted game-paused && keys="p" measure game-paused "$rest_seconds" rest -- "${game[@]}" --save-dir "$work/p6" --level 5
wanted game-play && measure game-play "$play_seconds" play -- "${game[@]}" --save-dir "$work/p3" \
    --record "$work/play.json" --level 5 --seed 7
wanted map-drag && measure map-drag "$play_seconds" drag -- "${game[@]}" --save-dir "$work/p7"

# The first frame of several starts of the title menu (each on a new profile): a start's
# figure moves with the machine's load more than any other, so the median is the figure.
first_runs=${FIRST_RUNS:-5}
if [ "$first_runs" -gt 0 ]; then
    firsts=() cpus=()
    for run in $(seq "$first_runs"); do
        started=$(now_ms)
        WINDOW_PROBE_OUT=$work/first$run.probe LD_PRELOAD=$work/probe.so "${game[@]}" --save-dir "$work/f$run" \
            >/dev/null 2>&1 &
        pid=$!
        wait_window "$pid" "$started"
        sleep 0.3
        kill -TERM "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
        fp=$(sed -n 's/.*"first_present_realtime_ms":\([0-9.]*\).*/\1/p' "$work/first$run.probe" 2>/dev/null)
        [ -n "$fp" ] && firsts+=("$(awk -v a="$fp" -v b="$started" 'BEGIN {printf "%.1f", a - b}')")
        cpu=$(sed -n 's/.*"first_present_cpu_ms":\([0-9.]*\).*/\1/p' "$work/first$run.probe" 2>/dev/null)
        [ -n "$cpu" ] && cpus+=("$cpu")
    done
    # median NAME VALUE...: the values' median, lowest and highest.
    median() {
        local name=$1
        shift
        printf '%s\n' "$@" | sort -n | awk -v name="$name" '
            { v[NR] = $1 }
            END { printf "%s %.1f ms (%.1f to %.1f)", name, NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2,
                         v[1], v[NR] }'
    }
    if [ "${#firsts[@]}" -gt 0 ]; then
        echo "first frame of the title, ${#firsts[@]} starts: $(median "median" "${firsts[@]}");" \
            "$(median "CPU of all its threads by then, median" "${cpus[@]}"); load $(cut -d' ' -f1-3 /proc/loadavg)"
    fi
fi

if [ -n "${PEERS:-}" ] && [ "${PEERS}" != 0 ]; then
    for peer in $PEERS; do
        bin=$(command -v "$peer" || ls "/usr/games/$peer" 2>/dev/null)
        if [ -z "$bin" ]; then
            echo "window_bench: $peer skipped: not installed"
            continue
        fi
        # Desktop games may want a session bus; each gets a home of its own.
        HOME=$work/home-$peer XDG_CONFIG_HOME=$work/home-$peer/.config child=$peer \
            measure "$peer" "$rest_seconds" rest -- dbus-run-session -- "$bin"
    done
fi
