#!/usr/bin/env bash
# Runs the whole test suite of build-asan/ (see check-build.sh) under the
# sanitizers; any report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0:strict_string_checks=0"
export LSAN_OPTIONS="suppressions=$root/.ci/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
cd build-asan
# Left out here (they run in the normal build): tests whose work happens in
# code the sanitizers cannot see or cannot run with. The web engine's pages
# are not even built (Chromium will not start inside a sanitized process);
# the CUPS queue runs our programs as cupsd's children in an environment of
# its own; ODBC's driver manager loads and unloads a driver whose
# allocations come back without a module to name.
ctest --output-on-failure -j2 --timeout 600 -E '^CupsQueue\.|^OdbcReaderTest\.' "$@"
