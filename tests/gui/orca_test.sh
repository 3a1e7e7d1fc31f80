#!/usr/bin/env bash
# Orca itself in the window, beside a GTK 3 dialog of the same layout (gtk_twin.py): the same
# keys in each, and what Orca says, read from its debug log (every utterance is logged there,
# spoken or not). Orca announces each window when it opens and when it is returned to, answers
# Where Am I (keypad Enter, one of its own keys) in it, with a radio button's place in its group,
# reads the error box's text and OK, and says the game list's hint once, not at every row; and
# it says of the launcher, at every step, exactly what it says of the GTK 3 dialog.
#
# The test's Orca never meets the user's own: it runs in a process namespace of its own, where
# Orca's look for other Orcas of the same user (pgrep) finds none and can stop none, on a session
# bus, a display, a home and an accessibility bus of its own. A stand-in for the user's Orca (a
# process named orca) runs beside it all along and must still run when the test is over.
if [[ -z "${ORCA_TEST_NAMESPACE:-}" ]]; then
  decoys=$(mktemp -d)
  trap 'kill "${decoy:-}" 2>/dev/null; rm -rf "$decoys"' EXIT
  cp "$(command -v sleep)" "$decoys/orca"
  "$decoys/orca" 600 &
  decoy=$!
  own_ids=()
  [[ $(id -u) -eq 0 ]] || own_ids=(--user --map-current-user)
  status=0
  ORCA_TEST_NAMESPACE=1 unshare "${own_ids[@]}" --pid --fork --mount-proc bash "$0" "$@" ||
    status=$?
  if ! kill -0 "$decoy" 2>/dev/null; then
    echo "FAIL: the user's own Orca (a stand-in) was stopped" >&2
    exit 1
  fi
  echo "ok: the user's own Orca (a stand-in) ran beside the test's all along"
  exit "$status"
fi
if [[ -z "${ORCA_TEST_SESSION:-}" ]]; then
  exec dbus-run-session -- env ORCA_TEST_SESSION=1 bash "$0" "$@" 2> >(
    grep -v 'Failed to set fd limit' >&2)
fi
source "$(dirname "$0")/lib.sh"
: "${LAUNCHER:?}"

TITLE="Corvanta Menu Ver 0.57    [corvanta menu team]"
command -v orca >/dev/null || fail "Orca is not installed"

start_display
# A home of its own: Orca's settings and GSettings' stay out of the user's.
export HOME=$GUI_TMP/home XDG_CONFIG_HOME=$GUI_TMP/home/.config XDG_RUNTIME_DIR=$GUI_TMP/run
export GSETTINGS_BACKEND=memory
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$GUI_TMP/bus.out" 2>"$GUI_TMP/bus.err" &
GUI_PIDS+=($!)
orca_log=$GUI_TMP/orca.log
# Nothing is spoken aloud: no speech server is started (SPEECHD_CMD names none), and Orca logs
# what it would say. Its log goes to a terminal (script's), which Python writes line by line,
# not in blocks that would come long after what they tell.
SPEECHD_CMD=$GUI_TMP/no-speech-server script -qfec \
  "orca -u '$GUI_TMP/orca-settings' --debug-file /dev/stdout" "$orca_log" >/dev/null 2>&1 &
GUI_PIDS+=($!)
for ((i = 0; i < 300; i++)); do
  grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$orca_log" 2>/dev/null && break
  sleep 0.1
done
grep -q "SPEECH OUTPUT: 'Screen reader on.'" "$orca_log" 2>/dev/null || {
  tail -40 "$orca_log" >&2
  fail "Orca did not start"
}

# settle: waits until Orca's log has stopped growing for a second (Orca answers events in turn,
# a little after them).
settle() {
  local before=-1 now i
  for ((i = 0; i < 60; i++)); do
    now=$(wc -c <"$orca_log")
    [[ $now == "$before" ]] && return 0
    before=$now
    sleep 1
  done
}

# step NAME COMMAND...: runs COMMAND once Orca is quiet, then appends what Orca said to the
# transcript, under NAME.
step() {
  local name=$1 lines
  shift
  settle
  lines=$(wc -l <"$orca_log")
  "$@"
  settle
  {
    echo "## $name"
    tail -n +$((lines + 1)) "$orca_log" | tr -d '\r' |
      sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)' *{.*$/  \1/p"
  } >>"$transcript"
}

key() { xdotool key --delay 150 "$@"; }
focus_window() { xdotool windowfocus --sync "$(wait_window "$1" | cut -d' ' -f1)"; }
twin=$(dirname "$(realpath "$0")")/gtk_twin.py

# open_window COMMAND...: starts the window and gives it the keyboard (no window manager does
# here); its window id in id.
open_window() {
  start_program window "$@"
  read -r id _ < <(wait_window 'Corvanta Menu Ver 0\.57 .*')
  xdotool windowfocus --sync "$id"
}

