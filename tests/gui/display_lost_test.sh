#!/usr/bin/env bash
# The display goes away while a game runs (the X server ends, as when a session is torn down):
# the launcher ends without a crash (an exit code, not a signal), the game is left to run to
# its end, and the settings file is whole: what the launcher stored before the start, and what
# the emulator stored over it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog.sh"
: "${LAUNCHER:?}" "${STANDIN:?}"

start_display
xvfb_pid=${GUI_PIDS[0]}
install_beside
start_launcher lost CORVANTA_STANDIN_SLEEP_MS=3000 CORVANTA_STANDIN_SET=sound.samplerate=11025
toggle_scanline
play
wait_lines "$log" 1
emulator=$(pgrep -P "$PROGRAM_PID" -x corvanta) || fail "the emulator is not running"
kill "$xvfb_pid"
wait_exit "$PROGRAM_PID" 10
((EXIT_CODE < 128)) || fail "the launcher died of signal $((EXIT_CODE - 128)) as the display went"
echo "ok: the launcher ended with $EXIT_CODE as the display went"
for ((i = 0; i < 100; i++)); do
  kill -0 "$emulator" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$emulator" 2>/dev/null && fail "the game did not end"
ini=$GUI_TMP/lost/corvanta.ini
grep -qx "scanlines=1" "$ini" || fail "the launcher's store is not in the file: $(cat "$ini")"
grep -qx "samplerate=11025" "$ini" || fail "the emulator's store is not in the file: $(cat "$ini")"
echo "ok: the settings file holds the launcher's and the emulator's stores"
