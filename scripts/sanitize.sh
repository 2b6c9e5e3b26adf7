#!/usr/bin/env bash
# Builds the whole program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer
# into build-asan/ and runs every test (windows offscreen); any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh build-asan -DFERROWYN_SANITIZE=ON
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan_suppressions.txt:print_suppressions=0"
ctest --test-dir build-asan --output-on-failure -j "$(nproc)"
