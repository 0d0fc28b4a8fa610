#!/usr/bin/env bash
# Builds the fuzz targets with clang (address and undefined-behaviour sanitizers, libFuzzer) and
# runs each for SECONDS (default 60), starting from seeds made of the shipped data, the replay
# scripts and a game's saves. A crash or a hang fails the run; its input is kept in
# build-fuzz/artifacts/. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh clang libclang-rt-14-dev
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(csv_grid story_line replay_script saved_maps protected_file)

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DSTARCREW_FUZZ=ON -DSTARCREW_TESTS=OFF \
  -DSTARCREW_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"

# Seeds: a save folder of a game played a little, the tables, the stories and the scripts.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{csv_grid,story_line,replay_script,saved_maps,protected_file}
cmake -S . -B build -G Ninja >/dev/null && cmake --build build --target replay >/dev/null
SDL_AUDIODRIVER=dummy ./build/replay --save-dir "$seeds/game" --data build/data \
  --script tests/scenarios/scripts/title_play.replay --frames 400 >/dev/null 2>&1 || true
cp data/*.csv "$seeds/csv_grid/"
i=0
for f in data/story/*.gss; do
  while IFS= read -r line; do
    i=$((i + 1))
    [ $((i % 7)) -eq 0 ] && printf '%s' "$line" >"$seeds/story_line/$i"
  done <"$f"
done
cp tests/scenarios/scripts/*.replay "$seeds/replay_script/"
for f in "$seeds"/game/{pdm,pcd,pzd,wmg}.gms; do
  [ -f "$f" ] || continue
  tail -n +2 "$f" >"$seeds/saved_maps/$(basename "$f")"
  { printf '\0'; cat "$f"; } >"$seeds/protected_file/$(basename "$f")"
done
python3 -c 'import json,sys; print(json.dumps({"wmg_mi_state": "0,0"}))' >"$seeds/saved_maps/grid"

mkdir -p "$build/artifacts" "$build/corpus"
failed=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  log="$build/fuzz_$t.log"
  if "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 -print_final_stats=1 \
      -artifact_prefix="$build/artifacts/$t-" "$corpus" "$seeds/$t" >"$log" 2>&1; then
    echo "fuzz $t: $(grep -E '^Done' "$log" || tail -n 1 "$log")"
  else
    echo "fuzz $t: FAILED, input kept in $build/artifacts/ (log $log)"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -n 5 || true
    failed=1
  fi
done
exit "$failed"
