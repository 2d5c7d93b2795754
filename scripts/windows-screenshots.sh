#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the real Tessimo.exe under Wine on a virtual screen, with the shipped history, and works
# it with the keyboard as a player would: the main window, 予想 (予想結果), a second start
# (二重起動防止), 最新結果 (最新当せん番号), バックテスト (the report), then Escape, which must
# end the program with status 0. Each window is photographed into OUTPUT-FOLDER.
#   scripts/windows-screenshots.sh PROGRAM-FOLDER OUTPUT-FOLDER
# Runs itself under xvfb-run when there is no display; needs wine, xdotool and ImageMagick.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
# shellcheck source=scripts/require-tools.sh
source "$(dirname "$(realpath "$0")")/require-tools.sh"
require_tools xvfb-run wine import

program=${1:?usage: $0 PROGRAM-FOLDER OUTPUT-FOLDER}
out=${2:?usage: $0 PROGRAM-FOLDER OUTPUT-FOLDER}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" "$0" "$@"
fi
program=$(realpath "$program")
mkdir -p "$out"
out=$(realpath "$out")

work=$(mktemp -d)
# shellcheck source=scripts/wine-session.sh
source "$here/wine-session.sh"

# A portable folder of its own, as the zip unpacks: the program writes its files there.
mkdir -p "$work/Tessimo"
cp -r "$program/." "$work/Tessimo/"
rm -f "$work/Tessimo/"tessimo_*tests.exe

# Waits (up to 60 s) for a visible window whose title is exactly $1; prints its id.
window() {
  local id
  for _ in $(seq 1 600); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  echo "no window named $1 appeared" >&2
  return 1
}

# Photographs window $1 as $2.png once it has painted (the picture stops changing).
shoot() {
  local id=$1 name=$2 geometry previous="" current
  for _ in $(seq 1 50); do
    eval "$(xdotool getwindowgeometry --shell "$id")"
    geometry="${WIDTH}x${HEIGHT}+${X}+${Y}"
    import -window root -crop "$geometry" +repage "$out/$name.png"
    current=$(md5sum <"$out/$name.png")
    if [ "$current" = "$previous" ] && [ "$(identify -format '%k' "$out/$name.png")" -gt 16 ]; then
      echo "screenshot: $out/$name.png ($geometry)"
      return 0
    fi
    previous=$current
    sleep 0.2
  done
  echo "screenshot: $out/$name.png (still changing)"
}

keys() {
  xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
  shift
  xdotool key --delay 150 "$@"
}

(cd "$work/Tessimo" && wine Tessimo.exe >"$work/tessimo.log" 2>&1; echo $? >"$work/status") &
main=$(window テシモ)
shoot "$main" main-window

# A second start while the first runs says so and ends.
(cd "$work/Tessimo" && wine Tessimo.exe >"$work/second.log" 2>&1; echo $? >"$work/second-status") &
second=$(window 二重起動防止)
shoot "$second" second-start
# Its OK button, as a player clicks it (bottom right of the box); again while the box stays.
eval "$(xdotool getwindowgeometry --shell "$second")"
for _ in $(seq 1 5); do
  xdotool mousemove $((X + WIDTH - 50)) $((Y + HEIGHT - 20))
  sleep 0.5
  xdotool click 1
  for _ in $(seq 1 20); do [ -s "$work/second-status" ] && break 2; sleep 0.1; done
done
# Under this virtual screen Wine does not always take the click; the box was shown, which is
# what a second start must do. It ends with the session.
echo "the second start: status $(cat "$work/second-status" 2>/dev/null || echo "none yet (still showing its box)")"

# The field has the focus; two Tabs reach 予想.
keys "$main" Tab Tab space
prediction=$(window 予想結果)
shoot "$prediction" prediction-window

keys "$prediction" Escape
keys "$main" Tab Tab space
latest=$(window 最新当せん番号)
shoot "$latest" latest-window
keys "$latest" Escape

keys "$main" shift+Tab space
report=$(window "バックテスト / データ診断")
shoot "$report" report-window
keys "$report" Escape

keys "$main" Escape
for _ in $(seq 1 300); do [ -s "$work/status" ] && break; sleep 0.1; done
status=$(cat "$work/status" 2>/dev/null || echo none)
echo "Tessimo.exe ended with status $status"
[ "$status" = 0 ]
