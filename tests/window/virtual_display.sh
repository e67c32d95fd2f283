# Shared by the window tests (sourced after `name` and `log_lines` are set):
# the tools a test needs, a virtual X display of its own, the clean-up that
# stops it and the game, and the failure that shows the game's log.
#   NAME=... LOG_LINES=N; . virtual_display.sh; start_display TOOL...

# start_display TOOL...: skips (77) when a tool is missing, else starts Xvfb on
# a display number it picks itself (so tests run side by side never share
# one), exports DISPLAY and sets work (a scratch folder).
start_display() {
  local tool
  for tool in Xvfb xdotool xdpyinfo "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$NAME: skipped: $tool is not installed"
      exit 77
    fi
  done
  work=$(mktemp -d)
  game=
  Xvfb -displayfd 3 -screen 0 800x1300x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  trap cleanup EXIT
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -n 1 "$work/display")
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
}

cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}

fail() {
  echo "$NAME: FAILED: $*"
  echo "--- the game's log (last lines):"
  tail -n "$LOG_LINES" "$work/log"
  exit 1
}
