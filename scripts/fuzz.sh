#!/usr/bin/env bash
# Runs every fuzz target with libFuzzer for a while, in its own clang build (build-fuzz) with the
# address and undefined-behaviour sanitizers; installs clang from Debian's packages when missing.
# Usage: scripts/fuzz.sh [SECONDS_EACH] [TARGET...]   (default 600 s each, every target; JOBS=N
# builds with N jobs)
# Crashing inputs land in build-fuzz/fuzz-crashes/, the grown corpus in build-fuzz/fuzz-corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh clang libclang-rt-14-dev
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(csv_grid story_line saved_maps protected_file replay_script)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build-fuzz "${launcher[@]}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTARCREW_SANITIZE=ON \
  -DSTARCREW_LIBFUZZER=ON -DSTARCREW_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
failed=0
cmd_file=$(mktemp)
for t in "${targets[@]}"; do
  # The test's own command line, with the time asked for and the final figures.
  ctest --test-dir build-fuzz -R "^fuzz\.${t}\$" -N -V | sed -n 's/^[0-9]*: Test command: //p' | head -1 >"$cmd_file"
  cmd=$(sed "s/-max_total_time=[0-9]*/-max_total_time=${seconds}/" "$cmd_file")
  echo "== ${t}"
  log="build-fuzz/fuzz_${t}.log"
  if ! eval "${cmd} -print_final_stats=1" >"$log" 2>&1; then
    failed=1
    echo "FAILED: the input is kept in build-fuzz/fuzz-crashes/ (log ${log})"
  fi
  grep -E "stat::number_of_executed_units|ERROR|SUMMARY|Test unit written" "$log" || true
done
rm -f "$cmd_file"
exit "$failed"
