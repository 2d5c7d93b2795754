#!/usr/bin/env bash
# The portable part on Windows: the core, its tests and tessimo-cli built with MinGW-w64 and run
# under Wine. The core tests must pass there, and tessimo-cli must print byte for byte what the
# Linux build prints on the shipped history.
#   scripts/windows-test.sh LINUX-BUILD-FOLDER    (a build that has bin/tessimo-cli)
set -euo pipefail
cd "$(dirname "$0")/.."

linux_build=${1:?usage: $0 LINUX-BUILD-FOLDER}
linux_cli="$linux_build/bin/tessimo-cli"
[ -x "$linux_cli" ] || { echo "no $linux_cli: build it first" >&2; exit 2; }
jobs=$(nproc 2>/dev/null || echo 2)

echo "== Windows build (MinGW-w64): core, core tests, tessimo-cli"
cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DTESSIMO_WERROR=ON -DTESSIMO_BUILD_GUI=OFF -DTESSIMO_BUILD_TESTS=ON \
  >/dev/null
cmake --build build/windows -j "$jobs"

# Wine gets a prefix of its own, made and removed here, and no windows or debug chatter. It maps
# Windows file names onto Linux ones through the locale's character set: without a UTF-8 locale
# (LANG unset, as in containers and minimal systems) it cannot name a file 当せんデータ.
work=$(mktemp -d)
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
export LC_ALL=C.UTF-8
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
wineboot --init >/dev/null 2>&1 || true

echo "== Core tests under Wine"
ctest --test-dir build/windows --output-on-failure | tee build/windows/ctest.log

echo "== tessimo-cli under Wine against the Linux build"
windows_cli=build/windows/bin/tessimo-cli.exe
failed=0
compare() {
  local name=$1
  shift
  "$linux_cli" "$@" >"$work/linux.out"
  wine "$windows_cli" "$@" >"$work/windows.out" 2>"$work/windows.err"
  if cmp -s "$work/linux.out" "$work/windows.out"; then
    echo "same bytes: tessimo-cli $* ($(wc -c <"$work/linux.out") bytes)"
  else
    echo "DIFFERENT: tessimo-cli $*" >&2
    cat "$work/windows.err" >&2
    cmp "$work/linux.out" "$work/windows.out" >&2 || true
    failed=1
  fi
}
# Each program reads the history shipped beside it, found from its own location.
compare read read
compare predict predict --bayes
compare backtest backtest --bayes

# A folder and a file named in Japanese, given on the command line.
japanese="$work/当せんデータ"
mkdir -p "$japanese"
cp res/Numbers3data_all.csv "$japanese/ナンバーズ3.csv"
linux_read=$("$linux_cli" read "$japanese/ナンバーズ3.csv")
windows_read=$(wine "$windows_cli" read "$(winepath -w "$japanese/ナンバーズ3.csv" 2>/dev/null)")
if [ "$linux_read" = "$windows_read" ]; then
  echo "same bytes: tessimo-cli read …/当せんデータ/ナンバーズ3.csv"
else
  echo "DIFFERENT: reading from a Japanese-named folder" >&2
  printf 'linux:\n%s\nwindows:\n%s\n' "$linux_read" "$windows_read" >&2
  failed=1
fi
exit $failed
