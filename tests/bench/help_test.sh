#!/usr/bin/env bash
# Every bench answers --help with its usage line, what it measures and its arguments, status
# 0, before it starts anything: the check runs without an X display and with Qt told to use one, so
# a bench that went on to make its window, engine or sound output would fail here instead.
# Arguments: the benches (programs and scripts), each named by its path.
set -uo pipefail
failed=0
for bench in "$@"; do
  name=$(basename "$bench")
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 30 "$bench" --help 2>&1)
  status=$?
  lines=$(printf '%s\n' "$out" | wc -l)
  if [[ $status -ne 0 ]]; then
    echo "$name --help: status $status, output:"; printf '%s\n' "$out" | head -n 5; failed=1
  elif [[ $out != "Usage: $name"* ]]; then
    echo "$name --help: does not start with \"Usage: $name\":"; printf '%s\n' "$out" | head -n 5; failed=1
  elif (( lines < 3 )); then
    echo "$name --help: says no more than its usage:"; printf '%s\n' "$out"; failed=1
  fi
done
(( failed == 0 )) && echo "$# benches answer --help"
exit $failed
