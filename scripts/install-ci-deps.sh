#!/usr/bin/env bash
# Installs what the checked build and the fuzz targets need on top of
# install-deps.sh: clang with its sanitizer and libFuzzer runtimes, and the
# Debian tools that build and check the packages.
set -euo pipefail

packages=(clang libclang-rt-14-dev llvm dpkg-dev lintian file)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -y
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
