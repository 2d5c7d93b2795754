#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Tessimo for Windows (x64, MinGW-w64) against a Windows Qt made by scripts/windows-qt.sh.
#   scripts/windows-build.sh QT-FOLDER BUILD-FOLDER [CMAKE OPTIONS...]
# The programs land in BUILD-FOLDER/bin with everything they load beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/require-tools.sh
source "$(dirname "$(realpath "$0")")/require-tools.sh"
require_tools cmake ninja x86_64-w64-mingw32-g++-posix

qt=${1:?usage: $0 QT-FOLDER BUILD-FOLDER [CMAKE OPTIONS...]}
build=${2:?usage: $0 QT-FOLDER BUILD-FOLDER [CMAKE OPTIONS...]}
shift 2
jobs=$(nproc 2>/dev/null || echo 2)
mkdir -p "$build"
work_log="$build/configure.log"

# Qt's own CMake wrapper finds the cached Qt; it chain-loads the project's toolchain, named every
# time, since the cached Qt otherwise loads the one it was built with.
"$qt/bin/qt-cmake" -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/cmake/toolchains/mingw-w64-x86_64.cmake" \
  -DTESSIMO_QT_TRANSLATIONS=/usr/share/qt6/translations "$@" >"$work_log" 2>&1 ||
  { cat "$work_log" >&2; exit 1; }
cmake --build "$build" -j "$jobs"
