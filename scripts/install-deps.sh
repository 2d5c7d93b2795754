#!/usr/bin/env bash
# Installs the Debian 12 packages Tessimo needs to build, run and test. Quick when they are
# all there already: apt-get runs only for missing packages.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fonts for the Japanese interface and the report
  fonts-noto-cjk fonts-ipafont-gothic
  # running the real window headless
  xvfb xauth imagemagick xdotool
  # fuzzing and static analysis
  clang libclang-rt-14-dev clang-tidy cppcheck
)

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
