#!/usr/bin/env bash
# Builds the checked build into build-asan/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, the fuzz targets) and runs every test under it.
# Benchmarks are left out of this build: they only measure speed; so are
# the tests in the web engine, which cannot start in a sanitized process.
set -euo pipefail
cd "$(dirname "$0")/.."
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CXX=clang++ CC=clang cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DTESSARYN_SANITIZE=ON -DTESSARYN_FUZZ=ON -DTESSARYN_BUILD_BENCH=OFF -DTESSARYN_WERROR="${TESSARYN_WERROR:-OFF}" "${launcher[@]}" >/dev/null
if [ $# -gt 0 ]; then
  cmake --build build-asan -j2 --target "$@"
else
  cmake --build build-asan -j2
fi
