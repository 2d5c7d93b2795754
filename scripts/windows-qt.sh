#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Qt that Tessimo for Windows runs on, once, from Debian's own source of the Qt the
# Linux build uses, cross-compiled with MinGW-w64. The result is cached by version and options:
#   ${XDG_CACHE_HOME:-~/.cache}/tessimo/windows-qt/<version>-<options hash>
# A second run finds the cache and does nothing. Prints the cached Qt's folder on its last line.
#   scripts/windows-qt.sh            build (or find) the cache
#   scripts/windows-qt.sh --prefix   only print where the cache is (built or not)
#
# Only Debian's archive is asked: apt-get fetches the source package through the system's own
# configured archive (its signed index vouches for the files' checksums), and dpkg-source checks
# the files against the .dsc before it unpacks them and applies Debian's patches.
set -euo pipefail
cd "$(dirname "$0")/.."
project=$PWD

qt_package=qt6-base
qt_version=6.4.2+dfsg-10
jobs=$(nproc 2>/dev/null || echo 2)

# What the program uses of Qt, and no more: Core, Gui, Widgets, Network (the import), Concurrent,
# Test (the window tests under Wine), the Windows platform plugin, its style, Schannel for TLS.
configure_options=(
  -xplatform win32-g++ -qt-host-path /usr -release -shared -nomake tests -nomake examples
  -no-opengl -no-dbus -no-feature-sql -no-feature-printsupport -no-feature-xml
  -no-feature-tabletevent -no-feature-direct2d -schannel -no-openssl -qt-zlib -qt-pcre
  -qt-harfbuzz -qt-libpng -no-libjpeg -no-freetype -no-pkg-config
)

# The toolchain Qt is built with; kept inside the cache, since Qt's own CMake files name it.
toolchain_text='# MinGW-w64 (posix threads) for the cached Windows Qt. Packages are searched in the
# sysroot and on the host, so that Debian'"'"'s host Qt (moc, rcc, uic) is found.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
'
# Debian 12's Qt 6.4 does not link the Windows platform plugin without Direct2D: the DirectWrite
# font database it then names lives in the Direct2D plugin only.
directwrite_fix='s/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/'

options_hash=$(printf '%s\n' "${configure_options[*]}" "$toolchain_text" "$directwrite_fix" |
  sha256sum | cut -c1-12)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/tessimo/windows-qt
prefix=$cache_root/$qt_version-$options_hash

if [ "${1:-}" = --prefix ]; then
  echo "$prefix"
  exit 0
fi
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

for tool in x86_64-w64-mingw32-g++-posix dpkg-source apt-get /usr/lib/qt6/libexec/moc; do
  command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/install-deps.sh test)" >&2; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/tessimo-windows-qt.XXXXXX")
trap 'rm -rf "$work"' EXIT
echo "== Windows Qt $qt_version: not cached; building it into $prefix (about 30 to 60 minutes)"

# apt with sources, lists and downloads of its own: the system's configuration is not touched.
# The source entry is the system's own archive for the release, as a deb-src line.
archive=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' 'Component: main' |
  awk '$2 == "bookworm" && !found { print $1; found = 1 }')  # reads all: no SIGPIPE
[ -n "$archive" ] || { echo "$0: no bookworm main entry in the system's apt sources" >&2; exit 2; }
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/src"
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive bookworm main" \
  >"$work/sources.list"
apt_private=(-o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/none"
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o "Debug::NoLocking=1")
if [ "$(id -u)" -eq 0 ]; then
  apt_private+=(-o "APT::Sandbox::User=root")
fi
apt-get "${apt_private[@]}" -qq update
(cd "$work/src" && apt-get "${apt_private[@]}" -qq source --download-only "$qt_package=$qt_version")
dsc=$(ls "$work"/src/*.dsc)
# apt checked the .dsc against the signed index; every file it names is checked against it here
# (and again by dpkg-source, which then applies Debian's patches).
awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 } on { print $1 "  " $3 }' "$dsc" \
  >"$work/checksums"
[ -s "$work/checksums" ] || { echo "$0: $dsc names no files" >&2; exit 1; }
(cd "$work/src" && sha256sum --quiet -c "$work/checksums")
(cd "$work/src" && dpkg-source -x "$dsc" qt >"$work/unpack.log" 2>&1) ||
  { cat "$work/unpack.log" >&2; exit 1; }
src=$work/src/qt
echo "source checked and unpacked: $(basename "$dsc"), $(wc -l <"$src/debian/patches/series") patches"

sed -i "$directwrite_fix" "$src/src/plugins/platforms/windows/qwindowsintegration.cpp"
grep -q 'QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)' \
  "$src/src/plugins/platforms/windows/qwindowsintegration.cpp" ||
  { echo "$0: the DirectWrite fix did not apply" >&2; exit 1; }

# The toolchain stays where Qt's own CMake files name it; the staging folder becomes the prefix
# only when the install is complete, so an interrupted build leaves no half cache.
toolchain=$cache_root/mingw-w64-toolchain-$options_hash.cmake
staging=$prefix.partial
rm -rf "$staging"
mkdir -p "$staging/share"
printf '%s' "$toolchain_text" >"$toolchain"
mkdir -p "$work/build"
(
  cd "$work/build"
  "$src/configure" -prefix "$prefix" "${configure_options[@]}" -- \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"$work/configure.log" 2>&1 ||
    { tail -40 "$work/configure.log" >&2; exit 1; }
) || exit 1
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
  { tail -60 "$work/build.log" >&2; exit 1; }
cmake --install "$work/build" --prefix "$staging" >/dev/null
cp "$src/LICENSES/LGPL-3.0-only.txt" "$src/LICENSES/GPL-3.0-only.txt" "$staging/share/" 2>/dev/null || true
cp "$dsc" "$src/debian/patches/series" "$staging/share/"
printf '%s\n' "Qt $qt_version (Debian source package $qt_package), cross-built for Windows x64" \
  "configure: ${configure_options[*]}" >"$staging/share/BUILD-INFO.txt"
touch "$staging/.complete"
rm -rf "$prefix"
mv "$staging" "$prefix"
echo "$prefix"
