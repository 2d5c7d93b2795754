#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Tessimo and runs every test twice: an optimised build with warnings as errors, and a
# build with AddressSanitizer and UndefinedBehaviorSanitizer. The tests of what runs on more
# than one thread (the replays, the imports, the backtest command) run a third time under
# ThreadSanitizer. Then the core tests and
# tessimo-cli built for Windows and run under Wine, static analysis, and a short run of every
# fuzz target (with every input that once failed).
#   scripts/test.sh          all of it
#   scripts/test.sh quick    formatting, the optimised build and the core tests (seconds)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen
runtime_dir=$(mktemp -d)
chmod 700 "$runtime_dir"
export XDG_RUNTIME_DIR="$runtime_dir"
trap 'rm -rf "$runtime_dir"' EXIT

echo "== Formatting (.clang-format)"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
# Each first line read whole into a variable, so no pipe into grep can die of SIGPIPE.
scripts/check-includes.sh
unlicensed=$(git ls-files '*.cpp' '*.h' | while read -r file; do
  first=$(head -n 1 -- "$file")
  [ "$first" = '// SPDX-License-Identifier: MIT' ] || echo "$file"
done)
[ -z "$unlicensed" ] || { echo "no SPDX line at the top of: $unlicensed" >&2; exit 1; }

echo "== Release build"
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSIMO_WERROR=ON \
  -DTESSIMO_BUILD_TESTS=ON -DTESSIMO_BUILD_BENCH=ON >/dev/null
cmake --build build/release -j "$jobs"
if [ "${1:-}" = quick ]; then
  ctest --test-dir build/release --output-on-failure -j "$jobs" -L core
  exit 0
fi
ctest --test-dir build/release --output-on-failure -j "$jobs" | tee build/release/ctest.log

echo "== Sanitizer build (address, undefined)"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSIMO_WERROR=ON \
  -DTESSIMO_SANITIZE=ON -DTESSIMO_BUILD_TESTS=ON -DTESSIMO_BUILD_BENCH=OFF >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/sanitize --output-on-failure -j "$jobs" | tee build/sanitize/ctest.log

echo "== ThreadSanitizer: the replays, the imports and the backtest command"
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSIMO_WERROR=ON \
  -DTESSIMO_SANITIZE_THREAD=ON -DTESSIMO_BUILD_TESTS=ON -DTESSIMO_BUILD_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs" --target tessimo_core_tests tessimo_storage_tests \
  tessimo_gui_tests tessimo-cli tessimo-import
TSAN_OPTIONS="halt_on_error=1 exitcode=66 suppressions=$PWD/tests/tsan-qt.supp" \
  ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L threaded | tee build/tsan/ctest.log

echo "== Packages (.deb and the portable folder)"
rm -rf build/release/packages
(cd build/release && cpack -G DEB -B packages >/dev/null)
deb=$(ls build/release/packages/tessimo_*.deb)
# Read whole before grep looks: a grep -q that leaves at the first match would kill the writer
# with SIGPIPE, and pipefail would call that a failure.
depends=$(dpkg-deb -f "$deb" Depends)
grep -q "libqt6widgets6" <<<"$depends" || { echo "no computed Depends in $deb" >&2; exit 1; }
man_page=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man1/tessimo-cli.1)
grep -qx '\.I /usr/share/tessimo' <<<"$man_page" ||
  { echo "the man page in $deb does not name /usr/share/tessimo" >&2; exit 1; }
copyright=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/tessimo/copyright)
grep -qx 'License: MIT' <<<"$copyright" ||
  { echo "$deb has no machine-readable copyright file with the MIT license" >&2; exit 1; }
cmake --build build/release --target portable >/dev/null
ls build/release/tessimo-*-portable.tar.gz

scripts/windows-test.sh build/release

echo "== Static analysis"
scripts/static-analysis.sh build/release

echo "== Fuzz smoke run"
scripts/fuzz.sh "${TESSIMO_FUZZ_SECONDS:-10}"

passed=$(cat build/release/ctest.log build/sanitize/ctest.log build/tsan/ctest.log build/windows/ctest.log |
  sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' | awk '{ sum += $1 } END { print sum }')
echo "all test runs: $passed passed, 0 failed"
