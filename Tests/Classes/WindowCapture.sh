#!/usr/bin/env bash
# Runs pellmora in an SDL window (under a virtual X server started by the
# caller) and dumps the window with xwd once frame 30 was shown, which the
# run tells by writing that frame as a PNG (read after its present).
# Every wait is bounded; pellmora's output is printed at the end.
# Usage: WindowCapture.sh <pellmora> <bundle folder> <dump file> [pellmora switches...]
set -u
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
pellmora_program=$1 bundle=$2 dump=$3
shift 3
log=$(mktemp)
shown=$(mktemp -u --suffix=.png)
trap 'cat "$log"; rm -f "$log" "$shown"' EXIT

# A loaded machine's X server can refuse a connection it would take a
# moment later, which SDL reports as no x11 video: such a run is started
# once more.
for attempt in 1 2; do
  "$pellmora_program" -window -frames 3600 -bundle "$bundle" -capture-frame 30 -capture-png "$shown" "$@" >"$log" 2>&1 &
  pellmora=$!
  window=
  for _ in $(seq 1 600); do
    window=$(xdotool search --name '^pellmora$' 2>/dev/null | head -1)
    [[ -n "$window" && -s "$shown" ]] && break
    kill -0 "$pellmora" 2>/dev/null || break
    sleep 0.1
  done
  [[ -z "$window" ]] && ! kill -0 "$pellmora" 2>/dev/null && grep -q "x11 not available" "$log" || break
  wait "$pellmora"
  sleep 0.5
done
status=0
if [[ -n "$window" && -s "$shown" ]]; then
  xwd -id "$window" -silent >"$dump" || status=1
else
  echo "no frame was shown in a pellmora window"
  status=2
fi
kill -TERM "$pellmora" 2>/dev/null
for _ in $(seq 1 600); do kill -0 "$pellmora" 2>/dev/null || break; sleep 0.05; done
kill -KILL "$pellmora" 2>/dev/null
wait "$pellmora"
exit $status
