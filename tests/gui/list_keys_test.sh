#!/usr/bin/env bash
# The game list's keys on a real display, as a Windows list box has them: Home, End, Page Up and
# Page Down, and a typed letter selecting the next title that starts with it (any case, wrapping
# round). Each is a selection by the user, like a click, and plays nothing; the arrow keys keep
# moving by one row, and Play!! then plays the title the keys selected. Through the test build
# that reports the list's selection changes and the row a Play would play.
source "$(dirname "$0")/lib.sh"
: "${FOCUS_PROBE:?}"

start_display
start_program probe "$FOCUS_PROBE" select
report="$GUI_TMP/probe.out"
read -r id wx wy _ < <(wait_window 'Corvanta Menu Ver 0\.57 .*')
wait_lines "$report" 1
# A click on the first row, which is selected already, gives the list the focus and changes
# nothing. (No window manager: the keyboard goes to the window under the pointer.)
move_pointer $((wx + 40)) $((wy + 2 + 6))
xdotool click 1
wait_lines "$report" 2

# KEY and the line it must add; a key whose line is empty must add none (the next key's line
# shows that it came through).
steps=(
  End "select row 22"
  Home "select row 0"
  Next "select row 22"
  Prior "select row 0"
  t "select row 18"          # Tetris
  t "select row 19"          # Time Scanner
  shift+t "select row 20"    # Tough Turf
  t "select row 18"          # round to Tetris again
  w "select row 21"          # Wonderboy III
  w "select row 22"          # Wrestle WarOn
  s "select row 7"           # Space Harrier, the next S after the last row
  z ""                       # no title starts with Z
  Down "select row 8"
  Up "select row 7"
  End "select row 22"
  End ""                     # the last row already
  Tab "focus Button1"
  Return "Play row 22"
)
for ((i = 0; i < ${#steps[@]}; i += 2)); do
  key=${steps[i]} line=${steps[i + 1]}
  before=$(wc -l <"$report")
  xdotool key "$key"
  [[ -z "$line" ]] && continue
  wait_lines "$report" $((before + 1)) 10
  expect_eq "$(tail -n 1 "$report")" "$line" "$key"
done

# After the keys, a click on Play!! plays the row they selected: Home, then a typed letter.
# press LINES COMMAND...: runs the xdotool command and waits for LINES more lines.
press() {
  local more=$1 before
  shift
  before=$(wc -l <"$report")
  xdotool "$@"
  wait_lines "$report" $((before + more)) 10
}
press 1 key shift+Tab
press 1 key Home
press 1 key o
move_pointer $((wx + 270)) $((wy + 264))  # Play!!
press 2 click 1
expect_eq "$(tail -n 4 "$report" | paste -sd,)" \
  "select row 0,select row 10,focus Button1,Play row 10" "Home, 'o' (Out Run), then Play!!"
"$XPROBE" close "$id"
wait_exit "$PROGRAM_PID"
expect_eq "$EXIT_CODE" 0 "exit code after closing"
