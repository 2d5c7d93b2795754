# SPDX-License-Identifier: MIT
# The newest release in CHANGELOG.md is the version and date the build makes its packages and
# AppStream metadata with. Run as: cmake -DCHANGELOG=… -DVERSION=… -DDATE=… -P CheckChangelog.cmake
file(STRINGS "${CHANGELOG}" releases ENCODING UTF-8 REGEX "^## [0-9]")
list(GET releases 0 newest)
set(expected "## ${VERSION} — ${DATE}")
if(NOT newest STREQUAL expected)
  message(FATAL_ERROR "CHANGELOG.md's newest release is '${newest}', the build's is '${expected}'")
endif()
