#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what building and running need, builds Tessimo (Release, without tests and
# benchmarks) and starts it. The program needs a graphical session (X11 or Wayland).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh run
cmake -S . -B build/app -G Ninja -DCMAKE_BUILD_TYPE=Release -DTESSIMO_BUILD_TESTS=OFF \
  -DTESSIMO_BUILD_BENCH=OFF >/dev/null
cmake --build build/app -j "$(nproc 2>/dev/null || echo 2)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Tessimo is built (build/app/bin/Tessimo) but needs a graphical session to start:" >&2
  echo "run this from a desktop terminal, or under xvfb-run for a headless check." >&2
  exit 1
fi
exec build/app/bin/Tessimo "$@"
