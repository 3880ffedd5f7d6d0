#!/usr/bin/env bash
# Runs pellmora in an SDL window (under a virtual X server started by the
# caller), takes its focus away, minimises and restores it, gives the focus
# back and ends it with SIGTERM, which SDL turns into a quit. Each step waits
# for the line the one before it prints, not for a time, and every wait is
# bounded; pellmora's output is printed at the end.
# Usage: WindowedLifecycle.sh <pellmora> <bundle folder>
set -u
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
log=$(mktemp)
trap 'cat "$log"; rm -f "$log"' EXIT

find_window() {
  for _ in $(seq 1 600); do
    local id
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
    if [[ -n "$id" ]]; then echo "$id"; return 0; fi
    sleep 0.05
  done
  return 1
}

# Repeats the request (none when not given) until pellmora has printed a
# line starting with the text at least <count> times: a request made before
# the window could take it is made again.
until_line() {
  local count=$1 text=$2
  shift 2
  for _ in $(seq 1 600); do
    (( $(grep -c -- "^$text" "$log") >= count )) && return 0
    (( $# > 0 )) && "$@" >/dev/null 2>&1
    sleep 0.1
  done
  echo "waited in vain for '$text' (x$count)"
  return 1
}

"$1" -window -frames 3600 -bundle "$2" >"$log" 2>&1 &
pellmora=$!
window=$(find_window pellmora) || { kill -KILL $pellmora; echo "no pellmora window"; exit 2; }
# The engine starts after the launch's activation. The window's own focus
# repeats that activation and prints nothing, so each try gives the window
# the focus and, once SDL has had time to take it, moves it to the other one.
until_line 1 "Initialize engine version: "
xmessage -name other other &
other_pid=$!
other=$(find_window other) || { kill -KILL $pellmora $other_pid; echo "no second window"; exit 2; }
focus_then_other() {
  xdotool windowfocus "$window"
  sleep 0.5
  xdotool windowfocus "$other"
  sleep 0.5
}
until_line 1 "-> applicationWillResignActive()" focus_then_other
# No window manager here: set and clear the hidden state SDL reads as minimised.
until_line 1 "-> applicationDidEnterBackground()" \
  xprop -id "$window" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN
until_line 1 "-> applicationWillEnterForeground()" xprop -id "$window" -remove _NET_WM_STATE
activations=$(grep -c -- "^-> applicationDidBecomeActive()" "$log")
until_line $((activations + 1)) "-> applicationDidBecomeActive()" xdotool windowfocus "$window"
kill "$other_pid"
kill -TERM "$pellmora"
for _ in $(seq 1 600); do kill -0 "$pellmora" 2>/dev/null || break; sleep 0.05; done
kill -KILL "$pellmora" 2>/dev/null
wait "$pellmora"
