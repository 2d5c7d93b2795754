#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 10), starting from
# the seed corpus and replaying every saved crash input first.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/require-tools.sh
source "$(dirname "$(realpath "$0")")/require-tools.sh"
require_tools cmake ninja clang++

seconds=${1:-10}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(csv_reader draw_date settings_text backtest_report)
fi

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTESSIMO_FUZZ=ON -DTESSIMO_BUILD_GUI=OFF -DTESSIMO_BUILD_TESTS=OFF -DTESSIMO_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc 2>/dev/null || echo 2)" --target $(printf 'fuzz_%s ' "${targets[@]}")

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  binary=build/fuzz/bin/fuzz_$target
  [ -x "$binary" ] || { echo "missing $binary" >&2; exit 1; }
  regressions=fuzz/regressions/$target
  if compgen -G "$regressions/*" >/dev/null; then
    echo "== $target: saved inputs"
    "$binary" "$regressions"/* >/dev/null 2>&1 || { "$binary" "$regressions"/*; exit 1; }
  fi
  # A failing input of an earlier run is kept in fuzz/regressions once understood; a stale one
  # here must not fail this run.
  rm -f build/fuzz/crash-"$target"-*
  echo "== $target: ${seconds}s"
  corpus=build/fuzz/corpus/$target
  mkdir -p "$corpus"
  "$binary" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="build/fuzz/crash-$target-" "$corpus" "fuzz/corpus/$target" 2>&1 |
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|#[0-9]+ +DONE)|ERROR|SUMMARY|Test unit written" || true
  if compgen -G "build/fuzz/crash-$target-*" >/dev/null; then
    echo "fuzz_$target found a failing input: build/fuzz/crash-$target-*" >&2
    exit 1
  fi
done
