#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the optimised build with
# the desktop program, then a Debug compile of the program, then the engine and common tests again
# under AddressSanitizer and UBSan. Every build treats a compiler warning as an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

JOBS=$(nproc)
# Most of the program's tests spend their time waiting (on the program's own timers, on a child
# program, on the virtual screen), so twice as many run at once as there are processors, and at
# least eight: with four at once two processors stood idle for long stretches of the run.
TEST_JOBS=$((JOBS * 2 > 8 ? JOBS * 2 : 8))
export QT_QPA_PLATFORM=offscreen

# Runs a build's tests. When one fails, where it failed is printed again at the very end, since a
# log that keeps only its last lines would otherwise show the list of failed tests without why.
run_tests() {
  local dir=$1
  ctest --test-dir "$dir" --output-on-failure -j "$TEST_JOBS" && return 0
  echo "--- where the failed tests failed:" >&2
  grep -h -A6 -E ": Failure$|\] FAULT |^FAIL: " "$dir/Testing/Temporary/LastTest.log" | cut -c1-300 | tail -n 60 >&2 || true
  return 1
}

# Release, as scripts/run.sh builds it: without debug information, which would take a third of
# the build's time, and with the optimiser's own warnings checked as well. The benchmarks are
# built too (not run: they measure speed, which a shared machine cannot judge), so one that stops
# compiling or draws a warning fails here.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_WARNINGS_AS_ERRORS=ON -DZV_BUILD_BENCH=ON
cmake --build build -j "$JOBS"
run_tests build

# Debug, as a developer builds while editing: some warnings show only without the optimiser or with
# assertions on. The program's and the tools' code is compiled (the engine and the common code are,
# in Debug, by the sanitizer build below); nothing of it is run again. It is compiled without debug
# information, which nothing here reads and which took a third of its compile; the compiler's
# warnings are the same with or without it. The standard and Qt headers every folder of the program
# reads are read once for all of them (precompiled), and each folder's files are compiled eight to
# a unit, so the program's own headers are read once per unit (ZV_CODE_FILES_TOGETHER): every file
# is still compiled whole, with every warning. The optimised build above reads each file's own
# includes alone, so a file that forgets one is still caught there.
cmake -S . -B build-debug -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_WARNINGS_AS_ERRORS=ON \
      -DCMAKE_CXX_FLAGS_DEBUG=-g0 -DCMAKE_C_FLAGS_DEBUG=-g0 -DZV_PRECOMPILE_HEADERS=ON -DZV_CODE_FILES_TOGETHER=ON
cmake --build build-debug -j "$JOBS" --target zv_program_code

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_WARNINGS_AS_ERRORS=ON \
      -DZV_CODE_FILES_TOGETHER=ON
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_tests build-asan
