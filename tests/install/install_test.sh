#!/usr/bin/env bash
# Installs the built program into a fresh prefix, moves the installed tree elsewhere, and starts
# it from there on a fresh home folder: it must find its engine and its data in the installed
# tree alone, install the data folder and close cleanly.
# Usage: install_test.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
mv "$work/prefix" "$work/moved"
prefix=$work/moved

fail() { echo "FAIL: $*" >&2; exit 1; }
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
echo "installed program ran from $prefix"
