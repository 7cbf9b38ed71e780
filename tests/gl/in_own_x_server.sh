#!/usr/bin/env bash
# Runs a command inside an X server of its own (Xvfb, 1280x1024, 24 bits) and ends the server after
# it, passing on the command's exit status. Xvfb picks a free display number itself and says which
# (-displayfd): many checks start at once, and choosing the number beforehand, as xvfb-run -a does,
# lets two of them take the same one on a busy machine.
set -uo pipefail
folder=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" 2>"$folder/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$folder"' EXIT
# The number is written once the server accepts clients.
until [[ -s "$folder/display" ]]; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "in_own_x_server.sh: Xvfb did not start:" >&2
    cat "$folder/server.log" >&2
    exit 1
  fi
  sleep 0.05
done
DISPLAY=":$(head -n 1 "$folder/display")" "$@"
