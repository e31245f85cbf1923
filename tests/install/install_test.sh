#!/usr/bin/env bash
# install_test.sh BUILD VERSION
set -euo pipefail
build=$1
version=$2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$stage/prefix" > "$stage/install.log" || { cat "$stage/install.log"; fail "cmake --install"; }
# A prefix moved after installing keeps working.
mv "$stage/prefix" "$stage/moved"
root=$stage/moved
data=$root/share/tessaryn

for f in bin/tessaryn bin/tessaryn-cli bin/tessaryn-system-print bin/tessaryn-printer-sim; do
  [ -x "$root/$f" ] || fail "$f is not installed"
done
for f in html/language/english.tsv doc/manual.html samples/cable-marking.kql; do
  [ -f "$data/$f" ] || fail "share/tessaryn/$f is not installed"
done
for d in symbol box background; do
  [ -n "$(ls -A "$data/$d")" ] || fail "share/tessaryn/$d is empty"
done
[ ! -e "$root/bin/portable" ] || fail "an installation must not be portable"
# The desktop entry, the label file type and the icon.
for f in applications/tessaryn.desktop mime/packages/tessaryn.xml icons/hicolor/scalable/apps/tessaryn.svg \
         icons/hicolor/48x48/apps/tessaryn.png man/man1/tessaryn.1.gz man/man1/tessaryn-cli.1.gz \
         man/man1/tessaryn-printer-sim.1.gz man/man1/tessaryn-system-print.1.gz metainfo/org.tessaryn.Tessaryn.metainfo.xml \
         doc/tessaryn/copyright doc/printer-driver-tessaryn/copyright; do
  [ -f "$root/share/$f" ] || fail "share/$f is not installed"
done
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$root/share/applications/tessaryn.desktop" || fail "the desktop entry is not valid"
fi
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/org.tessaryn.Tessaryn.metainfo.xml" ||
    fail "the AppStream metainfo is not valid"
fi
grep -q 'MimeType=application/vnd.tessaryn-label;' "$root/share/applications/tessaryn.desktop" ||
  fail "the desktop entry names another label type"

# An empty home: every written file must land here.
home=$stage/home
mkdir -p "$home/tmp" "$home/run"
chmod 700 "$home/run"
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
export XDG_STATE_HOME=$home/state XDG_RUNTIME_DIR=$home/run TMPDIR=$home/tmp
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

listing() { (cd "$root" && find . -printf '%p %y %s %T@\n' | LC_ALL=C sort); }
listing > "$stage/before"

for p in tessaryn tessaryn-cli tessaryn-system-print tessaryn-printer-sim; do
  out=$("$root/bin/$p" --version) || fail "$p --version"
  [ "$out" = "$p $version" ] || fail "$p --version said '$out'"
done
"$root/bin/tessaryn" --help | grep -q "^Usage: tessaryn" || fail "tessaryn --help shows no usage"

sample=$data/samples/cable-marking.kql
"$root/bin/tessaryn-cli" render "$sample" --record 1 --out "$stage/label.png" || fail "render"
[ -s "$stage/label.png" ] || fail "render wrote no picture"
set +e
"$root/bin/tessaryn-cli" check "$sample" > "$stage/check.log" 2>&1
rc=$?
set -e
[ "$rc" -le 1 ] || { cat "$stage/check.log"; fail "check could not run (exit $rc)"; }

# The designer starts on the installed sample and runs until stopped.
set +e
QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 \
  timeout 8 "$root/bin/tessaryn" "$sample" > "$stage/designer.log" 2>&1
rc=$?
set -e
[ "$rc" -eq 124 ] || { cat "$stage/designer.log"; fail "the designer ended by itself (exit $rc)"; }

# The designer without a window, as a script's service on a bus of its own:
# it opens the installed sample when told and ends when told.
if command -v dbus-run-session > /dev/null && command -v gdbus > /dev/null; then
  cat > "$stage/script.sh" << 'SCRIPT'
#!/usr/bin/env bash
"$1/bin/tessaryn" --embedding > "$2/embedded.log" 2>&1 &
designer=$!
call() { gdbus call --session --dest org.tessaryn.Designer --object-path /org/tessaryn/Designer --method "$@"; }
for _ in $(seq 150); do
  gdbus call --session --dest org.freedesktop.DBus --object-path / --method org.freedesktop.DBus.NameHasOwner \
    org.tessaryn.Designer 2> /dev/null | grep -q true && break
  sleep 0.2
done
call org.tessaryn.Designer.Open "$3" | grep -q true || exit 11
call org.freedesktop.DBus.Properties.Get org.tessaryn.Designer Count | grep -q "<4>" || exit 12
call org.tessaryn.Designer.Quit | grep -q true || exit 13
for _ in $(seq 50); do kill -0 "$designer" 2> /dev/null || exit 0; sleep 0.2; done
kill "$designer"
exit 14
SCRIPT
  set +e
  QTWEBENGINE_DISABLE_SANDBOX=1 timeout 60 dbus-run-session -- bash "$stage/script.sh" "$root" "$stage" "$sample" \
    > "$stage/bus.log" 2>&1
  rc=$?
  set -e
  [ "$rc" -eq 0 ] || { cat "$stage/bus.log" "$stage/embedded.log"; fail "the designer as a D-Bus service (step $rc)"; }
fi

# The print server's label filter writes only into the temporary folder it
# is given, never into its home or the installation.
filter=$root/lib/cups/filter/kqltotessaryn
[ -x "$filter" ] || fail "the CUPS label filter is not installed"
mkdir -p "$stage/cups/tmp" "$stage/cups/home"
HOME=$stage/cups/home TMPDIR=$stage/cups/tmp XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_CACHE_HOME= XDG_STATE_HOME= \
  "$filter" 1 user title 1 "" "$sample" > "$stage/cups/stream" 2> "$stage/cups/log" ||
  { cat "$stage/cups/log"; fail "the label filter failed"; }
[ -s "$stage/cups/stream" ] || fail "the label filter printed nothing"
[ -z "$(ls -A "$stage/cups/home")" ] || fail "the label filter wrote into its home"
# Label files on ordinary queues: the PDF filter and the conversion CUPS reads.
[ -f "$root/share/cups/mime/tessaryn.convs" ] || fail "tessaryn.convs is not installed"
HOME=$stage/cups/home TMPDIR=$stage/cups/tmp \
  "$root/lib/cups/filter/kqltopdf" 1 user title 1 "" "$sample" > "$stage/cups/label.pdf" 2> "$stage/cups/log" ||
  { cat "$stage/cups/log"; fail "the PDF filter failed"; }
[ "$(head -c 4 "$stage/cups/label.pdf")" = "%PDF" ] || fail "the PDF filter wrote no PDF"

listing > "$stage/after"
diff "$stage/before" "$stage/after" || fail "something was written inside the installation"
[ -n "$(find "$home" -path "$home/tmp" -prune -o -type f -path '*tessaryn*' -print)" ] ||
  fail "nothing was written to the user's folders"
echo "installed programs ran from $root and wrote only under $home"
