#!/usr/bin/env bash
# Makes the manual's pictures of the window (doc/pictures/*.png) from the
# real designer: the build is installed into a temporary prefix and started
# there on the sample, with an empty home, on a virtual display with a small
# window manager, once in English and once in Chinese. Pictures are read
# from the display's frame buffer (tools/manual-pictures/xwd_to_png.py).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

packages=(xvfb openbox xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
bash scripts/build.sh tessaryn tessaryn-cli tessaryn-icons > /dev/null

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cmake --install build --prefix "$work/prefix" > /dev/null

display=:77
mkdir -p "$work/fb"
Xvfb $display -screen 0 1280x800x24 -fbdir "$work/fb" -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo > /dev/null 2>&1 && break; sleep 0.1; done
openbox > /dev/null 2>&1 &
pids+=($!)
sleep 1

mkdir -p doc/pictures
picture() { python3 "$root/tools/manual-pictures/xwd_to_png.py" "$work/fb/Xvfb_screen0" "doc/pictures/$1.png"; }

# One run of the designer in a language: the window on the sample, and for
# English also the print settings it opens on Ctrl+P, printing to the
# printer simulator.
shoot() {
  local lang=$1 locale=$2
  local home=$work/home-$lang
  mkdir -p "$home/.config/tessaryn"
  printf '[config]\nserialPort=%s\n' "$work/printer" > "$home/.config/tessaryn/config.ini"
  cp samples/cable-marking.kql "$home/cable-marking.kql"
  HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_CACHE_HOME=$home/.cache \
    LANG=$locale LC_ALL=$locale QTWEBENGINE_DISABLE_SANDBOX=1 \
    "$work/prefix/bin/tessaryn" "$home/cable-marking.kql" > "$work/designer-$lang.log" 2>&1 &
  local designer=$!
  pids+=($designer)
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name 'cable-marking' 2> /dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { cat "$work/designer-$lang.log"; echo "the designer showed no window" >&2; exit 1; }
  xdotool windowactivate --sync "$window" windowsize "$window" 100% 100% windowmove "$window" 0 0
  sleep 6 # the panes load and paint
  picture "window-$lang"
  if [ "$lang" = en ]; then
    xdotool key --window "$window" ctrl+p
    sleep 5
    picture "print-settings-$lang"
    xdotool key Escape
  fi
  kill "$designer"
  wait "$designer" 2> /dev/null || true
}

"$work/prefix/bin/tessaryn-printer-sim" --link "$work/printer" --out "$work/printed" --background --instant > /dev/null
[ -f "$work/printed/simulator.pid" ] && pids+=("$(cat "$work/printed/simulator.pid")")

shoot en en_US.UTF-8
shoot zh zh_CN.UTF-8
ls -l doc/pictures
