#!/usr/bin/env bash
# Runs every fuzz target with libFuzzer for a while, in its own clang build (build-fuzz) with the
# address and undefined-behaviour sanitizers; installs clang from Debian's packages when missing.
# Usage: scripts/fuzz.sh [SECONDS_EACH] [TARGET...]   (default 600 s each, every target)
#   WORKERS=N  runs each target on N processes at once, sharing one corpus (default 1)
#   JOBS=N     builds with N jobs
# Prints each target's runs (summed over its processes). Crashing and hanging inputs land in
# build-fuzz/fuzz-crashes/, the grown corpus in build-fuzz/fuzz-corpus/, the logs in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh clang libclang-rt-14-dev
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(csv_grid story_line saved_maps protected_file replay_script)
workers="${WORKERS:-1}"
if ! [[ "$workers" =~ ^[1-9][0-9]*$ ]]; then
  echo "WORKERS must be a whole number from 1" >&2
  exit 2
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build-fuzz "${launcher[@]}" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTARCREW_SANITIZE=ON \
  -DSTARCREW_LIBFUZZER=ON -DSTARCREW_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "${JOBS:-$(nproc)}" --target "${targets[@]/#/fuzz_}"
failed=0
for t in "${targets[@]}"; do
  # The test's own command line, with the time asked for, a seed per process and the final figures.
  cmd=$(ctest --test-dir build-fuzz -R "^fuzz\.${t}\$" -N -V | sed -n 's/^[0-9]*: Test command: //p' | head -1)
  cmd=$(sed "s/-max_total_time=[0-9]*/-max_total_time=${seconds}/" <<<"$cmd")
  echo "== ${t}"
  rm -f build-fuzz/fuzz_"${t}".log build-fuzz/fuzz_"${t}".*.log
  logs=()
  pids=()
  start=$SECONDS
  for ((w = 1; w <= workers; w++)); do
    log="build-fuzz/fuzz_${t}.log"
    [ "$w" -gt 1 ] && log="build-fuzz/fuzz_${t}.${w}.log"
    eval "args=($(sed "s/-seed=1\\b/-seed=${w}/" <<<"$cmd"))"
    "${args[@]}" -print_final_stats=1 >"$log" 2>&1 &
    logs+=("$log")
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    if ! wait "${pids[$i]}"; then
      failed=1
      echo "FAILED: the input is kept in build-fuzz/fuzz-crashes/ (log ${logs[$i]})"
      grep -E "ERROR|SUMMARY|Test unit written" "${logs[$i]}" || true
    fi
  done
  took=$((SECONDS - start))
  # Every process keeps each input that was new to it: merge the corpus down to the inputs that
  # still add coverage, so that it stays small from run to run.
  corpus=build-fuzz/fuzz-corpus/${t}
  merged="${corpus}.merged"
  rm -rf "$merged"
  mkdir -p "$merged"
  max_len=$(grep -o -- '-max_len=[0-9]*' <<<"$cmd" || true)
  if "${args[0]}" -merge=1 ${max_len} "$merged" "$corpus" >"build-fuzz/fuzz_${t}.merge.log" 2>&1; then
    rm -rf "$corpus"
    mv "$merged" "$corpus"
  else
    rm -rf "$merged"
  fi
  runs=$(cat "${logs[@]}" | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{n += $1} END {print n + 0}')
  echo "${t}: ${runs} runs in ${took} s ($((runs / (took > 0 ? took : 1))) a second) on ${workers} process(es)"
done
exit "$failed"
