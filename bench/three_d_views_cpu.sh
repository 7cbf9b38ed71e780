#!/usr/bin/env bash
# The program's processor use with the 3D room, the talking head and the dream view open, as a user
# opens them (the main window's menu, then its items), while nothing moves (no input, no speech).
# Needs Xvfb, xdotool and imagemagick.
set -u
usage="Usage: three_d_views_cpu.sh PROGRAM [SECONDS] [SCREENSHOT-FOLDER]
The program's processor use with the 3D room, the talking head and the dream view open, as a user
opens them from the main window's menu, while nothing moves (no input, no speech): the program
starts on an X server of its own (Xvfb, software GL) with a fresh home.
  PROGRAM            the program to start (build/app/Zuva4)
  SECONDS            how long the processor time is read while nothing moves (20)
  SCREENSHOT-FOLDER  where to save a picture of the screen with the views open
Prints the program's processor use in cores, first with no 3D view open, then with the three."
case ${1:-} in
  -h|--help) echo "$usage"; exit 0 ;;
  "") echo "$usage" >&2; exit 2 ;;
esac
app=$1; seconds=${2:-20}; shots=${3:-}
work=$(mktemp -d -t views-cpu.XXXXXX)
home=$work/home; mkdir -p "$home"
Xvfb -displayfd 3 -screen 0 1280x1024x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1
cleanup() { [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null; sleep 1; kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# The first start installs the bundled data; the intro is switched off so the next start goes on.
HOME=$home timeout 8 "$app" >/dev/null 2>&1
sed -i 's/^Intro=True\r$/Intro=False\r/' "$home/Documents/Zuva4Std/Data/Settings.dat"
HOME=$home "$app" >"$work/program.log" 2>&1 &
pid=$!
sleep 5
splash=$(xdotool search --onlyvisible --class . | head -1)
eval "$(xdotool getwindowgeometry --shell "$splash")"
xdotool mousemove $((X + 120)) $((Y + 330)) click 1
sleep 6
main=$(xdotool search --onlyvisible --name '^QUELLISA$' | head -1)

# Opens the main menu's item at the index given (0 is the first) through its Menu button.
menuItem() {
    xdotool windowraise "$main"; sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove $((X + 532)) $((Y + 22)) click 1; sleep 1.5
    for _ in $(seq 0 "$1"); do xdotool key Down; sleep 0.08; done
    xdotool key Return
}
cores() {  # the program's processor time over $seconds, in cores
    local hz a b; hz=$(getconf CLK_TCK)
    a=$(awk '{print $14+$15}' /proc/$pid/stat); sleep "$seconds"; b=$(awk '{print $14+$15}' /proc/$pid/stat)
    awk -v a="$a" -v b="$b" -v s="$seconds" -v hz="$hz" 'BEGIN{printf "%.2f", (b-a)/hz/s}'
}

echo "no 3D view: $(cores) cores"
menuItem 5; sleep 12                      # Zuva 3D: the room
menuItem 6; sleep 10                      # Heads 3D: the talking head
menuItem 10; sleep 2; xdotool key Return  # Dream Portal, past its message
sleep 8
[ -n "$shots" ] && mkdir -p "$shots" && import -window root "$shots/views.png"
echo "room, head and dream view open, nothing moving: $(cores) cores"
