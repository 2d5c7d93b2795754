#!/usr/bin/env bash
# Installs what is missing, builds Tessimo (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc 2>/dev/null || echo 2)"

if [ -x build/release/bin/Tessimo ]; then
  exec build/release/bin/Tessimo "$@"
fi
exec build/release/bin/tessimo-cli read
