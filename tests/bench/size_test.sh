#!/usr/bin/env bash
# Every 3D bench draws at the size ZV_BENCH_SIZE asks for, and says so on each frame-rate line:
# one frame each, at a size none of them has for its own. A size that is not one is refused with
# status 2, quoted, rather than timed at the bench's own size. Run inside an X server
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
  for bad in abc 0x0 800x600junk 800X600 99999x600 x600 -800x600; do
    out=$(ZV_BENCH_SIZE=$bad timeout 60 "$bench" 1 2>&1)
    status=$?
    if [[ $status -ne 2 ]] || ! printf '%s\n' "$out" | grep -qF "\"$bad\""; then
      echo "$name: ZV_BENCH_SIZE=$bad not refused (status $status):"; printf '%s\n' "$out" | tail -n 3; failed=1
    fi
  done
done
(( failed == 0 )) && echo "$# 3D benches draw at $size and refuse a size that is not one"
exit $failed
