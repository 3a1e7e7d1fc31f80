#!/usr/bin/env bash
# The window natively on a Wayland compositor: Debian's weston with its headless backend, on a
# socket of its own in a private runtime folder, no X11 display at all. The launcher opens its
# window through the compositor (its Wayland requests, as libwayland logs them: a toplevel with
# the window's title, configured, its surface committed) and waits idle in its loop. When the
# compositor goes away, the launcher ends without a crash.
source "$(dirname "$0")/lib.sh"
: "${LAUNCHER:?}"
command -v weston >/dev/null || fail "weston is not installed"

export XDG_RUNTIME_DIR=$GUI_TMP/run
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY GDK_BACKEND
socket=corvanta-test-$$
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
  >"$GUI_TMP/weston.out" 2>"$GUI_TMP/weston.log" &
GUI_PIDS+=($!)
for ((i = 0; i < 100; i++)); do
  [[ -S "$XDG_RUNTIME_DIR/$socket" ]] && break
  sleep 0.1
done
[[ -S "$XDG_RUNTIME_DIR/$socket" ]] || fail "weston did not start: $(cat "$GUI_TMP/weston.log")"

# WAYLAND_DEBUG: libwayland writes every request and event of the connection to stderr.
start_program launcher "$(command -v env)" WAYLAND_DISPLAY="$socket" WAYLAND_DEBUG=client \
  "$(realpath "$LAUNCHER")"
requests=$GUI_TMP/launcher.err
for ((i = 0; i < 300; i++)); do
  grep -q 'wl_surface@[0-9]*\.commit()' "$requests" 2>/dev/null &&
    grep -q 'xdg_surface@[0-9]*\.ack_configure' "$requests" && break
  kill -0 "$PROGRAM_PID" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$PROGRAM_PID" 2>/dev/null || fail "the launcher ended: $(grep -v '^\[' "$requests" | head)"
grep -qF 'xdg_toplevel@' "$requests" || fail "no toplevel window made through the compositor"
grep -qF '.set_title("Corvanta Menu Ver 0.57    [corvanta menu team]")' "$requests" ||
  fail "no toplevel titled as the window"
echo "ok: a toplevel window titled as the window, made through the compositor"
grep -qE 'xdg_surface@[0-9]+\.ack_configure' "$requests" || fail "the window was never configured"
grep -qE 'wl_surface@[0-9]+\.commit\(\)' "$requests" || fail "the window's surface never committed"
echo "ok: the window configured and drawn"
wait_idle "$PROGRAM_PID"
echo "ok: the launcher idles in its loop on Wayland"
# Nothing said besides the protocol log, but for GTK's own complaint that the compositor has no
# seat (weston's headless backend has no input devices at all; a desktop always has one).
said=$(grep -v '^\[' "$requests" | grep -v '^$' |
  grep -Ev 'Gdk-CRITICAL \*\*: [0-9:.]+: gdk_seat_get_(keyboard|pointer): assertion .GDK_IS_SEAT \(seat\). failed' || true)
[[ -z "$said" ]] || fail "the launcher said something: $(head -5 <<<"$said")"
echo "ok: nothing said besides the protocol log"

# The compositor goes: the launcher ends, without a crash (an exit code, not a signal).
kill "${GUI_PIDS[0]}"
wait_exit "$PROGRAM_PID" 10
((EXIT_CODE < 128)) || fail "the launcher died of signal $((EXIT_CODE - 128)) when the compositor went"
echo "ok: the launcher ended with $EXIT_CODE when the compositor went"
