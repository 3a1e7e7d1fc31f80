#!/usr/bin/env bash
# The Linux archive as a user unpacks it, on a machine without the C++ runtime: unpacked into a
# fresh folder beside the stand-in emulator, its program starts in a private mount namespace in
# which every shared library of the C++ runtime and of GCC's support library is an empty file,
# shows its window (GTK 3, the system's) and plays.
source "$(dirname "$0")/../gui/lib.sh"
: "${ARCHIVE:?}" "${STANDIN:?}"

folder=$GUI_TMP/emulator
mkdir -p "$folder"
tar -xzf "$ARCHIVE" -C "$folder"
# The stand-in is self-contained in this build too: the launcher starts it in the same namespace.
cp "$STANDIN" "$folder/corvanta"
expect_eq "$(ls "$folder" | paste -sd ' ')" \
  "README.txt corvanta corvanta-menu corvanta-menu-entry corvanta-menu.png" "the folder's files"

# Every file the dynamic loader would take these libraries from (its cache names each by its
# links; the files behind them are what counts).
mapfile -t hidden < <("$(command -v ldconfig || echo /sbin/ldconfig)" -p | awk '$1 ~ /^lib(stdc\+\+|gcc_s)\.so/ { print $NF }' |
  xargs -r realpath -e | sort -u)
[[ ${#hidden[@]} -gt 0 ]] || fail "the loader's cache names no C++ runtime to hide"
grep -q 'libstdc++\.so' <<<"${hidden[*]}" || fail "no C++ runtime to hide among: ${hidden[*]}"
empty=$GUI_TMP/empty
: >"$empty"

# Root makes the namespace itself; anyone else, where the kernel lets users have namespaces, as
# root of a user namespace of their own.
namespace=(unshare --mount --propagation private)
[[ $(id -u) -eq 0 ]] || namespace=(unshare --map-root-user --mount --propagation private)
"${namespace[@]}" true || fail "cannot make a private mount namespace (${namespace[*]})"

start_display
log=$GUI_TMP/plays.log
: >"$log"
# In the namespace: hide the libraries, check they are hidden, then become the launcher (the same
# process, so that wait_idle reads the launcher's system calls).
hide_and_start='
  empty=$1
  shift
  for library; do mount --bind "$empty" "$library" || exit 90; done
  for library; do [[ ! -s $library ]] || { echo "still there: $library" >&2; exit 91; }; done
  exec env CORVANTA_STANDIN_LOG="$LOG" ./corvanta-menu'
start_program emulator "$(command -v env)" "LOG=$log" "${namespace[@]}" \
  bash -c "$hide_and_start" bash "$empty" "${hidden[@]}"
read -r id wx wy _ < <(wait_window 'Corvanta Menu Ver 0\.57 .*')
wait_idle "$PROGRAM_PID"
echo "ok: the window shows with ${#hidden[@]} libraries hidden: ${hidden[*]}"
expect_eq "$(readlink "/proc/$PROGRAM_PID/exe")" "$(realpath "$folder/corvanta-menu")" \
  "the window is the archive's program"
mapped=$(grep -oE '/[^ ]*lib(stdc\+\+|gcc_s)[^ ]*' "/proc/$PROGRAM_PID/maps" | sort -u || true)
expect_eq "$mapped" "" "C++ runtime files in the program's memory"

# Play!! (the default choices: the first game, 22050 Hz, 320 x 240).
xdotool mousemove --sync $((wx + 128 + 289 / 2)) $((wy + 248 + 33 / 2)) click 1
wait_lines "$log" 1
wait_idle "$PROGRAM_PID"
expect_eq "$(grep -o '"argv":\[[^]]*\]' "$log")" \
  '"argv":["corvanta","ALIENSYN","-r","22050","-rx","320","-ry","240","-frame","1","-nojoy"]' \
  "the emulator's command line"
grep -qx 'scanlines=0' "$folder/corvanta.ini" || fail "the options were not stored: $(cat "$folder/corvanta.ini")"
echo "ok: the options were stored in corvanta.ini"

"$XPROBE" close "$id"
wait_exit "$PROGRAM_PID"
expect_eq "$EXIT_CODE" 0 "exit code after closing"
