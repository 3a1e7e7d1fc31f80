#!/usr/bin/env bash
# The window as a screen reader sees and drives it, over AT-SPI on a private session and
# accessibility bus: the tree with roles, names, states, descriptions and places; the focus
# events of Tab; ScanLine clicked through its action greys Resolution and says so; a game chosen
# through the list's selection and Play!! pressed through its action plays that game, and the
# window answers again after the run. Without an accessibility bus, or with the bridge turned off, nothing of it is
# loaded and nothing is said.
if [[ -z "${ACCESSIBILITY_TEST_SESSION:-}" ]]; then
  exec dbus-run-session -- env ACCESSIBILITY_TEST_SESSION=1 bash "$0" "$@" 2> >(
    grep -v 'Failed to set fd limit' >&2)
fi
source "$(dirname "$0")/lib.sh"
: "${LAUNCHER:?}" "${STANDIN:?}"

probe() { /usr/bin/python3 "$(dirname "$0")/atspi_probe.py" "$@"; }
bridge_loaded() { grep -q 'libatk-bridge' "/proc/$1/maps"; }

bin=$GUI_TMP/bin
mkdir -p "$bin"
cp "$LAUNCHER" "$bin/corvanta-menu"
cp "$STANDIN" "$bin/corvanta"

start_display

# closed NAME: the launcher started as NAME closed, having said nothing.
closed() {
  close_launcher
  [[ -s "$GUI_TMP/$1.err" ]] && fail "the launcher said something: $(cat "$GUI_TMP/$1.err")"
  echo "ok: nothing on the error output"
}

echo "== no accessibility bus: nothing loaded, nothing said"
start_launcher nobus
bridge_loaded "$PROGRAM_PID" && fail "the bridge was loaded without a bus"
echo "ok: no bridge loaded"
closed nobus

echo "== the accessibility bus"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$GUI_TMP/bus.out" 2>"$GUI_TMP/bus.err" &
GUI_PIDS+=($!)
for ((i = 0; i < 100; i++)); do
  xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix: && break
  sleep 0.1
done
xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix: || fail "the accessibility bus did not start"

echo "== NO_AT_BRIDGE=1 keeps the bridge out"
start_launcher off NO_AT_BRIDGE=1
bridge_loaded "$PROGRAM_PID" && fail "the bridge was loaded with NO_AT_BRIDGE=1"
echo "ok: no bridge loaded"
closed off

echo "== the tree"
start_launcher tree
bridge_loaded "$PROGRAM_PID" || fail "the bridge was not loaded with a bus running"
probe tree "$wx" "$wy" || fail "the tree as read over AT-SPI"
echo "ok: the application, the dialog, 17 controls, their items, states, hints and places"

echo "== the focus moved by Tab"
probe tab || fail "the focus events"
echo "ok: the focus left SoundCard's button for the sample rate's"

echo "== ScanLine through its action"
probe toggle-scanline || fail "ScanLine's action"
echo "ok: ScanLine checked, Resolution greyed at 640 x 480, the events heard"
closed tree

echo "== a game chosen and played through the list's selection and Play!!'s action"
start_launcher play CORVANTA_STANDIN_SLEEP_MS=1500
probe select Tetris || fail "selecting Tetris"
probe press-play || fail "pressing Play!!"
wait_lines "$log" 1
expect_eq "$(grep -o '"argv":\["corvanta","[^"]*"' "$log")" '"argv":["corvanta","tetrisbl"' \
  "the game played"
wait_idle "$PROGRAM_PID"
expect_eq "$(probe selected)" "Tetris" "the game still selected, read after the run"
closed play
