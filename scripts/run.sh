#!/usr/bin/env bash
# Installs what is missing, builds the programs it runs (not the tests), and
# opens a copy of the bundled sample label, so saving it never changes the
# checkout. Without a display it shows what the command line does instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
sample=build/samples/cable-marking.kql
has_display=
[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && has_display=1

if [ -n "$has_display" ]; then
  bash scripts/build.sh tessaryn tessaryn-cli tessaryn-printer-sim
else
  bash scripts/build.sh tessaryn-cli tessaryn-printer-sim
fi
mkdir -p build/samples
[ -f "$sample" ] || cp samples/cable-marking.kql "$sample"

if [ -n "$has_display" ] && [ -x build/bin/tessaryn ]; then
  exec build/bin/tessaryn "$sample"
fi

cli=build/bin/tessaryn-cli
cat <<TEXT
The designer (build/bin/tessaryn) needs a display: neither DISPLAY nor
WAYLAND_DISPLAY is set. Run this script again from a desktop session, or
over "ssh -X". Meanwhile, here is what the command line does with a copy of
the sample label ($sample):

\$ $cli info --summary $sample
TEXT
"$cli" info --summary "$sample"
echo
echo "\$ $cli values --text --record 1 $sample"
"$cli" values --text --record 1 "$sample"
echo
echo "\$ $cli render --record 1 --zoom 400 --out build/samples/cable-marking.png $sample"
"$cli" render --record 1 --zoom 400 --out build/samples/cable-marking.png "$sample"
echo "(written: build/samples/cable-marking.png)"
echo
echo "Print it on the printer simulator (see README.md), and see every command with:"
echo "\$ $cli --help"
