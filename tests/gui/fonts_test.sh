#!/usr/bin/env bash
# The window's fonts on systems with different fonts installed (a fontconfig of the test's own,
# with one folder of the chosen font files): with IPA P Gothic, the texts have the look of the
# Windows font the window asks for; without it but with another Japanese face, they are drawn in
# that face, not in a face without Japanese; with no Japanese face at all the window still opens
# and shows its hints. Which face draws is read from the font files the launcher has mapped.
source "$(dirname "$0")/lib.sh"
: "${LAUNCHER:?}"

face_file() {  # FAMILY: the file of that family on this system, resolved
  local file
  file=$(fc-match -f '%{file}' "$1:lang=ja") || fail "fc-match $1"
  [[ "$(fc-match -f '%{family}' "$1")" == *"$1"* ]] || fail "the font $1 is not installed"
  realpath -e "$file"
}
pgothic=$(face_file IPAPGothic)
gothic=$(face_file IPAGothic)
latin=$(realpath -e "$(fc-match -f '%{file}' sans)")
[[ " $(fc-query -f '%{lang}' "$latin" | tr '|' ' ') " != *" ja "* ]] ||
  fail "the default face $latin has Japanese: no system without a Japanese face to stand for"

start_display

# CASE FILES...: the launcher on a fontconfig that knows only FILES; its hint over the game list
# shown; sets mapped to the font files it has mapped.
show_with_fonts() {
  local name=$1 file
  shift
  mkdir -p "$GUI_TMP/$name-fonts"
  for file; do ln -s "$file" "$GUI_TMP/$name-fonts/"; done
  cat >"$GUI_TMP/$name.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$GUI_TMP/$name-fonts</dir>
  <cachedir>$GUI_TMP/$name-cache</cachedir>
  <include ignore_missing="yes">/etc/fonts/conf.d</include>
</fontconfig>
CONF
  start_program "$name" "$(command -v env)" "FONTCONFIG_FILE=$GUI_TMP/$name.conf" "$LAUNCHER"
  read -r id wx wy _ < <(wait_window 'Corvanta Menu Ver 0\.57 .*')
  move_pointer $((wx + 40)) $((wy + 200))  # the game list
  wait_window 'ゲーム名。' 30 >/dev/null
  wait_idle "$PROGRAM_PID"
  mapped=$(grep -oE '/[^ ]+\.(ttf|ttc|otf|pfb)$' "/proc/$PROGRAM_PID/maps" | xargs -r realpath | sort -u |
    paste -sd ' ')
  "$XPROBE" close "$id"
  wait_exit "$PROGRAM_PID"
  expect_eq "$EXIT_CODE" 0 "exit code with the fonts of case $name"
  move_pointer 0 0
}

# case, the faces installed, the faces that draw the window and its hint
while read -r name installed drawn; do
  mapfile -t files < <(for face in ${installed//,/ }; do echo "${!face}"; done)
  show_with_fonts "$name" "${files[@]}"
  expect_eq "$mapped" "${!drawn}" "faces drawing the window where $name"
done <<'CASES'
ipa-p-gothic    pgothic,gothic,latin  pgothic
japanese-other  gothic,latin          gothic
no-japanese     latin                 latin
CASES
