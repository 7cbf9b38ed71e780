#!/usr/bin/env bash
# Every 3D bench draws at the size ZV_BENCH_SIZE asks for, and says so on each frame-rate line:
# one frame each, at a size none of them has for its own. Run inside an X server
# (tests/gl/in_own_x_server.sh) with Mesa's software renderer.
# Arguments: the 3D benches, each named by its path.
set -uo pipefail
size=320x240
failed=0
for bench in "$@"; do
  name=$(basename "$bench")
  out=$(ZV_BENCH_SIZE=$size timeout 120 "$bench" 1 2>&1)
  status=$?
  rates=$(printf '%s\n' "$out" | grep ' fps')
  if [[ $status -ne 0 ]]; then
    echo "$name: status $status, output:"; printf '%s\n' "$out" | tail -n 5; failed=1
  elif [[ -z $rates ]]; then
    echo "$name: no frame rate reported:"; printf '%s\n' "$out" | tail -n 5; failed=1
  elif printf '%s\n' "$rates" | grep -v " $size: " >/dev/null; then
    echo "$name: drew at another size than $size:"; printf '%s\n' "$rates"; failed=1
  fi
done
(( failed == 0 )) && echo "$# 3D benches draw at $size"
exit $failed
