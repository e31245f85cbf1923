#!/usr/bin/env bash
# Installs what is missing, builds, and opens the bundled sample label.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -x build/bin/tessaryn ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/bin/tessaryn samples/cable-marking.kql
fi
exec build/bin/tessaryn-cli info samples/cable-marking.kql
