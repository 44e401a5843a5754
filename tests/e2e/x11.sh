# Helpers for the scripts that drive the programs under Xvfb with xdotool; source this file.
# They stop the calling script through its `fail` function.

# wait_window PATTERN: the id of the first visible window whose name matches, within 30 s.
wait_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# wait_gone PID: true once the process has ended, within 5 s.
wait_gone() {
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# answer TITLE: press Return on the message box with this title until it is gone.
answer() {
  local box seen=""
  # Qt may replace the box's native window while it settles: answer whichever one is shown.
  # A loaded machine may take a while to show it.
  for _ in $(seq 150); do
    box=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    if [ -n "$box" ]; then
      seen=1
      xdotool key --window "$box" Return 2>/dev/null || true
    elif [ -n "$seen" ]; then
      # A press whose box vanished before its release would repeat into the next window.
      xdotool keyup Return 2>/dev/null || true
      return 0
    fi
    sleep 0.2
  done
  [ -n "$seen" ] || fail "no message box \"$1\""
  fail "message box \"$1\" stays open"
}
