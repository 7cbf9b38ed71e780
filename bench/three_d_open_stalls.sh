#!/usr/bin/env bash
# How long the windows stop redrawing while a 3D view opens in the real program: the user opens the
# view from the main window's menu WAIT seconds after the main window showed, closes it and opens
# it again; press_start's stall watch (a 10-ms timer on the interface thread) gives every stretch
# in which no window could redraw. Prints, for each run, the longest stall while the program idled
# between the main window's showing and the first opening (the renderer's start and the work done
# ahead for the views fall there), of the first opening and of the second.
#
#   bench/three_d_open_stalls.sh BUILD [VIEW=head] [WAIT=20] [RUNS=3] [DISPLAY_NUMBER=48]
#
# Needs Xvfb, openbox, xdotool and wmctrl. Pin it to some processors with taskset in front.
set -euo pipefail
usage="Usage: three_d_open_stalls.sh BUILD-FOLDER [VIEW] [WAIT] [RUNS] [DISPLAY-NUMBER]
Opens a 3D view from the main window's menu in the real program (Xvfb at 1280x1024 with software
GL, openbox, xdotool; a fresh home each run), closes it and opens it again, and prints the longest
stretch in which the windows could not redraw while the program idled before the first opening
and during each opening (press_start's stall watch).
  BUILD-FOLDER    the build folder holding app/Zuva4 and bench/libzv_press_start.so
  VIEW            head (Menu, Heads 3D) or room (Menu, Zuva 3D) (head)
  WAIT            seconds between the main window showing and the first opening (20)
  RUNS            program starts, each with a fresh home (3)
  DISPLAY-NUMBER  the virtual screen's number (48)
An opening counts from the click on its menu item until 12 s after its window showed."
case ${1:-} in
  -h|--help) echo "$usage"; exit 0 ;;
  '') echo "$usage" >&2; exit 2 ;;
esac
view=${2:-head}
case $view in
  head) item=6; title='^Zuva 3D Beta$' ;;
  room) item=5; title='^Zuva 3D$' ;;
  *) echo "\"$view\" is no view this opens: head or room (--help lists the arguments)" >&2; exit 2 ;;
esac
for n in "${@:3}"; do
  [[ $n =~ ^[0-9]+$ ]] || { echo "\"$n\" is not a whole number (--help lists the arguments)" >&2; exit 2; }
done
build=$(cd "$1" && pwd)
wait_s=${3:-20}
runs=${4:-3}
display=:${5:-48}

work=$(mktemp -d)
cleanup() {
    kill "${program:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1

Xvfb "$display" -screen 0 1280x1024x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
export DISPLAY=$display

nowMs() { date +%s%3N; }
waitForWindow() {  # the id of the first shown window whose name matches
    local w=""
    for _ in $(seq 300); do w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.1; done
    echo "$w"
}
# The main menu's item at this index (0 the first), through the main window's Menu button.
menuItem() {
    local main=$1
    xdotool windowraise "$main"; sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + 532)) $((Y + 22)) click 1; sleep 1.5
    for _ in $(seq 0 "$2"); do xdotool key Down; sleep 0.08; done
    xdotool key Return
}
# The longest stall that ended between two wall-clock times (ms), from the program's stall lines.
longestBetween() {
    awk -v from="$1" -v to="$2" '/\[bench\] stall of/ {
        gap = $4; at = $NF; gsub(/[()]/, "", at);
        if (at + 0 >= from && at - gap <= to && gap > worst) worst = gap }
        END { print worst + 0 }' "$3"
}
# One opening: the menu item, the window shown, 12 s of its first frames. Prints its longest stall.
openOnce() {
    local main=$1 log=$2 from to shown
    from=$(nowMs)
    menuItem "$main" "$item"
    shown=$(waitForWindow "$title")
    [ -n "$shown" ] || { echo "the view's window never showed" >&2; return 1; }
    sleep 12
    to=$(nowMs)
    wmctrl -F -c "$(xdotool getwindowname "$shown")"
    sleep 3
    longestBetween "$from" "$to" "$log"
}

for ((run = 1; run <= runs; run++)); do
    home=$work/home$run
    mkdir -p "$home"
    HOME=$home QT_QPA_PLATFORM=offscreen "$build/app/Zuva4" --close-after-start --say Sam >/dev/null 2>&1
    sed -i 's/^Intro=True/Intro=False/' "$home/Documents/Zuva4Std/Data/Settings.dat"
    log=$work/stderr$run
    HOME=$home LD_PRELOAD=$build/bench/libzv_press_start.so ZV_BENCH_STALLS=40 "$build/app/Zuva4" 2>"$log" &
    program=$!
    until grep -q "main window shown" "$log" 2>/dev/null; do sleep 0.2; done
    main=$(waitForWindow '^Zuva 4$')
    sleep "$wait_s"
    idle=$(longestBetween 0 "$(nowMs)" "$log")
    first=$(openOnce "$main" "$log")
    second=$(openOnce "$main" "$log")
    echo "run $run: longest stall idling ${idle} ms; opening the $view ${wait_s} s after the start: first ${first} ms, second ${second} ms (load $(cut -d' ' -f1 /proc/loadavg))"
    xdotool windowactivate --sync "$main" key alt+F4 2>/dev/null || true
    for _ in $(seq 60); do kill -0 "$program" 2>/dev/null || break; sleep 1; done
    kill "$program" 2>/dev/null || true
    program=
done
