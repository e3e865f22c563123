#!/usr/bin/env bash
# The program in a real window system (Xvfb with openbox): the splash is painted while the main
# window loads from a POS server that answers slowly, and each window's title is its caption
# alone. Usage: window-test.sh BIN_FOLDER. Skips (77) where Xvfb, openbox or ImageMagick are
# missing.
set -euo pipefail
bin=$1
for tool in xvfb-run openbox xwininfo import convert python3; do
  command -v "$tool" > /dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null || true; rm -rf "$work"' EXIT
# The X11 keyboard library reads past a string's end with strndup, which the sanitizer's strict
# string checks take for an overflow: they are for our code, not the window system's.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS=${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}
fi

# A POS server that takes the connection and never answers: the load waits for its timeout.
port_file=$work/port
python3 - "$port_file" > /dev/null 2>&1 <<'PY' &
import socket, sys, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(4)
open(sys.argv[1], "w").write(str(s.getsockname()[1]))
held = []
while True:
    c, _ = s.accept()
    held.append(c)
PY
for _ in $(seq 50); do [ -s "$port_file" ] && break; sleep 0.1; done
port=$(cat "$port_file")

"$bin/shelvix-tool" demo "$work/slow" > /dev/null
printf '[QuarvoApp]\nDRIVER=MYSQL\nDATABASE=pos\nHOST=127.0.0.1\nPORT=%s\nPASSWORD=x\nCONNECT TIMEOUT=8\n' \
  "$port" > "$work/slow/Aliases.ini"
chmod 600 "$work/slow/Aliases.ini"
"$bin/shelvix-tool" demo "$work/demo" > /dev/null

export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  work=$1
  openbox > /dev/null 2>&1 &
  sleep 1
  # The splash of a slow start, three seconds into the load; the window is found by its title.
  QT_QPA_PLATFORM=xcb "$work/slow/shelvix" > "$work/slow.log" 2>&1 &
  slow=$!
  sleep 3
  # xwininfo finds a window only by its exact title.
  if id=$(xwininfo -name "Loading ..." 2> /dev/null | sed -n "s/.*Window id: \(0x[0-9a-f]*\).*/\1/p") &&
     [ -n "$id" ]; then
    import -window "$id" "$work/splash.png"
    xprop -id "$id" _NET_WM_NAME > "$work/splash.title"
  fi
  kill -KILL $slow; wait $slow || true
  # The main window of a start that loads at once, found by its caption alone.
  QT_QPA_PLATFORM=xcb "$work/demo/shelvix" > "$work/demo.log" 2>&1 &
  demo=$!
  for _ in $(seq 60); do
    id=$(xwininfo -name "Quarvo POS Shelf Label Utility v1.05" 2> /dev/null |
         sed -n "s/.*Window id: \(0x[0-9a-f]*\).*/\1/p") || true
    if [ -n "$id" ]; then
      sleep 1
      import -window "$id" "$work/main.png"
      xprop -id "$id" _NET_WM_NAME > "$work/main.title"
      break
    fi
    sleep 0.5
  done
  kill $demo; wait $demo || true
' bash "$work"

[ -s "$work/splash.png" ] || { echo "FAIL: no window titled exactly \"Loading ...\""; exit 1; }
[ -s "$work/main.png" ] || { echo "FAIL: no main window titled exactly by its caption"; exit 1; }
# The title the window manager shows is the caption alone, nothing added.
for pair in "splash:Loading ..." "main:Quarvo POS Shelf Label Utility v1.05"; do
  expected="_NET_WM_NAME(UTF8_STRING) = \"${pair#*:}\""
  shown=$(cat "$work/${pair%%:*}.title")
  [ "$shown" = "$expected" ] || { echo "FAIL: title $shown, expected $expected"; exit 1; }
done
# A painted splash is mostly the light window face with the dark caption on it; an unpainted one
# is one flat colour (black under X11).
mean=$(convert "$work/splash.png" -colorspace Gray -format '%[fx:mean]' info:)
spread=$(convert "$work/splash.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
echo "splash: mean $mean, spread $spread"
python3 -c "import sys; sys.exit(0 if $mean > 0.5 and $spread > 0.05 else 1)" ||
  { echo "FAIL: the splash was not painted"; cp "$work/splash.png" /tmp/unpainted-splash.png; exit 1; }
echo "ok"
