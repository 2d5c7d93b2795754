#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian 12 packages Tessimo needs. Quick when they are all there already:
# apt-get runs only for missing packages.
#   scripts/install-deps.sh run      building and running the program (the default)
#   scripts/install-deps.sh package  that, and building the .deb
#   scripts/install-deps.sh test     that, and everything the tests, fuzzing and static analysis need
set -euo pipefail

mode=${1:-run}
packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  # at run time: Japanese fonts, certificates for the HTTPS import, a browser opener
  fonts-noto-cjk fonts-ipafont-gothic ca-certificates xdg-utils
)
if [ "$mode" = package ] || [ "$mode" = test ]; then
  packages+=(dpkg-dev file)
fi
if [ "$mode" = test ]; then
  packages+=(
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # running the real window headless
    xvfb xauth imagemagick xdotool
    # the formatting check, fuzzing and static analysis
    clang-format clang libclang-rt-14-dev clang-tidy cppcheck
    # checking the installed files
    desktop-file-utils appstream
    # the Windows build of the core and tessimo-cli, run under Wine
    g++-mingw-w64-x86-64-posix googletest wine wine64 nsis zip unzip
    # the Windows Qt, built once from Debian's source package
    dpkg-dev xz-utils patch perl ninja-build
  )
elif [ "$mode" != run ] && [ "$mode" != package ]; then
  echo "usage: $0 [run|package|test]" >&2
  exit 2
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  if [ "$status" != "install ok installed" ]; then
    missing+=("$package")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
