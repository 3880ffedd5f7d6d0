#!/usr/bin/env bash
# Runs pellmora in an SDL window (under a virtual X server started by the
# caller), takes its focus away, minimises and restores it, gives the focus
# back and ends it with SIGTERM, which SDL turns into a quit. Every wait is
# bounded. Usage: WindowedLifecycle.sh <pellmora> <bundle folder>
set -u
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

find_window() {
  for _ in $(seq 1 200); do
    local id
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1)
    if [[ -n "$id" ]]; then echo "$id"; return 0; fi
    sleep 0.05
  done
  return 1
}

"$1" -window -frames 3600 -bundle "$2" &
pellmora=$!
window=$(find_window pellmora) || { kill -KILL $pellmora; echo "no pellmora window"; exit 2; }
# The engine starts after the first activation; give it the time a sanitised build needs.
sleep 2
xmessage -name other other &
other_pid=$!
other=$(find_window other) || { kill -KILL $pellmora $other_pid; echo "no second window"; exit 2; }
xdotool windowfocus "$other"; sleep 0.5
# No window manager here: set and clear the hidden state SDL reads as minimised.
xprop -id "$window" -f _NET_WM_STATE 32a -set _NET_WM_STATE _NET_WM_STATE_HIDDEN; sleep 0.5
xprop -id "$window" -remove _NET_WM_STATE; sleep 0.5
xdotool windowfocus "$window"; sleep 0.5
kill "$other_pid"
kill -TERM "$pellmora"
for _ in $(seq 1 200); do kill -0 "$pellmora" 2>/dev/null || break; sleep 0.05; done
kill -KILL "$pellmora" 2>/dev/null
wait "$pellmora"
