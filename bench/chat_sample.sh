#!/bin/bash
# Types a file of lines into the real program, as a new user does on a first start, and prints
# each line with the reply the program showed for it (its small talk or the engine's).
#
#   bench/chat_sample.sh <build folder> <lines file> [name]
#
# The program runs unattended under a fresh home folder (offscreen, no sound device). The first
# start asks for the user's name, so `name` (default "Sam") is typed first. Every reply is spoken
# before the next line is typed, so a line takes a few seconds. The program's dice are not seeded:
# two runs may differ.
set -euo pipefail
usage="Usage: chat_sample.sh BUILD-FOLDER LINES-FILE [NAME]
Types a file of lines into the real program (unattended, offscreen, no sound device, a fresh home)
as a new user does on a first start, and prints each line with the reply the program showed for it.
  BUILD-FOLDER  the build folder holding app/Zuva4
  LINES-FILE    the user's lines, one a line
  NAME          the user's name, typed first when the program asks for it (Sam)"
case ${1:-} in
  -h|--help) echo "$usage"; exit 0 ;;
esac
if [[ $# -lt 2 ]]; then
  echo "$usage" >&2
  exit 2
fi
build=$1 lines=$2 name=${3:-Sam}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/Documents"
args=(--close-after-start --say "$name")
while IFS= read -r line || [[ -n $line ]]; do
    line=${line%$'\r'}
    [[ -n $line ]] && args+=(--say "$line")
done < "$lines"
HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    "$build/app/Zuva4" "${args[@]}" 2>"$home/errors.txt" | awk '
    /^> / { n++; sub(/^> /, ""); if (n > 1) printf "%d. > %s\n", n - 1, $0; next }
    /^< / { sub(/^< /, ""); if (n > 1) printf "   < %s\n", $0 }'