# scenario COMMAND...: the same keys in the window COMMAND opens. Another program's window has
# the keyboard before and after, as on a desktop.
scenario() {
  step "the window opens" open_window "$@"
  step "Where Am I on SoundCard's first button" key KP_Enter
  step "Tab four times, to the game list" key Tab Tab Tab Tab
  step "Down" key Down
  step "Down again" key Down
  step "Where Am I (keypad Enter)" key KP_Enter
  step "the keyboard goes to another window" focus_window Elsewhere
  step "the keyboard comes back" xdotool windowfocus --sync "$id"
  step "Tab, to Play!!" key Tab
  step "Return: Play!! opens the error box" key Return
  step "the box has the keyboard" focus_window 'corvanta menu'
  step "Where Am I in the box" key KP_Enter
  step "Return closes the box" key Return
  step "the keyboard goes to another window" focus_window Elsewhere
  cat "$transcript"
}

close_window() {
  "$XPROBE" close "$id"
  wait_exit "$PROGRAM_PID"
}

# said SECTION: what Orca said in that section of the transcript, one utterance a line, without
# the final full stop and blanks (which Orca adds or leaves by context).
said() {
  awk -v name="## $1" '/^## /{on = ($0 == name)} on && /^  /{print substr($0, 3)}' "$transcript" |
    sed 's/[. ]*$//'
}

# expect_said SECTION UTTERANCE: Orca said UTTERANCE in SECTION.
expect_said() {
  said "$1" | grep -qxF "${2%.}" || fail "$(basename "$transcript"): '$2' not said at '$1'"
  echo "ok: $(basename "$transcript" .txt): '$2' at '$1'"
}

# The same promises for both windows: announced when it opens and when it is returned to (its
# title, then the control with the focus), keys echoed, Where Am I answered, the list's hint
# never said after a row, the error box's text and OK read.
# check_transcript ALERT POSITION: the error box named ALERT, a row's place said as POSITION.
check_transcript() {
  local alert=$1 position=$2 hints
  expect_said "the window opens" "$TITLE dialog."
  # The place in the group, then the group's hint, in one utterance.
  said "Where Am I on SoundCard's first button" | grep -q '^1 of 8 ' ||
    fail "$(basename "$transcript"): the button's place '1 of 8' not said at Where Am I"
  echo "ok: $(basename "$transcript" .txt): '1 of 8' at Where Am I on a radio button"
  expect_said "Tab four times, to the game list" "tab"
  expect_said "Down" "Altered Beast."
  expect_said "Down again" "Alien Storm."
  hints=$( (said "Down" && said "Down again") | grep -cxF "ゲーム名。" || true)
  expect_eq "$hints" 0 "$(basename "$transcript" .txt): the list's hint said after a row"
  expect_said "Where Am I (keypad Enter)" "Alien Storm."
  expect_said "Where Am I (keypad Enter)" "$position"
  expect_said "the keyboard comes back" "$TITLE dialog."
  local box
  box=$(said "Return: Play!! opens the error box" && said "the box has the keyboard")
  for utterance in "alert $alert." "corvanta を起動できません: No such file or directory." \
    "OK push button."; do
    grep -qxF "${utterance%.}" <<<"$box" || fail "$(basename "$transcript"): '$utterance' not said as the box opened"
    echo "ok: $(basename "$transcript" .txt): '$utterance' as the box opened"
  done
  expect_said "Where Am I in the box" "OK push button."
}

move_pointer $((SCREEN_W - 1)) $((SCREEN_H - 1))  # off every window: no keys follow it
start_program elsewhere /usr/bin/python3 "$twin" elsewhere
wait_window Elsewhere >/dev/null
focus_window Elsewhere

echo "== a GTK 3 dialog of the same layout"
transcript=$GUI_TMP/gtk.txt
scenario /usr/bin/python3 "$twin"
# GTK names its error box by its kind; its list is a table.
check_transcript Error "column 1 of 1 row 3 of 23."
close_window

echo "== the launcher"
transcript=$GUI_TMP/launcher.txt
mkdir -p "$GUI_TMP/alone"
cp "$LAUNCHER" "$GUI_TMP/alone/corvanta-menu"  # no emulator: Play!! opens the error box
scenario "$GUI_TMP/alone/corvanta-menu"
check_transcript Error "column 1 of 1 row 3 of 23."
close_window

# The launcher's box takes the keyboard as it opens, and after it the launcher gives the keyboard
# back to its window, which Orca announces; the GTK 3 dialog leaves both to a window manager, and
# none runs here. So the box is announced a step earlier, and the window after the box.
expect_said "Return closes the box" "$TITLE dialog."
expect_said "Return closes the box" "Play!! push button."
# Otherwise Orca says of the launcher exactly what it says of the GTK 3 dialog, step by step (the
# box's opening and its taking the keyboard as one step; without the final full stops and blanks,
# which Orca adds or leaves by context, as in said).
comparable() {
  awk '/^## /{on = ($0 != "## Return closes the box")} on && $0 != "## the box has the keyboard"' "$1" |
    sed 's/[. ]*$//'
}
diff -u <(comparable "$GUI_TMP/gtk.txt") <(comparable "$GUI_TMP/launcher.txt") >&2 ||
  fail "Orca says of the launcher what it does not say of the GTK 3 dialog (above)"
echo "ok: Orca says the same of the launcher as of the GTK 3 dialog, at every step"
