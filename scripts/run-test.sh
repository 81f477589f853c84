#!/usr/bin/env bash
# Runs one test executable with a private HOME, XDG folders and configuration folder,
# so tests can run in parallel and never touch the user's real files.
set -euo pipefail
dir=$(mktemp -d "${TMPDIR:-/tmp}/corva-test.XXXXXXXX")
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir"/{home,config,data,cache,state,runtime,corvantis}
chmod 700 "$dir/runtime"
export HOME="$dir/home"
export XDG_CONFIG_HOME="$dir/config"
export XDG_DATA_HOME="$dir/data"
export XDG_CACHE_HOME="$dir/cache"
export XDG_STATE_HOME="$dir/state"
export XDG_RUNTIME_DIR="$dir/runtime"
export CORVANTIS_CONFIG_DIR="$dir/corvantis"
export TMPDIR="$dir"
"$@"
