#!/usr/bin/env bash
# The long soak in the sanitized build: DAYS simulated days on a full cabin (meals, deaths, eggs)
# and BATTLES battles played by the automatic player on new games of many seeds.
# Usage: scripts/soak.sh [DAYS] [BATTLES]   (default 10000 and 200)
set -euo pipefail
cd "$(dirname "$0")/.."
days="${1:-10000}"
battles="${2:-200}"
build=build-san
cmake -S . -B "$build" -G Ninja -DSTARCREW_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug -DSTARCREW_BENCH=OFF >/dev/null
cmake --build "$build" -j 4 --target test_crew test_scenarios
export SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
STARCREW_SOAK_DAYS="$days" /usr/bin/time -v "$build/tests/test_crew" --gtest_filter='DayCycleLongRun.*' 2>&1 |
  grep -E 'days |OK|FAILED|ERROR|runtime error|Maximum resident|Elapsed'
STARCREW_SOAK_BATTLES="$battles" /usr/bin/time -v "$build/tests/test_scenarios" --gtest_filter='AutoplaySoak.*' 2>&1 |
  grep -E '^games|OK|FAILED|ERROR|runtime error|Maximum resident|Elapsed'
