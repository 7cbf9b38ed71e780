#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: first the optimised build with
# the desktop program, then the engine and common tests again under AddressSanitizer and UBSan.
# Both builds treat a compiler warning as an error.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

JOBS=$(nproc)
# Most of the program's tests spend their time waiting (on the program's own timers, on a child
# program, on the virtual screen), so twice as many run at once as there are processors, and at
# least eight: with four at once two processors stood idle for long stretches of the run.
TEST_JOBS=$((JOBS * 2 > 8 ? JOBS * 2 : 8))
export QT_QPA_PLATFORM=offscreen

# Release, as scripts/run.sh builds it: without debug information, which would take a third of
# the build's time, and with the optimiser's own warnings checked as well. The benchmarks are
# built too (not run: they measure speed, which a shared machine cannot judge), so one that stops
# compiling or draws a warning fails here.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_WARNINGS_AS_ERRORS=ON -DZV_BUILD_BENCH=ON
cmake --build build -j "$JOBS"

# The sanitizer build and its tests run while the optimised build's tests do, at the lowest
# priority: those tests mostly wait, and on two processors left them idle for minutes. Nothing the
# two runs write is shared (each test makes its own folders; servers take a free port). Its output
# is kept apart and shown once it ends, so neither run's lines are mixed into the other's.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_WARNINGS_AS_ERRORS=ON
sanitizer_log=build-asan/sanitizer-run.log
(
  nice -n 19 cmake --build build-asan -j "$JOBS" &&
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
      nice -n 19 ctest --test-dir build-asan --output-on-failure -j "$TEST_JOBS"
) > "$sanitizer_log" 2>&1 &
sanitizer_run=$!

optimised_result=0
ctest --test-dir build --output-on-failure -j "$TEST_JOBS" || optimised_result=$?
sanitizer_result=0
wait "$sanitizer_run" || sanitizer_result=$?

echo "---- the sanitizer build and its tests ($sanitizer_log) ----"
cat "$sanitizer_log"
if [ "$optimised_result" -ne 0 ]; then echo "The optimised build's tests failed." >&2; fi
if [ "$sanitizer_result" -ne 0 ]; then echo "The sanitizer build or its tests failed." >&2; fi
[ "$optimised_result" -eq 0 ] && [ "$sanitizer_result" -eq 0 ]
