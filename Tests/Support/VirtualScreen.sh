#!/usr/bin/env bash
# Runs a command on a virtual X server of its own (1280x720, no TCP). Xvfb
# picks a free display itself and names it once it accepts clients
# (-displayfd), so runs started at the same moment never share or race for
# one, as xvfb-run -a lets them. Every wait is bounded; the server stops with
# the command, whose exit status this answers. A server that exits or never
# answers a client is replaced, up to three times, before giving up.
# Usage: VirtualScreen.sh <command> [arguments...]
set -u
number_file=$(mktemp)
server=
stop_server() {
  [[ -n "$server" ]] || return 0
  kill "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  server=
}
trap 'stop_server; rm -f "$number_file"' EXIT

# Starts a server and sets `number` once a client is answered on it.
start_server() {
  : >"$number_file"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  server=$!
  for _ in $(seq 1 200); do
    [[ -s "$number_file" ]] && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  number=$(head -1 "$number_file")
  if [[ -z "$number" ]]; then
    echo "the virtual X server did not start"
    return 1
  fi
  # The number is named once the server listens; a loaded machine can still
  # take a moment before a client's connection is answered.
  for _ in $(seq 1 200); do
    xdpyinfo -display ":$number" >/dev/null 2>&1 && return 0
    kill -0 "$server" 2>/dev/null || break
    sleep 0.05
  done
  echo "the virtual X server on :$number accepts no clients"
  return 1
}

started=
for _ in 1 2 3; do
  if start_server; then
    started=yes
    break
  fi
  stop_server
done
[[ -n "$started" ]] || exit 3
DISPLAY=":$number" "$@"
