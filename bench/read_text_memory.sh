#!/usr/bin/env bash
# The program's resident memory (VmRSS) around a long reading in the Read Text window, as a user
# meets it: the window open with a text of SIZE megabytes chosen, then while it is read aloud, after
# Stop, after the window is closed and after her answer to a typed line. Needs Xvfb,
# openbox, xdotool, xwininfo and wmctrl.
set -u
usage="Usage: read_text_memory.sh PROGRAM [MEGABYTES] [SECONDS]
The program's resident memory (VmRSS) around a long reading in Read Text: the program starts on an
X server of its own (Xvfb, openbox, SDL's dummy sound) with a fresh home and a text of MEGABYTES
(5) in its text library; the user opens Menu, Read Text File, chooses the text and clicks Read,
lets it be heard for SECONDS (20), clicks Stop, closes the window and types a line in the chat
window (the detached one of a first start).
  PROGRAM    the program to start (build/app/Zuva4)
  MEGABYTES  the size of the text read (5)
  SECONDS    how long it is heard before Stop (20)
READ_MEMORY_DISPLAY=N runs the X server on display :N (else it picks a free one);
READ_MEMORY_SHOTS=FOLDER keeps screenshots of the text chosen, the reading and her answer.
Prints the resident memory before Read, its peak while reading, 5 s after Stop, 5 s after the
window closed and after her answer to the line (the text read stays in her reply box until then),
with the load."
case ${1:-} in
  -h|--help) echo "$usage"; exit 0 ;;
  "") echo "$usage" >&2; exit 2 ;;
esac
app=$1; megabytes=${2:-5}; seconds=${3:-20}
for number in "$megabytes" "$seconds"; do
    [[ $number =~ ^[1-9][0-9]*$ ]] || { echo "\"$number\" is not a whole number above 0" >&2; exit 2; }
done
work=$(mktemp -d -t read-memory.XXXXXX)
home=$work/home; mkdir -p "$home"
# shellcheck source=desktop.sh
source "$(dirname "$0")/desktop.sh"
start_desktop "${READ_MEMORY_DISPLAY:-}"

HOME=$home QT_QPA_PLATFORM=offscreen timeout 60 "$app" --close-after-start --say Sam >/dev/null 2>&1
sed -i 's/^Intro=True\r$/Intro=False\r/' "$home/Documents/Zuva4Std/Data/Settings.dat"
# Prose of plain sentences with line breaks, as a book saved as text.
library=$home/Documents/Zuva4Std/TextFiles; mkdir -p "$library"
sentence="The quiet river ran past the old mill, and the children counted the boats until the sun went down.\r\n"
yes "$(printf "$sentence")" | head -c $((megabytes * 1024 * 1024)) >"$library/a-long-book.txt"

HOME=$home "$app" >"$work/program.log" 2>&1 &
pid=$!
waitFor() {
    local w=""
    for _ in $(seq 150); do w=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -1); [ -n "$w" ] && break; sleep 0.2; done
    echo "$w"
}
splash=$(waitFor --class .)
sleep 1
eval "$(xdotool getwindowgeometry --shell "$splash")"
xdotool mousemove $((X + 120)) $((Y + 330)) click 1
main=$(waitFor --name '^Zuva 4$')
sleep 6
rss() { awk '/^VmRSS/{printf "%.0f", $2/1024}' /proc/$pid/status; }
# A click at a point of a window's inside; xwininfo gives where the inside is on the screen under a
# window manager's frame.
clickIn() {
    local x y
    x=$(xwininfo -id "$1" | awk '/Absolute upper-left X/{print $4}')
    y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/{print $4}')
    xdotool mousemove $((x + $2)) $((y + $3)) click 1
}

xdotool windowraise "$main"; sleep 0.5
clickIn "$main" 532 22; sleep 1.5
for _ in $(seq 0 15); do xdotool key Down; sleep 0.08; done
xdotool key Return
reader=$(waitFor --name '^Read Text$')
sleep 2
clickIn "$reader" 60 42; sleep 1          # the text in the library's list
[ -n "${READ_MEMORY_SHOTS:-}" ] && import -window root "$READ_MEMORY_SHOTS/chosen.png"
before=$(rss)
clickIn "$reader" 275 105                  # Read
peak=$before
for _ in $(seq $((seconds * 5))); do now=$(rss); [ "$now" -gt "$peak" ] && peak=$now; sleep 0.2; done
[ -n "${READ_MEMORY_SHOTS:-}" ] && import -window root "$READ_MEMORY_SHOTS/reading.png"
clickIn "$reader" 275 166                  # Stop
sleep 5
stopped=$(rss)
wmctrl -F -c "Read Text"
sleep 5
closed=$(rss)
# A line typed into the chat window: her answer takes the text's place in the reply box.
chat=$(waitFor --name '^Zuva$')
[ -n "$chat" ] || { echo "no chat window"; exit 1; }
height=$(xwininfo -id "$chat" | awk '/Height/{print $2}')
clickIn "$chat" 277 $((height - 53)); sleep 0.5
xdotool type --delay 20 "hello there"; xdotool key Return
sleep 10
answered=$(rss)
[ -n "${READ_MEMORY_SHOTS:-}" ] && import -window root "$READ_MEMORY_SHOTS/answered.png"
echo "resident memory: before Read $before MB, peak while read $peak MB, 5 s after Stop $stopped MB, 5 s after the window closed $closed MB, 10 s after a typed line's answer $answered MB (load $(cut -d' ' -f1 /proc/loadavg))"
