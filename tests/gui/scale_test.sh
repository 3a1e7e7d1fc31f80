#!/usr/bin/env bash
# The window at the display's scale, in GTK's light and dark theme: with the X resource Xft.dpi
# set as desktops set it (none, 144 for 150 %, 192 for 200 %), the client area, the controls'
# edges and the text grow by dpi/96, rounded so that controls that meet at 96 dpi still meet and
# those on the window's edge stay on it; captions are clipped to their controls; the hint still
# follows the pointer across the scaled controls. Saves the screenshots to
# $SCREENSHOT_DIR/window-DPI.png and window-DPI-dark.png if set.
source "$(dirname "$0")/lib.sh"
: "${LAUNCHER:?}"

pixel() { convert "$shot" -format "%[pixel:p{$1,$2}]" info:; }
# colours X Y W H: the colours in that part of the picture, sorted.
colours() {
  convert "$shot" -crop "${3}x$4+$1+$2" +repage -depth 8 -format %c histogram:info:- |
    grep -o '#[0-9A-F]\{6\}' | sort -u
}
# differs X Y WHAT: the pixel there is not the window's face: something is drawn there.
differs() {
  [[ "$(pixel "$1" "$2")" != "$face" ]] || fail "$3: the window's face ($face) at $1,$2"
  echo "ok: $3"
}

# The theme draws the controls, light or dark: each edge is where the window's face gives way to a
# control, whatever the colours.
for theme in Adwaita Adwaita:dark; do
  for dpi in 96 144 192; do
    start_display
    # No setting at all is 96 dpi.
    [[ $dpi == 96 ]] || echo "Xft.dpi: $dpi" | xrdb -merge
    S() { echo $((($1 * dpi + 48) / 96)); }

    move_pointer 0 0
    start_program "launcher-$dpi" "$(command -v env)" GTK_THEME="$theme" "$(realpath "$LAUNCHER")"
    read -r id x y w h _ < <(wait_window 'Corvanta Menu Ver 0\.57    \[[^]]+\]')
    expect_eq "${w}x$h" "$(S 417)x$(S 281)" "$theme, $dpi dpi: client area"
    expect_eq "$x,$y" "$(((SCREEN_W - w) / 2)),$(((SCREEN_H - h) / 2))" "$theme, $dpi dpi: centred"
    hints=$("$XPROBE" hints "$id")
    grep -qx "max $(S 417)x$(S 281)" <<<"$hints" || fail "$dpi dpi: not fixed at its size: $hints"

    sleep 0.3
    shot="$GUI_TMP/window-$dpi.png"
    import -window "$id" "$shot"
    # The window's face: the gap between the game list and SoundCard, which nothing covers.
    face=$(pixel $(S 124) $(S 50))
    # Edges, each where the scaled layout puts it: the game list ends at 121, SoundCard's frame
    # starts at 128, Play!! spans 128..417 x 248..281; the window's right and bottom edges are
    # those of the controls on them.
    differs $(($(S 121) - 1)) $(S 50) "$theme, $dpi dpi: the list's right edge"
    expect_eq "$(pixel $(S 121) $(S 50))" "$face" "$theme, $dpi dpi: past the list"
    expect_eq "$(pixel $(($(S 128) - 1)) $(S 50))" "$face" "$theme, $dpi dpi: before SoundCard"
    differs $(S 128) $(S 50) "$theme, $dpi dpi: SoundCard's left edge"
    differs $(($(S 417) - 1)) $(S 30) "$theme, $dpi dpi: YM2151 Sample Rate on the right edge"
    expect_eq "$(pixel $(S 200) $(($(S 248) - 1)))" "$face" "$theme, $dpi dpi: above Play!!"
    differs $(S 200) $(S 248) "$theme, $dpi dpi: Play!!'s top edge"
    differs $(($(S 417) - 1)) $(S 264) "$theme, $dpi dpi: Play!! on the right edge"
    differs $(S 200) $(($(S 281) - 1)) "$theme, $dpi dpi: Play!! on the bottom edge"
    # Every control clips its caption to itself, as a native one does: "Ultrasound Max (CS4231
    # Code)", wider than its radio button (136..319 x 57..68), is cut at the button's edge and
    # neither crosses SoundCard's frame (its right side at 319..320) nor reaches the gap before
    # Sound Emu (321..327): only what the same columns show beside "None" (13..24), whose
    # caption is short, is there.
    band_x=$(S 319) band_w=$(($(S 328) - $(S 319))) band_h=$(($(S 68) - $(S 57)))
    expect_eq "$(colours "$band_x" $(S 57) "$band_w" "$band_h" | comm -23 - <(colours "$band_x" $(S 13) "$band_w" "$band_h") | paste -sd' ')" \
      "" "$theme, $dpi dpi: the long SoundCard item ends within its button"
    # The eight SoundCard buttons apart: each one's indicator is drawn in its own row, where
    # ButtonBounds puts it (rows 11 pixels high from 13, at 96 dpi; the indicator from 136).
    for row in 0 1 2 3 4 5 6 7; do
      differs $(S 140) $(S $((13 + row * 11 + 5))) "$theme, $dpi dpi: SoundCard button $row's indicator"
    done
    if [[ -n "${SCREENSHOT_DIR:-}" ]]; then
      name=window-$dpi${theme#Adwaita}
      cp "$shot" "$SCREENSHOT_DIR/${name/:/-}.png"
    fi

    # The Resolution group's hint, over its scaled place, in a font of the scaled height.
    move_pointer $((x + $(S 260))) $((y + $(S 200)))
    for ((i = 0; i < 50; i++)); do
      tip=$(windows | awk '$6 == 1 && $7 != ""')
      [[ -n "$tip" ]] && break
      sleep 0.1
    done
    read -r _ _ _ _ tip_h _ tip_name <<<"$tip"
    expect_eq "$tip_name" "解像度の設定。" "$theme, $dpi dpi: the hint under the pointer"
    ((tip_h >= $(S 12) + 2 * $(S 3))) || fail "$dpi dpi: the hint is $tip_h pixels high"
    echo "ok: $theme, $dpi dpi: the hint is $tip_h pixels high"

    "$XPROBE" close "$id"
    wait_exit "$PROGRAM_PID"
    expect_eq "$EXIT_CODE" 0 "$theme, $dpi dpi: exit code after closing"
  done
done
