#!/usr/bin/env bash
# The window under the window managers that offer full screen (openbox, xfwm4): it is a dialog
# to them, and keeps its fixed size when full screen or maximising is asked for, as a program or
# a task bar may ask (wmctrl sends the same request).
source "$(dirname "$0")/lib.sh"
: "${LAUNCHER:?}"

SCREEN_W=1280 SCREEN_H=1024
for wm in openbox xfwm4; do
  command -v "$wm" >/dev/null || fail "$wm is not installed (scripts/install-deps installs it)"
  start_display
  case $wm in
    openbox) openbox --sm-disable >"$GUI_TMP/$wm.log" 2>&1 & ;;
    # xfwm4 asks its settings daemon over the session bus; a private bus, or it waits for one.
    xfwm4) dbus-run-session -- xfwm4 --compositor=off >"$GUI_TMP/$wm.log" 2>&1 & ;;
  esac
  wm_pid=$!
  GUI_PIDS+=("$wm_pid")
  for ((i = 0; i < 100; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
  ((i < 100)) || fail "$wm did not start"

  start_program "launcher-$wm" "$LAUNCHER"
  id=
  for ((i = 0; i < 300; i++)); do
    id=$(xdotool search --onlyvisible --name '^Corvanta Menu Ver 0\.57 ' 2>/dev/null | head -n 1) ||
      true
    [[ -n "$id" ]] && break
    sleep 0.1
  done
  if [[ -z "$id" ]]; then
    # What the window manager said, whether it and the launcher still run, and what windows the
    # display has: a window that never shows must say why next time.
    cat "$GUI_TMP/$wm.log" >&2 || true
    kill -0 "$wm_pid" 2>/dev/null && echo "$wm runs" >&2 || echo "$wm has ended" >&2
    kill -0 "$PROGRAM_PID" 2>/dev/null && echo "the launcher runs" >&2 || echo "the launcher has ended" >&2
    "$XPROBE" windows >&2 || true
    fail "$wm: no window"
  fi
  sleep 0.5  # the window manager has taken it on
  expect_eq "$(xprop -id "$id" _NET_WM_WINDOW_TYPE)" \
    "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG" "$wm: window type"
  size() { xwininfo -id "$id" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
  expect_eq "$(size)" 417x281 "$wm: size when shown"
  for state in fullscreen maximized_vert,maximized_horz; do
    wmctrl -i -r "$id" -b add,$state
    sleep 1
    expect_eq "$(size)" 417x281 "$wm: size after asking for $state"
    xprop -id "$id" _NET_WM_STATE | grep -qE 'FULLSCREEN|MAXIMIZED' &&
      fail "$wm: the window kept the state $state: $(xprop -id "$id" _NET_WM_STATE)"
  done
  echo "ok: $wm: the window stays 417x281"
  "$XPROBE" close "$id"
  wait_exit "$PROGRAM_PID"
  expect_eq "$EXIT_CODE" 0 "$wm: exit code after closing"
  gui_cleanup
  GUI_PIDS=()
  GUI_TMP=$(mktemp -d)
done
