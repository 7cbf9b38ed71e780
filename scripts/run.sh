#!/usr/bin/env bash
# Installs what is missing, builds the program (and what it installs on its first start) and starts
# it on its bundled default data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)" --target Zuva4
exec build/app/Zuva4 "$@"
