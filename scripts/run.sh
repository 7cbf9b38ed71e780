#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it on its bundled default data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$(nproc)"
if [ -x build/app/Zuva4 ]; then
  exec build/app/Zuva4 "$@"
else
  echo "Built the reply engine (build/engine/libzvcore.so); the desktop program is not part of this build yet."
fi
