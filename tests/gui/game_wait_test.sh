#!/usr/bin/env bash
# The window while a game runs: it answers the window manager's liveness check (_NET_WM_PING)
# before and during the game; a window laid over it during the game leaves nothing behind once
# gone; it takes no processor time while nothing happens; a hint up when Play!! is pressed goes;
# a close request given during the game ends the launcher after the game, not before.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog.sh"
: "${LAUNCHER:?}" "${STANDIN:?}"

start_display
install_beside

start_launcher game CORVANTA_STANDIN_SLEEP_MS=6000
read -r _ _ _ ww wh _ < <(find_window 'Corvanta Menu Ver 0\.57 .*')
# picture FILE: the window's part of the screen.
picture() { import -silent -window root -crop "${ww}x${wh}+${wx}+${wy}" +repage "$1"; }
# in_game: the launcher is in its wait for the emulator (poll, or wait4 where it waits alone),
# once it has settled there: the emulator may log its start while the launcher is still on its
# way into the wait (a slow, sanitized build), but it must get there and stay.
in_game() {
  local nr i
  for ((i = 0; i < 50; i++)); do
    read -r nr _ <"/proc/$PROGRAM_PID/syscall"
    [[ "$nr" == 7 || "$nr" == 61 ]] && return 0
    sleep 0.1
  done
  fail "not waiting for a game (system call $nr)"
}
# cpu_ticks: the launcher's processor time so far, user and system, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$PROGRAM_PID/stat"; }

expect_eq "$("$XPROBE" ping "$id" 1000)" answered "the liveness check before a game"

echo "== during a game"
play
wait_lines "$log" 1
in_game
expect_eq "$("$XPROBE" ping "$id" 1000)" answered "the liveness check during the game"
picture "$GUI_TMP/before.png"
"$XPROBE" cover "$wx" "$wy" "$ww" "$wh" 300
sleep 0.3
picture "$GUI_TMP/uncovered.png"
differing=$(compare -metric AE "$GUI_TMP/before.png" "$GUI_TMP/uncovered.png" null: 2>&1 || true)
expect_eq "$differing" 0 "pixels left of the covering window once it has gone"
ticks=$(cpu_ticks)
sleep 2
in_game
expect_eq "$(cpu_ticks)" "$ticks" "processor time taken over two seconds of the game"
wait_idle "$PROGRAM_PID" 30
expect_eq "$(wc -l <"$log")" 1 "runs"

echo "== a hint up as Play!! is pressed goes"
# Play!! has the focus since its click; the pointer rests where another control's hint shows.
move_pointer $((wx + 224 + 45)) $((wy + 160 + 5))
wait_window '解像度の設定。' 30 >/dev/null
xdotool key space
wait_lines "$log" 2
in_game
expect_eq "$(tooltips)" "" "hints shown during the game"
wait_idle "$PROGRAM_PID" 30

echo "== a close request during the game ends the launcher after it"
play
wait_lines "$log" 3
"$XPROBE" close "$id"
sleep 1
in_game
wait_exit "$PROGRAM_PID" 30
expect_eq "$EXIT_CODE" 0 "exit code after the game"
expect_eq "$(wc -l <"$log")" 3 "runs"
