#!/usr/bin/env bash
# Hints on a real display: a Resolution radio button shows its group's hint, the ScanLine box
# its group box's, the Eagle graphics box none. A hint behaves as the desktop's tooltips do: it
# goes as soon as the pointer leaves its control or the window, or a key or button is pressed;
# it never shows for a control the pointer has left, and never outside the screen.
source "$(dirname "$0")/lib.sh"
: "${LAUNCHER:?}"

start_display
start_program launcher "$LAUNCHER"
read -r id wx wy ww wh _ < <(wait_window 'Corvanta Menu Ver 0\.57 .*')

# point_at X Y: rests the pointer at client coordinates X, Y of the window.
point_at() { move_pointer $((wx + $1)) $((wy + $2)); }

point_at 250 192  # the first button of Resolution (group at 224,160)
wait_window '解像度の設定。' 30 >/dev/null
expect_eq "$(tooltips)" "解像度の設定。" "hint over a Resolution button"

point_at 234 134  # the Eagle graphics check box (group box at 224,112; box at 8,16)
wait_no_window '解像度の設定。'
sleep 2  # four times the delay after which a hint shows
expect_eq "$(tooltips)" "" "hint over the Eagle graphics box"

point_at 138 134  # the ScanLine check box (group box at 128,112)
wait_window '走査線モード！' 30 >/dev/null
expect_eq "$(tooltips)" "走査線モード！" "hint over the ScanLine box"

point_at 40 200  # the game list
wait_window 'ゲーム名。' 30 >/dev/null
echo "ok: hint over the game list"

# no_hint_for MS: no hint shows at any moment of the next MS milliseconds.
no_hint_for() {
  local i shown
  for ((i = 0; i < $1 / 50; i++)); do
    shown=$(tooltips)
    [[ -z "$shown" ]] || fail "a hint showed: '$shown' (pointer at $(xdotool getmouselocation))"
    sleep 0.05
  done
}
below_window() { move_pointer $((wx + 340)) $((wy + 281 + 100)); }
vsync=ｽｸﾘｰﾝの同期をとります。

point_at 340 136  # the Vsync check box (group box at 320,112; box at 8,16)
wait_window "$vsync" 30 >/dev/null
below_window
wait_no_window "$vsync" 1
no_hint_for 1000
echo "ok: the hint goes when the pointer leaves the window"

point_at 340 136
sleep 0.3  # resting, but not yet as long as a hint waits
below_window
no_hint_for 1500
echo "ok: no hint for a control the pointer left before it showed"

point_at 340 136
wait_window "$vsync" 30 >/dev/null
below_window
point_at 400 118  # the Vsync frame, beside its caption: no hint there
no_hint_for 1500
echo "ok: coming back onto the Vsync frame shows no hint"

point_at 340 136
wait_window "$vsync" 30 >/dev/null
point_at 400 118
wait_no_window "$vsync" 1
echo "ok: the hint goes when the pointer leaves its control within the window"

point_at 40 240  # the game list
wait_window 'ゲーム名。' 30 >/dev/null
xdotool key Shift_L
wait_no_window 'ゲーム名。' 1
no_hint_for 1000
echo "ok: a key press hides the hint, which stays away while the pointer rests"
point_at 60 200
no_hint_for 1000
point_at 300 4  # SoundCard's frame, right of its caption
wait_window '使用するサウンドカードの種類。' 30 >/dev/null
xdotool click 1  # nothing there to press
wait_no_window '使用するサウンドカードの種類。' 1
echo "ok: a button press hides the hint"

# Another program's window laid over the window and taken away while the pointer rests on a
# control: the first move from there onto the window's own face shows that place's hint.
point_at 340 136
wait_window "$vsync" 30 >/dev/null
"$XPROBE" cover "$wx" "$wy" "$ww" "$wh" 300
point_at 269 165  # the Resolution frame, right of its caption
wait_window '解像度の設定。' 30 >/dev/null
echo "ok: a hint shows after a window laid over this one has gone"
"$XPROBE" close "$id"
wait_exit "$PROGRAM_PID"

# A screen no larger than the window: the hints of the controls at its corners stay on it.
SCREEN_W=417 SCREEN_H=281
start_display
start_program launcher-small "$LAUNCHER"
read -r id wx wy _ < <(wait_window 'Corvanta Menu Ver 0\.57 .*')
for at in "410 275 スタートボタン" "410 10 ｻｳﾝﾄﾞのｻﾝﾌﾟﾘﾝｸﾞﾚｰﾄです。" "5 275 ゲーム名。"; do
  read -r x y hint <<<"$at"
  point_at "$x" "$y"
  read -r _ tx ty tw th _ < <(wait_window "$hint" 30)
  ((tx >= 0 && ty >= 0 && tx + tw <= SCREEN_W && ty + th <= SCREEN_H)) ||
    fail "hint '$hint' at ${tw}x$th+$tx+$ty, off the ${SCREEN_W}x$SCREEN_H screen"
  echo "ok: '$hint' within the screen at ${tw}x$th+$tx+$ty"
  point_at 200 150  # the ScanLine frame: another hint, so the next one starts afresh
  wait_no_window "$hint" 2
done
