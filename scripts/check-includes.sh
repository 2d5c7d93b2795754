#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails on an #include that climbs out of its folder ("../…"): the compiler looks beside the
# including file first, so such a path would reach a layer the build hands the file no headers
# of. With no FILE, checks every tracked source but the layer probes (tests/layers), which are
# wrong on purpose.
#   scripts/check-includes.sh [FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$#" -eq 0 ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^tests/layers/')
else
  files=("$@")
fi
climbing=$(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.\./' -- "${files[@]}" || true)
if [ -n "$climbing" ]; then
  echo "includes that climb out of their folder (name the header as \"folder/Header.h\"):" >&2
  echo "$climbing" >&2
  exit 1
fi
