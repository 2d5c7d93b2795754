#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows packages as a player meets them, under Wine: the zip unpacked and its programs run
# from there; the installer run silently (/S), the installed program started, a history imported,
# the silent uninstaller run, and what is left checked: the program gone, the player's data kept.
#   scripts/windows-package-test.sh BUILD-FOLDER     (after scripts/windows-package.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/require-tools.sh
source "$(dirname "$(realpath "$0")")/require-tools.sh"
require_tools xvfb-run wine

build=${1:?usage: $0 BUILD-FOLDER}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" "$@"
fi
version=$(sed -n 's/^set(TESSIMO_VERSION \(.*\))$/\1/p' CMakeLists.txt)
zip=$(realpath "$build/packages/Tessimo-$version-windows-x64.zip")
setup=$(realpath "$build/packages/Tessimo-$version-setup.exe")

work=$(mktemp -d)
# shellcheck source=scripts/wine-session.sh
source scripts/wine-session.sh
failed=0
check() {
  if eval "$2"; then
    echo "ok: $1"
  else
    echo "FAILED: $1" >&2
    failed=1
  fi
}

echo "== The zip"
unzip -q "$zip" -d "$work/unzipped"
(cd "$work/unzipped/Tessimo" && wine ./tessimo-cli.exe read) >"$work/read.out" 2>&1 || true
check "tessimo-cli.exe reads the shipped history from the unpacked folder" \
  "grep -q '7054' '$work/read.out'"

echo "== The installer, silently"
wine "$setup" /S
local_app_data=$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
installed=$(winepath -u "$local_app_data\\Programs\\Tessimo" 2>/dev/null)
for _ in $(seq 1 300); do [ -f "$installed/Uninstall.exe" ] && break; sleep 0.1; done
check "installed into %LOCALAPPDATA%\\Programs\\Tessimo" "[ -f '$installed/Tessimo.exe' ]"
check "the Qt platform plugin installed beside it" "[ -f '$installed/platforms/qwindows.dll' ]"
start_menu=$(winepath -u "$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs" 2>/dev/null)
check "a Start-menu entry" "[ -f '$start_menu/Tessimo.lnk' ]"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessimo' >"$work/reg.out" 2>&1 || true
check "listed among the installed programs, with a silent uninstall" \
  "grep -q 'QuietUninstallString' '$work/reg.out' && grep -q 'Tessimo' '$work/reg.out'"

echo "== The installed program"
(cd "$installed" && wine ./Tessimo.exe >/dev/null 2>&1; echo $? >"$work/status") &
for _ in $(seq 1 600); do
  main=$(xdotool search --onlyvisible --name '^テシモ$' 2>/dev/null | tail -n 1 || true)
  [ -n "$main" ] && break
  sleep 0.1
done
check "the installed Tessimo.exe opens its main window" "[ -n '$main' ]"
if [ -n "$main" ]; then
  xdotool windowactivate --sync "$main" 2>/dev/null || true
  xdotool key --window "$main" Escape
fi
for _ in $(seq 1 300); do [ -s "$work/status" ] && break; sleep 0.1; done
check "Escape ends it with status 0" "[ \"\$(cat '$work/status' 2>/dev/null)\" = 0 ]"
{ head -n 1 res/Numbers3data_all.csv; tail -n 5 res/Numbers3data_all.csv; } >"$work/new.csv"
(cd "$installed" && wine ./tessimo-cli.exe import --file "$(winepath -w "$work/new.csv")") \
  >"$work/import.out" 2>&1 || true
check "an import keeps its data in the program's folder" "[ -f '$installed/numbers3jnb.csv' ]"

echo "== The uninstaller, silently"
wine "$installed/Uninstall.exe" /S
for _ in $(seq 1 300); do [ ! -f "$installed/Tessimo.exe" ] && [ ! -f "$installed/Uninstall.exe" ] && break; sleep 0.1; done
check "the program is gone" "[ ! -e '$installed/Tessimo.exe' ] && [ ! -e '$installed/platforms' ]"
check "the Start-menu entry is gone" "[ ! -e '$start_menu/Tessimo.lnk' ]"
wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tessimo' >/dev/null 2>&1 &&
  registered=yes || registered=no
check "no longer listed among the programs" "[ $registered = no ]"
left=$(cd "$installed" 2>/dev/null && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
echo "left in the program's folder: ${left:-nothing}"
check "the player's data stay (asked first; /S answers no)" "[ -f '$installed/numbers3jnb.csv' ]"
exit $failed
