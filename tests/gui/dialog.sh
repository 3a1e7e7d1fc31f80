# Sourced by the tests that play through the window: where its controls are, clicks on them,
# and one run of the emulator as the stand-in logs it. Needs wx, wy (start_launcher) and $log.

# install_beside: the launcher and the stand-in side by side in $bin, for start_launcher.
# Copies, not links: the launcher looks for the emulator in the folder of its own executable
# first, and a link would take it back to the build folder.
install_beside() {
  bin=$GUI_TMP/bin
  mkdir -p "$bin"
  cp "$LAUNCHER" "$bin/corvanta-menu"
  cp "$STANDIN" "$bin/corvanta"
}

# Where to click, in the window's client area. List rows are 12 pixels high below the list's
# 2-pixel frame. A radio group shares its height under the caption evenly among its buttons
# (TRadioGroup::ButtonBounds, with the font's 12-pixel text height).
# click_at X Y [CLICK OPTIONS]: the move and the click in one go, so that no hint window shows
# between them. (--sync waits for a motion, which never comes if the pointer is there already.)
click_at() {
  local X Y SCREEN WINDOW
  eval "$(xdotool getmouselocation --shell)"
  if [[ "$X,$Y" == "$((wx + $1)),$((wy + $2))" ]]; then
    xdotool click "${@:3}" 1
  else
    xdotool mousemove --sync $((wx + $1)) $((wy + $2)) click "${@:3}" 1
  fi
}
row_y() { echo $((2 + $1 * 12 + 6)); }
radio_y() {  # TOP HEIGHT COUNT INDEX: the middle of button INDEX
  local below=$(($2 - 12 - 5))
  local step=$((below / $3))
  echo $(($1 + 12 + 1 + (below % $3) / 2 + $4 * step + step / 2))
}
pick_game() { click_at 40 "$(row_y "$1")"; }
double_click_game() { click_at 40 "$(row_y "$1")" --repeat 2 --delay 80; }
pick_sound_card() { click_at $((128 + 20)) "$(radio_y 0 105 8 "$1")"; }
pick_rate() { click_at $((328 + 20)) "$(radio_y 0 57 3 "$1")"; }
pick_resolution() { click_at $((224 + 20)) "$(radio_y 160 81 3 "$1")"; }
pick_skip() { click_at $((128 + 20)) "$(radio_y 160 81 5 "$1")"; }
toggle_vsync() { click_at $((320 + 8 + 20)) $((112 + 16 + 8)); }
toggle_scanline() { click_at $((128 + 8 + 20)) $((112 + 16 + 8)); }
toggle_joystick() { click_at $((320 + 8 + 20)) $((200 + 16 + 8)); }
play() { click_at $((128 + 289 / 2)) $((248 + 33 / 2)); }

# run ACTION...: ACTION starts a run; waits for its line in the log and for the window to take
# input again, then sets run_argv and run_settings from that line.
run() {
  local before line
  before=$(wc -l <"$log")
  "$@"
  wait_lines "$log" $((before + 1))
  wait_idle "$PROGRAM_PID"
  [[ $(wc -l <"$log") == $((before + 1)) ]] || fail "more than one run: $(cat "$log")"
  line=$(sed -n "$((before + 1))p" "$log")
  run_argv=$(grep -o '"argv":\[[^]]*\]' <<<"$line")
  run_argv=${run_argv#\"argv\":}
  run_settings=$(grep -o '"settings":{[^}]*}' <<<"$line")
  run_settings=${run_settings#\"settings\":}
}

# settings SOUNDCARD OLD2151 VSYNC RDTSC EAGLE SCANLINES: the stored options as the log shows them.
settings() {
  printf '{"sound.soundcard":"%s","sound.old2151":"%s","screen.vsync":"%s","general.rdtsc":"%s","screen.eagle":"%s","screen.scanlines":"%s"}' "$@"
}
