#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clang-tidy (checks in .clang-tidy) and cppcheck over src/, using the compile commands of the
# release build. Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/require-tools.sh
source "$(dirname "$(realpath "$0")")/require-tools.sh"
require_tools run-clang-tidy cppcheck

build=${1:-build/release}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: build first" >&2; exit 1; }

echo "== clang-tidy"
run-clang-tidy -p "$build" -quiet -j "$(nproc 2>/dev/null || echo 2)" "$(pwd)/src/" >"$build/clang-tidy.log" 2>&1 ||
  { grep -E "warning:|error:" "$build/clang-tidy.log" | sort -u; exit 1; }

echo "== cppcheck"
cppcheck --project="$build/compile_commands.json" --enable=warning,performance,portability --inline-suppr \
  --quiet --error-exitcode=1 "--file-filter=src/*" -ibuild
