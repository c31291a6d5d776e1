#!/usr/bin/env bash
# scripts/build in a folder that scripts/test configured with QV_WARNINGS_AS_ERRORS=ON: without
# the variable it compiles without -Werror, with it again with -Werror, and it configures again
# only when the setting changes. Nothing is compiled: the target asked for is CMake's "help",
# and the flags are read from the command ninja would run for one of the program's files.
set -euo pipefail
source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
object=src/platform/CMakeFiles/platform.dir/files.cpp.o

fail() { echo "FAIL: $*" >&2; exit 1; }
build() { BUILD_DIR="$scratch" "$source_dir/scripts/build" help >/dev/null; }
cached() { sed -n 's/^QV_WARNINGS_AS_ERRORS:BOOL=//p' "$scratch/CMakeCache.txt"; }
compiled() { # ON when the file is compiled with -Werror
  if ninja -C "$scratch" -t commands "$object" | tail -n 1 | grep -q -- ' -Werror '; then echo ON; else echo OFF; fi
}
configured() { stat -c %y "$scratch/build.ninja"; }
expect() { # setting: the cache and the compile command agree with it
  [ "$(cached)" = "$1" ] || fail "$2: the cache holds QV_WARNINGS_AS_ERRORS=$(cached), not $1"
  [ "$(compiled)" = "$1" ] || fail "$2: -Werror is $(compiled) in the compile command, not $1"
}

unset QV_WARNINGS_AS_ERRORS
QV_WARNINGS_AS_ERRORS=ON build
expect ON "as scripts/test builds"
build
expect OFF "without the variable, after ON"
before="$(configured)"
build
[ "$(configured)" = "$before" ] || fail "configured again with the setting unchanged"
QV_WARNINGS_AS_ERRORS=ON build
expect ON "with the variable again"
echo "build flag: ON, then OFF without the variable, ON again; no needless configure"
