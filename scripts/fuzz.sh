#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan + libFuzzer) and runs each for a bounded
# time: FUZZ_SECONDS each (default 30). A property that fails stops with a crash file.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-30}
build=build-fuzz
cmake -S fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)"
# The seeds come from the tests' fixtures; a fresh folder so no seed outlives its fixture.
rm -rf "$build/seeds"
"$build/fixtures/write_seeds" "$build/seeds"
status=0
# Every target the build made: fuzz/CMakeLists.txt lists them.
for fuzzer in "$build"/*_fuzz; do
  target=$(basename "$fuzzer" _fuzz)
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== fuzzing $target for ${seconds}s"
  if ! "$build/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$build/${target}-" "$corpus" "$build/seeds/$target" \
      > "$build/$target.log" 2>&1; then
    echo "FAILED: $target (see $build/$target.log)"
    tail -n 40 "$build/$target.log"
    status=1
  else
    grep -E 'stat::number_of_executed_units' "$build/$target.log" || true
  fi
done
exit $status
