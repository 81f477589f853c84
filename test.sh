#!/usr/bin/env bash
# Installs what is missing, builds the dev configuration (ASan + UBSan) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/env.sh
./scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev
ctest --preset dev -j "$(nproc)" "$@"
