#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows packages, from a Windows build (scripts/windows-build.sh):
#   BUILD/packages/Tessimo-<version>-windows-x64.zip   unzip and run; its folder is the data folder
#   BUILD/packages/Tessimo-<version>-setup.exe         per-user installer (NSIS)
# Both hold the same folder: the three programs, the shipped history, the Qt and MinGW-w64 DLLs
# and plugins they load (and no others), the icon, and NOTICES.txt (the licenses, and where Qt's
# source comes from).
#   scripts/windows-package.sh BUILD-FOLDER
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:?usage: $0 BUILD-FOLDER}
# shellcheck source=scripts/require-tools.sh
source scripts/require-tools.sh
require_tools x86_64-w64-mingw32-strip x86_64-w64-mingw32-objdump zip makensis
version=$(sed -n 's/^set(TESSIMO_VERSION \(.*\))$/\1/p' CMakeLists.txt)
runtime_list="$build/windows-runtime.txt"
[ -f "$runtime_list" ] || { echo "$0: no $runtime_list: is $build a Windows build?" >&2; exit 2; }
qt=$(scripts/windows-qt.sh --prefix)

packages="$build/packages"
stage="$packages/Tessimo"
rm -rf "$packages"
mkdir -p "$stage"
for program in Tessimo.exe tessimo-cli.exe tessimo-import.exe; do
  cp "$build/bin/$program" "$stage/"
done
cp res/Numbers3data_all.csv res/windows/tessimo.ico "$stage/"
while IFS=$'\t' read -r source place; do
  mkdir -p "$stage/$(dirname "$place")"
  cp "$source" "$stage/$place"
done <"$runtime_list"
find "$stage" -name '*.exe' -o -name '*.dll' | xargs x86_64-w64-mingw32-strip --strip-unneeded

# Every DLL a program or plugin imports is either Windows' own or beside the programs.
system_dlls='^(kernel32|user32|gdi32|shell32|ole32|oleaut32|advapi32|ws2_32|comdlg32|imm32|winmm|version|netapi32|userenv|uxtheme|dwmapi|shlwapi|crypt32|secur32|ncrypt|bcrypt|iphlpapi|dnsapi|mpr|setupapi|wtsapi32|d3d9|d3d11|d3d12|dxgi|dwrite|authz|winspool\.drv|msvcrt|mswsock|cfgmgr32|shcore|rpcrt4|comctl32|winhttp|wininet|normaliz|api-ms-win-.*|ntdll)\.dll$'
missing=0
while read -r binary; do
  while read -r dll; do
    lower=${dll,,}
    if ! [[ $lower =~ $system_dlls ]] && [ ! -f "$stage/$dll" ]; then
      echo "$0: ${binary#"$stage"/} needs $dll, which is not beside it" >&2
      missing=1
    fi
  done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p')
done < <(find "$stage" -name '*.exe' -o -name '*.dll')
[ "$missing" = 0 ] || exit 1

# The notices: Tessimo's license, the shipped history's sources, Qt (LGPL-3.0, its source and
# how it was built), the MinGW-w64 runtime.
{
  echo "Tessimo $version"
  echo
  cat LICENSE
  echo
  echo "----------------------------------------------------------------------"
  echo "The shipped history (Numbers3data_all.csv)"
  echo
  sed -n '/^## The shipped history/,/^## /p' README.md | sed '1d;$d'
  echo "----------------------------------------------------------------------"
  echo "Qt"
  echo
  echo "Tessimo uses Qt 6.4.2 (Qt Core, Qt Gui, Qt Widgets, Qt Network, Qt Concurrent and their"
  echo "plugins in this folder), copyright The Qt Company Ltd. and other contributors, under the GNU Lesser"
  echo "General Public License version 3 (below). The DLLs are built unchanged but for the"
  echo "patches named here from Debian's source package of Qt, and may be replaced by other"
  echo "builds of the same version."
  echo
  sed 's/^/  /' "$qt/share/BUILD-INFO.txt"
  echo "  Source: Debian 12 (bookworm) source package qt6-base, version 6.4.2+dfsg-10"
  echo "  (qt6-base_6.4.2+dfsg-10.dsc, from Debian's archive), with Debian's patches:"
  sed 's/^/    /' "$qt/share/series"
  echo "  and one change so that the Windows platform plugin links without Direct2D:"
  echo "  src/plugins/platforms/windows/qwindowsintegration.cpp, #if QT_CONFIG(directwrite3)"
  echo "  read as #if QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)."
  echo
  echo "----------------------------------------------------------------------"
  echo "The MinGW-w64 runtime (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll): GCC's"
  echo "runtime libraries under the GPL-3.0 with the GCC Runtime Library Exception, and the"
  echo "winpthreads library under the MIT License, from Debian's MinGW-w64 packages."
  echo
  echo "----------------------------------------------------------------------"
  echo "GNU LESSER GENERAL PUBLIC LICENSE, version 3"
  echo
  cat "$qt/share/LGPL-3.0-only.txt"
  echo
  echo "----------------------------------------------------------------------"
  echo "GNU GENERAL PUBLIC LICENSE, version 3"
  echo
  cat "$qt/share/GPL-3.0-only.txt"
} | sed 's/$/\r/' >"$stage/NOTICES.txt"

zip_name="Tessimo-$version-windows-x64.zip"
(cd "$packages" && zip -qr -X "$zip_name" Tessimo)
echo "zip: $packages/$zip_name ($(du -k "$packages/$zip_name" | cut -f1) KiB)"

# The uninstaller removes exactly the files installed, by name.
filelist="$packages/installed-files.nsh"
(cd "$stage" && find . -type f | sed 's|^\./||; s|/|\\|g' | sort |
  sed 's|^\(.*\)$|  Delete "$INSTDIR\\\1"|') >"$filelist"
(cd "$stage" && find . -mindepth 1 -type d | sed 's|^\./||; s|/|\\|g' | sort -r |
  sed 's|^\(.*\)$|  RMDir "$INSTDIR\\\1"|') >>"$filelist"
setup_name="Tessimo-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DSOURCE="$(realpath "$stage")" \
  -DOUTFILE="$(realpath "$packages")/$setup_name" -DNOTICES="$(realpath "$stage/NOTICES.txt")" \
  -DFILELIST="$(realpath "$filelist")" res/windows/installer.nsi
echo "setup: $packages/$setup_name ($(du -k "$packages/$setup_name" | cut -f1) KiB)"
