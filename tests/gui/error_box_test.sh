#!/usr/bin/env bash
# Errors on a real display. A failing construction of the window (a test build) shows the error
# box and the program ends with 0 without showing the window; an Exception from a handler (the
# probe's Play button) shows the same box and the window goes on, with the keyboard focus where
# it was before the box. The box ends the message with one full stop, adding none where it ends
# with one already. A message longer than the screen is wide (a store refused in a very deep
# folder) wraps within the screen, breaking the path where it must, with OK on the screen and
# the box centred.
source "$(dirname "$0")/lib.sh"
: "${FAILING_START:?}" "${FOCUS_PROBE:?}" "${LAUNCHER:?}"

start_display

rule=---------------------------
start_program failing "$FAILING_START"
expect_eq "$(copy_box)" "$rule
corvanta menu
$rule
The settings folder cannot be read.
$rule
OK   
$rule" "error box of a failed start"
find_window 'Corvanta Menu.*' >/dev/null && fail "the window showed although it failed"
xdotool key Return
wait_exit "$PROGRAM_PID"
expect_eq "$EXIT_CODE" 0 "exit code after a failed start"

# One full stop: none added after the system's "." or "。", one added otherwise.
for case in "C:\\ゲーム\\corvanta.ini に書き込めません: アクセスが拒否されました。|" \
  "/tmp/corvanta.ini: Permission denied|." "Done.|"; do
  message=${case%|*} added=${case##*|}
  CORVANTA_FAILURE_MESSAGE=$message start_program failing-stop "$FAILING_START"
  text=$(copy_box)
  expect_eq "$(sed -n 4p <<<"$text")" "$message$added" "one full stop after '$message'"
  xdotool key Return
  wait_exit "$PROGRAM_PID"
done

# A read-only settings file in a folder whose path is 987 bytes long: Play!! is refused with the
# whole path in the message.
deep=$GUI_TMP/deep
while ((${#deep} < 987 - 201)); do deep+=/$(printf 'd%.0s' {1..200}); done
deep+=/$(printf 'e%.0s' $(seq $((987 - ${#deep} - 1))))
expect_eq "${#deep}" 987 "length of the deep folder's path"
mkdir -p "$deep"
: >"$deep/corvanta.ini"
chmod 444 "$deep/corvanta.ini"
(cd "$deep" && exec "$(realpath "$LAUNCHER")") </dev/null >"$GUI_TMP/deep.out" 2>"$GUI_TMP/deep.err" &
PROGRAM_PID=$!
GUI_PIDS+=("$PROGRAM_PID")
read -r id wx wy _ < <(wait_window 'Corvanta Menu Ver 0\.57 .*')
move_pointer $((wx + 270)) $((wy + 264))  # Play!!
xdotool click 1
read -r box bx by bw bh _ < <(wait_window 'corvanta menu')
echo "error box ${bw}x$bh at $bx,$by"
((bx >= 0 && by >= 0 && bx + bw <= SCREEN_W && by + bh <= SCREEN_H)) ||
  fail "the box (${bw}x$bh at $bx,$by) is not within the ${SCREEN_W}x$SCREEN_H screen"
expect_eq "$bx,$by" "$(((SCREEN_W - bw) / 2)),$(((SCREEN_H - bh) / 2))" "the box is centred"
# Some 6000 pixels of text in lines of at most the screen's width: at least six lines.
((bh >= 12 + 6 * 12 + 14 + 23 + 12)) || fail "the box is ${bh} pixels high: the text is cut"
text=$(copy_box)
grep -qxF "$deep/corvanta.ini に書き込めません: Permission denied." <<<"$text" ||
  fail "box text: $text"
echo "ok: the whole path is in the box's text"
# OK sits centred at the bottom of the box: a click there closes it.
move_pointer $((bx + bw / 2)) $((by + bh - 12 - 23 / 2))
xdotool click 1
wait_no_window 'corvanta menu'
echo "ok: OK is on the screen and closes the box"
"$XPROBE" close "$id"
wait_exit "$PROGRAM_PID"
expect_eq "$EXIT_CODE" 0 "exit code after closing"

# Round 1 clicks Play!!; after the box the window has the keyboard again, with the focus on
# Play!!, so rounds 2 and 3 press it with Space and Enter, the pointer off the window (with no
# window manager the keyboard would otherwise follow the pointer).
start_program probe "$FOCUS_PROBE" throw
read -r id wx wy _ < <(wait_window 'Corvanta Menu Ver 0\.57 .*')
for round in 1 2 3; do
  case $round in
    1)
      move_pointer $((wx + 270)) $((wy + 264))  # Play!!
      xdotool click 1
      ;;
    2) move_pointer 0 0 && xdotool key space ;;
    3) move_pointer 0 0 && xdotool key Return ;;
  esac
  text=$(copy_box)
  grep -qx "The emulator could not be prepared." <<<"$text" || fail "box text: $text"
  xdotool key Return
  wait_no_window 'corvanta menu'
  expect_eq "$("$XPROBE" focus)" "$id" "round $round: the window has the keyboard focus again"
  echo "ok: round $round: the handler's Exception was shown and the window went on"
done
"$XPROBE" close "$id"
wait_exit "$PROGRAM_PID"
expect_eq "$EXIT_CODE" 0 "exit code after closing"
expect_eq "$(grep -c '^play$' "$GUI_TMP/probe.out")" 3 "Play ran three times"
