#!/usr/bin/env bash
# Installs the Debian 12 packages Tessimo needs. Quick when they are all there already:
# apt-get runs only for missing packages.
#   scripts/install-deps.sh run    building and running the program (the default)
#   scripts/install-deps.sh test   that, and everything the tests, fuzzing and packaging need
set -euo pipefail

mode=${1:-run}
packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  # at run time: Japanese fonts, certificates for the HTTPS import, a browser opener
  fonts-noto-cjk fonts-ipafont-gothic ca-certificates xdg-utils
)
if [ "$mode" = test ]; then
  packages+=(
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev
    # running the real window headless
    xvfb xauth imagemagick xdotool
    # fuzzing and static analysis
    clang libclang-rt-14-dev clang-tidy cppcheck
    # checking the installed files and building the package
    desktop-file-utils appstream dpkg-dev file
    # the Windows build of the core and tessimo-cli, run under Wine
    g++-mingw-w64-x86-64-posix googletest wine wine64
  )
elif [ "$mode" != run ]; then
  echo "usage: $0 [run|test]" >&2
  exit 2
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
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
