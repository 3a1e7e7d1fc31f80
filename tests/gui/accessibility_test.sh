#!/usr/bin/env bash
# The window as a screen reader sees and drives it, over AT-SPI on a private session and
# accessibility bus: the tree with roles, names, states, descriptions and places; the focus
# events of Tab; ScanLine clicked through its action greys Resolution and says so; a game chosen
# through the list's selection and Play!! pressed through its action plays that game, and the
# window answers again after the run. The bus is found by its address on the root window, or
# through the session's accessibility service where accessibility is on. What toolkits give a
# screen reader unasked: every key typed into the window to its keystroke listeners first (one
# it takes never reaches the window); the window's activation when it opens, when the keyboard
# leaves it and comes back; the error box as an alert, announced, its OK focused, the window
# inactive under it. A screen reader's Play!! while a game runs is refused, and starts nothing
# afterwards. Without a bus, with
# accessibility off, or with the bridge turned off, GTK's bridge joins no bus, starts none, and
# nothing is said.
if [[ -z "${ACCESSIBILITY_TEST_SESSION:-}" ]]; then
  exec dbus-run-session -- env ACCESSIBILITY_TEST_SESSION=1 bash "$0" "$@" 2> >(
    grep -v 'Failed to set fd limit' >&2)
fi
source "$(dirname "$0")/lib.sh"
: "${LAUNCHER:?}" "${STANDIN:?}"

probe() { /usr/bin/python3 "$(dirname "$0")/atspi_probe.py" "$@"; }
# on_bus: the launcher is an application on the accessibility bus (GTK's bridge joined it).
on_bus() { probe present; }
a11y_service_running() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}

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

echo "== no accessibility service: nothing loaded, nothing said"
start_launcher nobus
a11y_service_running && fail "the launcher started the accessibility service"
echo "ok: no accessibility bus started or joined"
closed nobus

echo "== the session's accessibility service, accessibility off"
# Its settings in memory: turning accessibility on below must not reach the user's own.
GSETTINGS_BACKEND=memory /usr/libexec/at-spi-bus-launcher >"$GUI_TMP/bus.out" 2>"$GUI_TMP/bus.err" &
GUI_PIDS+=($!)
for ((i = 0; i < 100; i++)); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true' && break
  sleep 0.1
done
start_launcher off
# Joining would have asked the service for the bus, which starts it and names it on the root.
xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix: && fail "the bridge asked for a bus with accessibility off"
echo "ok: no accessibility bus asked for"
closed off

echo "== accessibility on, the bus's address only on the session bus (as on Wayland desktops)"
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
  org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
  variant:boolean:true >/dev/null
xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix: && fail "the bus was started before it was asked for"
start_launcher session
on_bus || fail "the bridge did not join the bus with accessibility on"
expect_eq "$(probe selected)" "Alien Syndrome" "the selected game, read over AT-SPI"
closed session

echo "== the bus's address on the root window"
# The bridge asked for the bus above, which started it and left its address on the root window.
xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix: || fail "no accessibility bus on the root window"

echo "== NO_AT_BRIDGE=1 keeps the bridge out"
start_launcher turned-off NO_AT_BRIDGE=1
probe absent || fail "the bridge joined the bus with NO_AT_BRIDGE=1"
echo "ok: the bridge joined no bus"
closed turned-off

echo "== the tree"
start_launcher tree
on_bus || fail "the bridge did not join the bus running"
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

echo "== keys typed into the window reach a keystroke listener first"
start_launcher keys
probe keys || fail "the keys heard"
echo "ok: presses and releases with their modifiers heard; a key taken does not reach the window"
closed keys

echo "== the window's activation: when it opens, when the keyboard leaves it and comes back"
probe window-events 3 >"$GUI_TMP/window-events" 2>"$GUI_TMP/window-events.err" &
GUI_PIDS+=($!)
events_pid=$!
wait_lines "$GUI_TMP/window-events" 1
start_launcher activation
wait_lines "$GUI_TMP/window-events" 2
# No window manager here: the keyboard goes where the pointer is, until a window is given it.
# The window is given it, the pointer leaves, the root window takes the keyboard, then the
# window gets it back.
xdotool windowfocus --sync "$id"
move_pointer 0 0
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
xdotool windowfocus --sync "$root"
wait_lines "$GUI_TMP/window-events" 3
xdotool windowfocus --sync "$id"
wait "$events_pid" || fail "the window events: $(cat "$GUI_TMP/window-events")"
expect_eq "$(cat "$GUI_TMP/window-events")" "listening
window:activate dialog
window:deactivate dialog
window:activate dialog" "the window's activations"
closed activation

echo "== the error box on the bus: an alert, announced, its text and OK read, gone when closed"
mkdir -p "$GUI_TMP/alone"
cp "$LAUNCHER" "$GUI_TMP/alone/corvanta-menu"  # no emulator beside it, nor on PATH
LAUNCHER_COPY=$GUI_TMP/alone/corvanta-menu start_launcher nogame
probe error-box || fail "the error box over AT-SPI"
echo "ok: the alert with its text and OK, the window inactive under it, active again after it"
closed nogame

echo "== Play!! pressed through its action while a game runs starts no second game"
start_launcher long CORVANTA_STANDIN_SLEEP_MS=3000
probe play-during-game "$PROGRAM_PID" || fail "Play!! during the game"
wait_idle "$PROGRAM_PID"
probe selected >/dev/null  # one more round through the launcher's loop
wait_idle "$PROGRAM_PID"
expect_eq "$(wc -l <"$log")" 1 "games played"
expect_eq "$(cat "/proc/$PROGRAM_PID/task/$PROGRAM_PID/children")" "" "games running"
closed long
