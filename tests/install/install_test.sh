#!/usr/bin/env bash
# Installs the built program into a fresh prefix, moves the installed tree elsewhere, and starts
# it from there on a fresh home folder: it must find its engine and its data in the installed
# tree alone, install the data folder and close cleanly. Then two damaged copies of the install:
# without its engine or without its data it says so once and ends before it writes anything
# (damaged_install_test.sh damages every part in turn).
# Usage: install_test.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
mv "$work/prefix" "$work/moved"
prefix=$work/moved

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "${BASH_SOURCE[0]}")/refusal_checks.sh"
for file in bin/Zuva4 share/applications/zuva4.desktop share/icons/hicolor/256x256/apps/zuva4.png \
            share/zuva4/Zuva4Std/Data/Settings.dat share/zuva4/Zuva4Std/Personalities/Zuva.mem \
            share/zuva4/Zuva4Std/Scenes/Zuva-Universe.scn share/zuva4/Zuva4Pro/3DMedia/Data/Character3D.dat \
            share/zuva4/Zuva4Pro/3DMedia/Data/Levels/Sanctuary.lvl; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
engine=$(find "$prefix/lib" -name libzvcore.so | head -n 1)
[ -n "$engine" ] || fail "the engine was not installed"
desktop-file-validate "$prefix/share/applications/zuva4.desktop" 2>/dev/null || \
  { command -v desktop-file-validate >/dev/null && fail "the desktop entry is not valid"; }

# A file only the installed tree has shows which tree the data folder was made from.
printf 'installed\r\n' >"$prefix/share/zuva4/Zuva4Std/Data/InstalledTree.txt"
mkdir -p "$work/home/Documents"
HOME=$work/home XDG_CONFIG_HOME=$work/home/.config QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  LD_DEBUG=files timeout 120 "$prefix/bin/Zuva4" --close-after-start --quiet-ms 0 2>"$work/run.log" || \
  { cat "$work/run.log" | grep -v "^ *[0-9]*:" >&2; fail "the installed program did not end cleanly"; }

grep -q "file=$engine .*dynamically loaded" "$work/run.log" || fail "the engine was not loaded from $engine"
data=$work/home/Documents/Zuva4Std
[ -f "$data/Data/InstalledTree.txt" ] || fail "the data folder was not made from the installed tree"
[ -f "$data/Scenes/Zuva-Universe.scn" ] || fail "the generated data was not installed into the data folder"
[ -f "$work/home/Documents/Zuva4Pro/3DMedia/Data/Character3D.dat" ] || \
  fail "the room's folder was not installed beside the data folder"
[ -f "$work/home/Documents/Zuva4Pro/3DMedia/Data/Levels/Sanctuary.lvl" ] || \
  fail "the room's level was not installed beside the data folder"
grep -q "RunNum=2" "$data/Data/Settings.dat" || fail "the settings were not saved at exit"

# Starts a copy of the install on a fresh home; its messages go to $work/<name>.log.
run_damaged() {
  local name=$1
  mkdir -p "$work/$name-home/Documents"
  set +e
  HOME=$work/$name-home XDG_CONFIG_HOME=$work/$name-home/.config QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    LD_DEBUG=files timeout 120 "$work/$name/bin/Zuva4" --close-after-start --quiet-ms 0 2>"$work/$name.log"
  status=$?
  set -e
  grep -v "^ *[0-9]*:" "$work/$name.log" >"$work/$name.messages" || true
}

# Without its engine: one message, naming where it looked and what to do, then the program ends
# before it makes a data folder, and no other engine is loaded in its place.
cp -a "$prefix" "$work/no-engine"
rm "$work/no-engine/${engine#"$prefix"/}"
run_damaged no-engine
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || fail "the install without its engine did not end at once (status $status)"
boxes=$(grep -c "^\[message\]" "$work/no-engine.messages" || true)
[ "$boxes" -eq 1 ] || { cat "$work/no-engine.messages" >&2; fail "the missing engine was told in $boxes messages, not one"; }
grep -q "${engine/#"$prefix"/"$work/no-engine"} is not there" "$work/no-engine.messages" || \
  { cat "$work/no-engine.messages" >&2; fail "the message does not name where the engine belongs"; }
grep -q "install the program again" "$work/no-engine.messages" || fail "the message does not say what to do"
if grep -q "libzvcore.so.*dynamically loaded" "$work/no-engine.log"; then fail "another engine was loaded in its place"; fi
[ ! -e "$work/no-engine-home/Documents/Zuva4Std" ] || fail "the install without its engine made a data folder"

# Without its data: one message naming the missing folder, the program ends before it makes a data
# folder, and the data folder gets nothing from the build tree beside it.
cp -a "$prefix" "$work/no-data"
rm -r "$work/no-data/share/zuva4"
run_damaged no-data
expect_refused no-data "$work/no-data/share/zuva4 is not there."
echo "installed program ran from $prefix"
