#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the build into a temporary prefix and uses it as a user would: the desktop entry
# and the AppStream data validate, the installed programs read the installed history, and
# everything they write goes to the user's data folder, nothing to the install.
#   install-test.sh BUILD_DIR
set -euo pipefail

build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
home=$work/home
mkdir -p "$home"
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

desktop=$(ls "$prefix"/share/applications/*.desktop)
metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml)
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate $metainfo"
appid=$(basename "$desktop" .desktop)
for size in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$appid.png
  kind=$(file "$icon")
  grep -q "PNG image data, $size x $size" <<<"$kind" || fail "icon $icon"
done
[ -s "$prefix/share/man/man1/tessimo-cli.1" ] || fail "no man page"
grep -q "^\.I $prefix/share/tessimo\$" "$prefix/share/man/man1/tessimo-cli.1" ||
  fail "the man page does not name the installed history's folder $prefix/share/tessimo"
[ -x "$prefix/bin/Tessimo" ] && [ -x "$prefix/bin/tessimo-cli" ] || fail "programs missing"

# The install is read-only from here on, as /usr is for a user.
chmod -R a-w "$prefix"
listing() { (cd "$prefix" && find . -printf '%p %s %T@\n' | sort); }
before=$(listing)
export HOME=$home XDG_DATA_HOME= XDG_CONFIG_HOME=

out=$("$prefix/bin/tessimo-cli" read)
grep -qx $'records\t7054' <<<"$out" || fail "installed tessimo-cli read: $out"
version=$("$prefix/bin/tessimo-cli" --version)
grep -qx "tessimo-cli [0-9.]*" <<<"$version" || fail "--version"

# An import goes to the user's data folder, created on first use.
head -3 "$prefix/share/tessimo/Numbers3data_all.csv" > "$work/two-draws.csv"
"$prefix/bin/tessimo-cli" import --file "$work/two-draws.csv" >/dev/null || fail "import --file"
[ -f "$home/.local/share/Tessimo/numbers3jnb.csv" ] || fail "no numbers3jnb.csv in the user's folder"

# The installed program starts (offscreen) and runs until it is stopped: once it holds its
# single-instance lock, a SIGTERM must be what ends it. It writes nothing to the install.
runtime=$work/runtime
mkdir -m 700 "$runtime"
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$runtime "$prefix/bin/Tessimo" &
program=$!
for _ in $(seq 600); do
  [ -e "$runtime/Tessimo-SingleInstance" ] || ! kill -0 "$program" 2>/dev/null && break
  sleep 0.1
done
kill -TERM "$program" 2>/dev/null || true
set +e
wait "$program"
status=$?
set -e
[ "$status" -eq 143 ] || fail "the installed program ended with status $status instead of running"

[ "$(listing)" = "$before" ] || fail "something was written into the install"
echo "install test: 1 passed, 0 failed"
