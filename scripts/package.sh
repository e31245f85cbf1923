#!/usr/bin/env bash
# Builds the Debian packages from build/ (run scripts/build.sh first), lists
# what each holds, fails when a file in dist/debian/<package>.contents is
# missing from it, and runs lintian on them. The packages stay in
# build/packages/.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/packages
rm -rf "$out"
mkdir -p "$out"
(cd build && cpack -G DEB -B "$PWD/packages" > packages/cpack.log) || { cat "$out/cpack.log"; exit 1; }

status=0
for contents in dist/debian/*.contents; do
  package=$(basename "$contents" .contents)
  deb=$(ls "$out"/"${package}"_*.deb 2> /dev/null | head -n 1)
  if [ -z "$deb" ]; then
    echo "FAIL: no package $package was built" >&2
    status=1
    continue
  fi
  echo "== $(basename "$deb")"
  dpkg-deb --field "$deb" Package Version Architecture Depends Recommends
  dpkg-deb --contents "$deb" > "$out/$package.list"
  awk '{print "  " $1, $6}' "$out/$package.list"
  awk '{print $6}' "$out/$package.list" > "$out/$package.paths"
  while read -r want; do
    [ -z "$want" ] && continue
    grep -qxF "$want" "$out/$package.paths" || { echo "FAIL: $package lacks $want" >&2; status=1; }
  done < "$contents"
done

if command -v lintian > /dev/null; then
  lintian --fail-on error "$out"/*.deb || status=1
fi
exit $status
