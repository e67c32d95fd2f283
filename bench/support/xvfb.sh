# Shared by the window benches (sourced): the tools they need and the
# virtual display they run the game on.

# require_tools NAME HINT TOOL...: ends the bench with a skip message when a tool is missing.
require_tools() {
    local name=$1 hint=$2 tool
    shift 2
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "$name: skipped: $tool is not installed ($hint)"
            exit 0
        fi
    done
}

# start_xvfb: starts a virtual display tall enough for the phone-shaped window,
# exports DISPLAY and sets display and xvfb_pid (the caller's clean-up stops it).
start_xvfb() {
    display=:$((60 + RANDOM % 200))
    Xvfb "$display" -screen 0 800x1300x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=$display
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
}
