#!/usr/bin/env bash
# The program's processor use while nothing moves (no input, no speech), as a user opens the views
# from the main window's menu: first with no 3D view, then the full screen alone (Menu, Go
# Fullscreen, OK on its welcome), then, back with Esc, the 3D room, the talking head and the dream
# view together. Each figure is the program's processor time over SECONDS, in processors, with the
# busiest threads. Then the three views are closed, and the program's resident memory is given with
# no 3D view, with the three open and after they closed; last, the full screen alone once more, with
# the closed views' worlds still built. Needs Xvfb, openbox, xdotool, wmctrl and imagemagick.
# Pin it as the figures are taken: taskset -c 2-7 bench/three_d_views_cpu.sh ...
set -u
usage="Usage: three_d_views_cpu.sh PROGRAM [SECONDS] [SCREENSHOT-FOLDER]
The program's processor use while nothing moves (no input, no speech), as a user opens the views
from the main window's menu: first with no 3D view, then the full screen alone, then, back with Esc,
the 3D room, the talking head and the dream view together, and the full screen again once they
closed. The program starts on an X server of its own (Xvfb, software GL, openbox) with a fresh home,
on the display number VIEWS_CPU_DISPLAY when that is set, else on a free one.
  PROGRAM            the program to start (build/app/Zuva4)
  SECONDS            how long the processor time is read while nothing moves (20)
  SCREENSHOT-FOLDER  where to save a picture of the screen with the views open
Prints each figure as the program's processor time over SECONDS, in processors, with the busiest
threads; then closes the three views and prints the resident memory (VmRSS) with no 3D view, with
the three open, and 10 s after they closed; last the full screen alone again."
case ${1:-} in
  -h|--help) echo "$usage"; exit 0 ;;
  "") echo "$usage" >&2; exit 2 ;;
esac
app=$1; seconds=${2:-20}; shots=${3:-}
work=$(mktemp -d -t views-cpu.XXXXXX)
home=$work/home; mkdir -p "$home"
# shellcheck source=desktop.sh
source "$(dirname "$0")/desktop.sh"
start_desktop "${VIEWS_CPU_DISPLAY:-}"

# The first start installs the bundled data and names the user; the intro is switched off so the
# next start goes on.
HOME=$home QT_QPA_PLATFORM=offscreen timeout 60 "$app" --close-after-start --say Sam >/dev/null 2>&1
sed -i 's/^Intro=True\r$/Intro=False\r/' "$home/Documents/Zuva4Std/Data/Settings.dat"
HOME=$home "$app" >"$work/program.log" 2>&1 &
pid=$!
waitFor() {  # the id of the first shown window xdotool finds with these words
    local w=""
    for _ in $(seq 150); do w=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.2; done
    echo "$w"
}
splash=$(waitFor --class .)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$splash")"
xdotool mousemove $((X + 120)) $((Y + 330)) click 1
main=$(waitFor --name '^Zuva 4$')
sleep 4

# Opens the main menu's item at the index given (0 is the first) through its Menu button.
menuItem() {
    xdotool windowraise "$main"; sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + 532)) $((Y + 22)) click 1; sleep 1.5
    for _ in $(seq 0 "$1"); do xdotool key Down; sleep 0.08; done
    xdotool key Return
}
threads() { for t in /proc/$pid/task/*; do echo "$(basename "$t")_$(tr ' ' _ <"$t/comm") $(awk '{print $14+$15}' "$t/stat")"; done; }
cores() {  # the program's processor time over $seconds, in processors, and its busiest threads
    local hz a b; hz=$(getconf CLK_TCK)
    xdotool mousemove 5 5; sleep 2
    threads | sort >"$work/a"; a=$(awk '{print $14+$15}' /proc/$pid/stat)
    sleep "$seconds"
    threads | sort >"$work/b"; b=$(awk '{print $14+$15}' /proc/$pid/stat)
    awk -v a="$a" -v b="$b" -v s="$seconds" -v hz="$hz" 'BEGIN{printf "%.3f", (b-a)/hz/s}'
    join "$work/a" "$work/b" | awk -v s="$seconds" -v hz="$hz" '{d=($3-$2)/hz/s; if (d>=0.005) printf " %s %.3f", substr($1, index($1, "_")+1), d}'
    echo " (load $(cut -d' ' -f1 /proc/loadavg))"
}

rss() { awk '/^VmRSS/{printf "%.0f MB", $2/1024}' /proc/$pid/status; }

echo "no 3D view: $(cores)"
before=$(rss)
menuItem 1; sleep 3; xdotool key Return   # Go Fullscreen, then OK on its welcome
sleep 10
[ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/full-screen.png"
echo "full screen alone, nothing moving: $(cores)"
xdotool key Escape; sleep 3
menuItem 5; sleep 15                      # Zuva 3D: the room
menuItem 6; sleep 12                      # Heads 3D: the talking head
menuItem 10; sleep 3; xdotool key Return  # Dream Portal, past its message
sleep 10
[ -n "$shots" ] && import -window root "$shots/views.png"
echo "room, head and dream view open, nothing moving: $(cores)"
open=$(rss)
for title in "Zuva 3D" "Zuva 3D Beta" "Zuvaland"; do wmctrl -F -c "$title"; sleep 2; done
sleep 10
echo "resident memory: no 3D view $before, room, head and dream view open $open, after they closed $(rss)"
menuItem 1; sleep 3; xdotool key Return   # Go Fullscreen again, with the closed views' worlds kept
sleep 10
echo "full screen alone after the three closed, nothing moving: $(cores)"
xdotool key Escape; sleep 2
