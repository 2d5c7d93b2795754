# SPDX-License-Identifier: MIT
# Sourced by the Windows scripts after they made "$work" (a folder of their own): Wine gets a
# prefix there, made now and removed with "$work" on exit, and no windows of its own or debug
# chatter. Wine maps Windows file names onto Linux ones through the locale's character set:
# without a UTF-8 locale (LANG unset, as in containers and minimal systems) it cannot name a
# file 当せんデータ.
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
end_wine_session() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap end_wine_session EXIT
wineboot --init >/dev/null 2>&1 || true
