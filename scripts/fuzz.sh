#!/usr/bin/env bash
# Runs every fuzz target of build-asan/ (see check-build.sh) for SECONDS
# seconds each (default 20), starting from its seed corpus in
# fuzz/corpus/<target>/, and says how many inputs each ran. New inputs go to
# a scratch folder, so the committed corpus stays as it is; a crash leaves
# its input in build-asan/fuzz-crashes/.
# A single large reservation the kernel grants lazily is not taken as a
# fault (the CUPS library reserves the line an Apple raster page's header
# claims, up to 4 GB; CUPS raster headers are checked before it reads
# them): -malloc_limit_mb is above it, while the RSS limit still stops
# memory that is really used.
# Leaks are not looked for while fuzzing (ASAN_OPTIONS below); -detect_leaks=0
# says so to libFuzzer too, which otherwise hooks every allocation to count
# them for a leak check that never runs: a tenth of a label target's time.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
root=$(pwd)
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build-asan/fuzz-crashes
status=0
for corpus in fuzz/corpus/*/; do
  name=$(basename "$corpus")
  target=build-asan/bin/fuzz_$name
  mkdir -p "$scratch/$name"
  if ! TMPDIR="$scratch" "$target" -max_total_time="$seconds" -detect_leaks=0 -timeout=20 -rss_limit_mb=3072 -malloc_limit_mb=8192 \
      -artifact_prefix="$root/build-asan/fuzz-crashes/${name}-" -print_final_stats=1 \
      "$scratch/$name" "$corpus" >"$scratch/$name.log" 2>&1; then
    echo "fuzz_$name: ${seconds}s: FAILED"
    tail -n 60 "$scratch/$name.log"
    status=1
  else
    # How many inputs it ran: a target that slows down finds less.
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$scratch/$name.log")
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$scratch/$name.log")
    echo "fuzz_$name: ${seconds}s, ${runs:-?} inputs, ${rate:-?} a second"
  fi
done
exit $status
