#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tessimo for Windows, built here and proven under Wine: the whole program built with MinGW-w64
# against the cached Windows Qt (scripts/windows-qt.sh builds it the first time), its core,
# storage, window and import tests run under Wine, tessimo-cli compared byte for byte with the
# Linux build, the real Tessimo.exe started with the shipped history and photographed, and the
# zip and the installer made, installed, started and uninstalled.
#   scripts/windows-test.sh LINUX-BUILD-FOLDER    (a build that has bin/tessimo-cli)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/require-tools.sh
source "$(dirname "$(realpath "$0")")/require-tools.sh"
require_tools xvfb-run wine winepath

linux_build=${1:?usage: $0 LINUX-BUILD-FOLDER}
linux_cli="$linux_build/bin/tessimo-cli"
[ -x "$linux_cli" ] || { echo "no $linux_cli: build it first" >&2; exit 2; }
# Wine draws the windows (the window tests, Tessimo.exe, the installed program) on a virtual
# screen of its own.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" "$@"
fi

echo "== Windows Qt"
qt=$(scripts/windows-qt.sh | tail -n 1)
echo "cached in $qt"

echo "== Windows build (MinGW-w64): Tessimo.exe, tessimo-cli.exe, tessimo-import.exe, tests"
scripts/windows-build.sh "$qt" build/windows -DTESSIMO_WERROR=ON -DTESSIMO_BUILD_TESTS=ON

work=$(mktemp -d)
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh

echo "== Core, storage, window and import tests under Wine"
ctest --test-dir build/windows --output-on-failure | tee build/windows/ctest.log

echo "== tessimo-cli under Wine against the Linux build"
windows_cli=build/windows/bin/tessimo-cli.exe
failed=0
same() {
  local what=$1
  if cmp -s "$work/linux.out" "$work/windows.out"; then
    echo "same bytes: $what ($(wc -c <"$work/linux.out") bytes)"
  else
    echo "DIFFERENT: $what" >&2
    cat "$work/windows.err" >&2
    cmp "$work/linux.out" "$work/windows.out" >&2 || true
    failed=1
  fi
}
compare() {
  "$linux_cli" "$@" >"$work/linux.out"
  wine "$windows_cli" "$@" >"$work/windows.out" 2>"$work/windows.err"
  same "tessimo-cli $*"
}
# Each program reads the history shipped beside it, found from its own location.
compare read
compare predict --bayes
compare backtest --bayes

# A folder and a file named in Japanese, given on the command line.
japanese="$work/当せんデータ"
mkdir -p "$japanese"
cp res/Numbers3data_all.csv "$japanese/ナンバーズ3.csv"
"$linux_cli" read "$japanese/ナンバーズ3.csv" >"$work/linux.out"
wine "$windows_cli" read "$(winepath -w "$japanese/ナンバーズ3.csv" 2>/dev/null)" \
  >"$work/windows.out" 2>"$work/windows.err"
same "tessimo-cli read …/当せんデータ/ナンバーズ3.csv"

# import --file and --undo, each program in a portable folder of its own holding the same files:
# the same messages, and the same stored file afterwards.
for side in linux windows; do
  mkdir -p "$work/$side-folder"
  cp res/Numbers3data_all.csv "$work/$side-folder/"
  head -n 7001 res/Numbers3data_all.csv >"$work/$side-folder/numbers3jnb.csv"
done
cp "$linux_build/bin/tessimo-cli" "$linux_build/bin/tessimo-import" "$work/linux-folder/"
cp -r build/windows/bin/. "$work/windows-folder/"
rm -f "$work/windows-folder/"tessimo_*tests.exe
{ head -n 1 res/Numbers3data_all.csv; tail -n 60 res/Numbers3data_all.csv; } >"$work/new.csv"
for step in "import --file new.csv" "import --undo" "import --undo"; do
  # shellcheck disable=SC2086 # the step is words
  (cd "$work/linux-folder" && ./tessimo-cli ${step/new.csv/../new.csv}) >"$work/linux.out" 2>&1
  # shellcheck disable=SC2086
  (cd "$work/windows-folder" && wine ./tessimo-cli.exe ${step/new.csv/..\\new.csv}) \
    >"$work/windows.out" 2>"$work/windows.err"
  same "tessimo-cli $step (message)"
  cp "$work/linux-folder/numbers3jnb.csv" "$work/linux.out"
  cp "$work/windows-folder/numbers3jnb.csv" "$work/windows.out"
  same "tessimo-cli $step (numbers3jnb.csv)"
done

echo "== Tessimo.exe under Wine, as a player starts it"
scripts/windows-screenshots.sh build/windows/bin build/windows/screenshots || failed=1

echo "== Windows packages: the zip and the installer"
scripts/windows-package.sh build/windows
scripts/windows-package-test.sh build/windows || failed=1
exit $failed
