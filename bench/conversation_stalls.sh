#!/usr/bin/env bash
# A conversation typed into the real program on a virtual screen with a window manager, with the
# bundled memory repeated TIMES over: prints every stretch in which the windows could not redraw for
# longer than LIMIT ms (press_start's stall watch), and the longest.
#
#   bench/conversation_stalls.sh BUILD_DIR [TIMES=100] [LINES=30] [LIMIT=200] [DISPLAY_NUMBER=47]
#
# Needs Xvfb, openbox and xdotool. Each line is typed as a user types (20 ms a key) and followed by
# Return; the next comes 8 s later, when her reply has been spoken.
set -euo pipefail
usage="Usage: conversation_stalls.sh BUILD-FOLDER [TIMES] [LINES] [LIMIT] [DISPLAY-NUMBER]
Types a conversation into the real program (Xvfb, openbox, xdotool; a fresh home) with the bundled
memory repeated TIMES over, and prints every stretch in which the windows could not redraw for
longer than LIMIT ms, and the longest.
  BUILD-FOLDER    the build folder holding app/Zuva4 and bench/libzv_press_start.so
  TIMES           how many times the bundled memory is repeated (100)
  LINES           lines typed, 8 s apart (30)
  LIMIT           the longest stretch not told, in ms (200)
  DISPLAY-NUMBER  the virtual screen's number (47)"
case ${1:-} in
  -h|--help) echo "$usage"; exit 0 ;;
  '') echo "$usage" >&2; exit 2 ;;
esac
for n in "${@:2}"; do
  [[ $n =~ ^[0-9]+$ ]] || { echo "\"$n\" is not a whole number (--help lists the arguments)" >&2; exit 2; }
done
build=$(cd "$1" && pwd)
times=${2:-100}
lines=${3:-30}
limit=${4:-200}
display=:${5:-47}

home=$(mktemp -d)
cleanup() {
    kill "${program:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
export HOME=$home SDL_AUDIODRIVER=dummy

# A first start names the user; then the memory is made TIMES as long.
QT_QPA_PLATFORM=offscreen "$build/app/Zuva4" --close-after-start --say Sam >/dev/null 2>&1
data=$home/Documents/Zuva4Std
sed -i 's/^Intro=True/Intro=False/' "$data/Data/Settings.dat"
python3 - "$data/Personalities/Zuva.mem" "$times" <<'PY'
import sys
path, times = sys.argv[1], int(sys.argv[2])
marker = b'$MEMORY DISPATCH VERSION 3.07'
text = open(path, 'rb').read()
body = text[:text.rfind(marker)].rstrip(b'\r\n') + b'\r\n\r\n'
open(path, 'wb').write(body * times + b'\r\n' + marker + b'\r\n\r\n\r\n')
PY

Xvfb "$display" -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 1
export DISPLAY=$display
LD_PRELOAD=$build/bench/libzv_press_start.so ZV_BENCH_STALLS=$limit ${ZV_BENCH_WRAP:-} "$build/app/Zuva4" 2>"$home/stderr" &
program=$!
until grep -q "main window shown" "$home/stderr" 2>/dev/null; do sleep 0.5; done
sleep 10  # her greeting

said=("I like music" "what is your favourite food" "tell me about the weather" "do you have a family"
      "I went to the beach yesterday" "books are great" "my cat is sleeping" "what do you dream about"
      "let us talk about travel" "I am tired today")
for ((i = 0; i < lines; i++)); do
    xdotool type --delay 20 "${said[$((i % ${#said[@]}))]} $i"
    xdotool key Return
    sleep 8
done
# Closed as the user closes it: the window manager's close of the main window (she says goodbye
# and saves).
xdotool key alt+F4
for _ in $(seq 60); do kill -0 "$program" 2>/dev/null || break; sleep 1; done
grep "\[bench\]" "$home/stderr"
