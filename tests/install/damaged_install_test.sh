#!/usr/bin/env bash
# Damages every part of an installed tree the program needs (each file but the program itself and
# the desktop's entry, icon and readme, found in the installed tree, so a part added later is
# damaged too): removed, emptied, cut short and unreadable, each part each way over four starts.
# Every damaged start must tell its damage in one message that names each damaged part (its log
# names them all), end with status 1 and leave the user's documents folder untouched. Then the
# list of the installed files is damaged alone, the engine is cut to 4 kB, 100 kB and 1 MB and
# replaced by another library, and a home that saw these starts is started on the repaired
# install: she answers from the personality the program comes with.
# Usage: damaged_install_test.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/refusal_checks.sh"

cmake --install "$build" --prefix "$work/installed" >"$work/install.log"
mv "$work/installed" "$work/pristine"
pristine=$work/pristine
list=share/zuva4/installed-files.txt
[ -f "$pristine/$list" ] || fail "the install wrote no list of its files"

# The superuser reads past file permissions: its runs go without that right, so that an unreadable
# part is unreadable to the program too. Without setpriv the superuser's runs leave that case out.
runner=()
kinds=(removed emptied cut unreadable)
if [ "$(id -u)" -eq 0 ]; then
  if command -v setpriv >/dev/null; then
    runner=(setpriv --bounding-set=-dac_override,-dac_read_search --)
  else
    kinds=(removed emptied cut)
    echo "note: run as the superuser without setpriv: unreadable parts are not tried" >&2
  fi
fi

mapfile -t parts < <(cd "$pristine" && find . -type f ! -path ./bin/Zuva4 ! -path './share/applications/*' \
                       ! -path './share/icons/*' ! -path './share/doc/*' | sed 's|^\./||' | sort)
[ "${#parts[@]}" -gt 100 ] || fail "only ${#parts[@]} parts found in the install"

# Starts the tree's program on a fresh home; its status in $status, what it told in $work/<name>.messages.
start() {
  local name=$1 tree=$2
  shift 2
  mkdir -p "$work/$name-home/Documents"
  set +e
  HOME=$work/$name-home XDG_CONFIG_HOME=$work/$name-home/.config QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    timeout 120 "${runner[@]}" "$tree/bin/Zuva4" --close-after-start --quiet-ms 0 "$@" \
    >"$work/$name.out" 2>"$work/$name.messages"
  status=$?
  set -e
}

# Sizes of the pristine parts, read once. The damage below starts as few processes as it can: it is
# done to some 400 parts four times over, on a machine that may be running other tests.
declare -A size_of
while read -r size part; do size_of[$part]=$size; done < <(cd "$pristine" && find . -type f -printf '%s %P\n')

