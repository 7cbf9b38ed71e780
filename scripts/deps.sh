#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config lld
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev
  libespeak-ng-dev espeak-ng-data
  flite1-dev libflite1
  libsdl2-dev libsdl2-mixer-dev
  libcurl4-openssl-dev libssl-dev libstb-dev libxml2-dev libxcb1-dev
  wordnet-base
  xvfb xauth openbox xdotool libxcb-xtest0-dev
  desktop-file-utils
  libogre-1.12-dev libassimp-dev assimp-testmodels libgl1-mesa-dri
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
