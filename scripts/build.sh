#!/usr/bin/env bash
# Configures and builds into build/ with Ninja (through ccache when it is
# installed, so rebuilds and other checkouts reuse what was compiled).
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARYN_WERROR="${TESSARYN_WERROR:-OFF}" "${launcher[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build -j2 --target "$@"
else
  cmake --build build -j2
fi
