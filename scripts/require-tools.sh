# SPDX-License-Identifier: MIT
# Sourced by the scripts: require_tools TOOL... names every missing tool and the command that
# installs it, before any work is done.
require_tools() {
  local missing=() tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || missing+=("$tool")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "$0: missing ${missing[*]}; install with: scripts/install-deps.sh test" >&2
    exit 2
  fi
}
