#!/usr/bin/env bash
# The launcher in a folder that holds the Windows emulator only (the stand-in's Windows build as
# corvanta.exe), driven by clicks: Play starts it through the user's Wine with the arguments the
# emulator for this system gets, in the folder; what it stored through Wine shows in the window
# and the next Play stores it; without Wine the error box names Wine and the window goes on;
# where both emulators are present, the one for this system runs.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/dialog.sh"
: "${LAUNCHER:?}" "${STANDIN:?}" "${WINDOWS_STANDIN:?}" "${WINEPREFIX:?}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Debian's `wine` picks its 32-bit loader whenever it is installed; where the kernel cannot run
# that (decided as the Windows suites decide it: CORVANTA_WINE32=run or skip, else by starting
# the loader), the user's `wine` is the 64-bit one.
case "${CORVANTA_WINE32:-auto}" in
  run) wine32=true ;;
  skip) wine32=false ;;
  *) /usr/lib/wine/wine --version >/dev/null 2>&1 && wine32=true || wine32=false ;;
esac
if [[ $wine32 == false ]]; then
  mkdir -p "$GUI_TMP/wine64"
  ln -s /usr/lib/wine/wine64 "$GUI_TMP/wine64/wine"
  export PATH="$GUI_TMP/wine64:$PATH"
fi

start_display

# unpack NAME: the launcher and the Windows emulator alone in the folder $GUI_TMP/NAME.
unpack() {
  mkdir -p "$GUI_TMP/$1"
  cp "$LAUNCHER" "$GUI_TMP/$1/corvanta-menu"
  cp "$WINDOWS_STANDIN" "$GUI_TMP/$1/corvanta.exe"
  LAUNCHER_COPY=$GUI_TMP/$1/corvanta-menu
}

# argv_after_name: the arguments of the last run, without the program's name.
argv_after_name() { jq -c '.argv[1:]' <<<"$(tail -n 1 "$log")"; }

echo "== Play starts corvanta.exe through Wine"
unpack games
start_launcher games "CORVANTA_STANDIN_SET=sound.soundcard=6"
pick_game 11
pick_rate 2
pick_resolution 2
pick_skip 4
toggle_joystick
run play
expect_eq "$(argv_after_name)" '["PASSSHTB","-r","44100","-rx","640","-ry","480","-frame","5","-joy"]' \
  "Passing Shot, 44100 Hz, 640 x 480, frame 5, joystick: the arguments the Linux emulator gets"
expect_eq "$(jq -r .cwd <<<"$(tail -n 1 "$log")")" "Z:$(realpath "$GUI_TMP/games" | tr / '\\')" \
  "the emulator runs in the game folder"
expect_eq "$(jq -r '.settings["sound.soundcard"]' <<<"$(tail -n 1 "$log")")" 0 \
  "the window's sound card stored before the start"

pick_game 14
run play
expect_eq "$(argv_after_name)" '["SDI","-r","44100","-rx","640","-ry","480","-frame","5","-joy"]' \
  "the next Play"
expect_eq "$(jq -r '.settings["sound.soundcard"]' <<<"$(tail -n 1 "$log")")" 6 \
  "the sound card the emulator stored through Wine was shown, and stored again"
grep -q $'\r$' "$GUI_TMP/games/corvanta.ini" || fail "the file is not CR LF: $(od -c "$GUI_TMP/games/corvanta.ini")"
close_launcher

echo "== both emulators: the one for this system runs"
cp "$STANDIN" "$GUI_TMP/games/corvanta"
start_launcher games
run play
expect_eq "$(jq -r '.argv[0]' <<<"$(tail -n 1 "$log")")" corvanta "the Linux emulator ran"
close_launcher

# close_box: Return closes the error box; the window takes input again.
close_box() {
  xdotool key Return
  wait_no_window 'corvanta menu'
  wait_idle "$PROGRAM_PID"
}

# expect_box_twice TEXT WHAT: Play gives the box with TEXT, Return closes it, the window takes
# a game again and the next Play gives the same box.
expect_box_twice() {
  play
  text=$(copy_box)
  grep -qxF "$1" <<<"$text" || fail "box text: $text"
  echo "ok: the box says why ($2)"
  close_box
  pick_game 3
  play
  text=$(copy_box)
  grep -qxF "$1" <<<"$text" || fail "box text: $text"
  echo "ok: the window is usable after the box ($2)"
  close_box
}

echo "== without Wine the error box names it, and the window goes on"
unpack nowine
start_launcher nowine PATH=/nonexistent
expect_box_twice "corvanta を起動できません: $(realpath "$GUI_TMP/nowine")/corvanta.exe is a Windows program and needs Wine, which is not on PATH: install Wine (the package wine)." \
  "Wine missing"
close_launcher

echo "== a damaged corvanta.exe is named before Wine starts"
unpack damaged
head -c 200 "$WINDOWS_STANDIN" >"$GUI_TMP/damaged/corvanta.exe"
start_launcher damaged
expect_box_twice "corvanta を起動できません: $(realpath "$GUI_TMP/damaged")/corvanta.exe is damaged: its headers point past the end of the file (200 bytes); copy it again." \
  "a download cut short"
close_launcher
[[ ! -s $log ]] || fail "the emulator ran: $(cat "$log")"

echo "== what only Wine knows, Wine's own first line says"
unpack badprefix
: >"$GUI_TMP/not-a-prefix"
start_launcher badprefix "WINEPREFIX=$GUI_TMP/not-a-prefix"
expect_box_twice "corvanta を起動できません: Wine could not start $(realpath "$GUI_TMP/badprefix")/corvanta.exe: wine: cannot use directory $GUI_TMP/not-a-prefix : Not a directory." \
  "a Wine prefix that is a file"
close_launcher
