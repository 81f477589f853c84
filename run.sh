#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts Corvantis Pro.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/env.sh
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
program=build/release/bin/corvantis-pro
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: starting Corvantis Pro under xvfb-run."
  exec xvfb-run -a -s "-screen 0 1920x1080x24" "$program" "$@"
fi
exec "$program" "$@"