# Damages the given parts of a tree whose files are hard links to the pristine ones, the i-th the
# way kinds[(i + turn) % kinds] says (each damaged file is made afresh, so the pristine tree keeps
# its own); prints what the program must say of each.
damage() {
  local tree=$1 turn=$2
  shift 2
  local -a names=("$@") files=() unreadable=()
  local i part file size kind
  for part in "${names[@]}"; do files+=("$tree/$part"); done
  rm -- "${files[@]}"
  for i in "${!names[@]}"; do
    part=${names[$i]}
    file=$tree/$part
    size=${size_of[$part]}
    kind=${kinds[$(((i + turn) % ${#kinds[@]}))]}
    if [ "$size" -eq 0 ] && { [ "$kind" = emptied ] || [ "$kind" = cut ]; }; then kind=removed; fi
    case $kind in
      removed) echo "$file is not there" ;;
      emptied) : >"$file"; echo "$file is empty" ;;
      cut)
        head -c $((size / 2)) "$pristine/$part" >"$file"
        if [ $((size / 2)) -eq 0 ]; then echo "$file is empty"; else echo "$file is cut short: it holds $((size / 2)) of its $size bytes"; fi ;;
      unreadable) cat "$pristine/$part" >"$file"; unreadable+=("$file"); echo "$file cannot be read" ;;
    esac
  done
  [ "${#unreadable[@]}" -eq 0 ] || chmod 000 -- "${unreadable[@]}"
}

# Every part, each way: in round r part i is damaged the way kinds[(i + r) % kinds] says, all at
# once but the list (damaging the list hides what it names; it has its own starts below).
damaged_parts=()
for part in "${parts[@]}"; do [ "$part" = "$list" ] || damaged_parts+=("$part"); done
for round in "${!kinds[@]}"; do
  tree=$work/round$round
  cp -al "$pristine" "$tree"
  damage "$tree" "$round" "${damaged_parts[@]}" >"$work/round$round.expected"
  start "round$round" "$tree"
  expect_refused "round$round" "$tree/"
  # Each damaged part is named in a line of the log; those that are not are printed.
  awk 'NR == FNR { wanted["Damaged part of the program: " $0] = 1; next }
       { for (said in wanted) if (index($0, said)) told[said] = 1 }
       END { for (said in wanted) if (!(said in told)) { print "not told: " said; missed++ } exit missed > 0 }' \
    "$work/round$round.expected" "$work/round$round.messages" >&2 || fail "round $round: damaged parts were not told"
  rm -rf "$tree"
done

# The list itself, each way: the message names the list.
for turn in "${!kinds[@]}"; do
  kind=${kinds[$turn]}
  tree=$work/list-$kind
  cp -al "$pristine" "$tree"
  said=$(damage "$tree" "$turn" "$list")
  said=${said%%: it holds*}  # a list cut short is known by its lost end, not by its size
  start "list-$kind" "$tree"
  expect_refused "list-$kind" "$said"
  rm -rf "$tree"
done

# The engine cut where a half-copied install leaves it: told, not a crash inside its load.
engine=$(cd "$pristine" && find lib -name libzvcore.so | head -n 1)
engine_size=$(stat -c %s "$pristine/$engine")
for cut in 4096 100000 1000000; do
  tree=$work/engine-$cut
  cp -al "$pristine" "$tree"
  head -c "$cut" "$pristine/$engine" >"$tree/$engine.cut"; rm "$tree/$engine"; mv "$tree/$engine.cut" "$tree/$engine"
  start "engine-$cut" "$tree"
  expect_refused "engine-$cut" "$tree/$engine is cut short: it holds $cut of its $engine_size bytes."
  rm -rf "$tree"
done

# Another library in the engine's place is not loaded, and not called another version of the program.
foreign=$(ldd "$pristine/bin/Zuva4" | awk '$1 ~ /^libm\.so/ {print $3}')
[ -f "$foreign" ] || fail "no other library to put in the engine's place"
tree=$work/foreign-engine
cp -al "$pristine" "$tree"
rm "$tree/$engine"; cp "$foreign" "$tree/$engine"
start foreign-engine "$tree"
expect_refused foreign-engine "$tree/$engine is not the file this installation put there"
if grep -qi "version" "$work/foreign-engine.messages"; then fail "another library was called a version of the program"; fi
rm -rf "$tree"

# A home that saw a damaged start, on the repaired install: the data folder is installed whole and
# she answers from the personality the program comes with.
mv "$work/round0-home" "$work/repaired-home"
start repaired "$pristine" --say Sam --say "Do you like rainy days?"
[ "$status" -eq 0 ] || { tail -n 20 "$work/repaired.messages" >&2; fail "the repaired install ended with status $status"; }
if grep -q "^\[message\]" "$work/repaired.messages"; then grep "^\[message\]" "$work/repaired.messages" >&2; fail "the repaired install told something"; fi
reply=$(grep "^< " "$work/repaired.out" | sed -n 2p)
[ "${#reply}" -gt 2 ] || { cat "$work/repaired.out" >&2; fail "she did not answer on the repaired install"; }
data=$work/repaired-home/Documents/Zuva4Std
bundled_memory=$pristine/share/zuva4/Zuva4Std/Personalities/Zuva.mem
# The memory saved at exit is the bundled one with what she learnt before its end line.
cmp -s -n "$(($(stat -c %s "$bundled_memory") - 100))" "$bundled_memory" "$data/Personalities/Zuva.mem" || \
  fail "the data folder's memory is not the one the program comes with"
grep -q "^Personality=Zuva" "$data/Data/Settings.dat" || fail "the settings do not name the personality the program comes with"
# A home an older program left on an installation without its data: a settings file with blanks,
# its only mark, and a memory without statements. On the install the folder gets every default it
# lacks (its files kept), the blanks the bundled values and the memory the bundled one.
older=$work/older-home/Documents/Zuva4Std
mkdir -p "$older/Data" "$older/Personalities"
sed -E 's/^(Learning|Ego|Love|Horny|SecsBtwnComments|Personality|BotsName|DefaultReply[0-9]+)=.*\r$/\1=\r/' \
  "$pristine/share/zuva4/Zuva4Std/Data/Settings.dat" >"$older/Data/Settings.dat"
grep -q "^Ego=.$" "$older/Data/Settings.dat" || fail "the older settings were not made"
printf 'my own\r\n' >"$older/Data/Intro.dat"
printf '\r\n\r\n$MEMORY DISPATCH VERSION 3.07\r\n\r\n\r\n' >"$older/Personalities/Zuva.mem"
start older "$pristine" --say Sam --say "Do you like rainy days?"
[ "$status" -eq 0 ] || { tail -n 20 "$work/older.messages" >&2; fail "the older home ended with status $status"; }
older_reply=$(grep "^< " "$work/older.out" | sed -n 2p)
[ "${#older_reply}" -gt 2 ] || { cat "$work/older.out" >&2; fail "she did not answer on the older home"; }
cmp -s -n "$(($(stat -c %s "$bundled_memory") - 100))" "$bundled_memory" "$older/Personalities/Zuva.mem" || \
  fail "the older home's memory without statements was not given the bundled one"
[ -f "$older/Scenes/Zuva-Universe.scn" ] || fail "the older home did not get the defaults it lacked"
[ "$(cat "$older/Data/Intro.dat")" = "$(printf 'my own\r\n')" ] || fail "the older home's own file was replaced"
grep -q "^Learning=1" "$older/Data/Settings.dat" || fail "the older home's blank settings were not filled"

echo "${#parts[@]} parts damaged ${#kinds[@]} ways; she answered on the repaired install: $reply"
