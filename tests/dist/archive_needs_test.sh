#!/usr/bin/env bash
# The program in the Linux archive needs only what every GTK 3 desktop has: the libraries it names
# are on the list below (GTK 3 and the libraries it brings; libc's own among them), and it asks for no symbol version newer than the
# oldest C library README.md and the archive's README.txt promise, nor for any of the C++ runtime
# or GCC's support library, which are linked in.
set -euo pipefail
: "${ARCHIVE:?}" "${OLDEST_GLIBC:?}"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
tar -xzf "$ARCHIVE" -C "$scratch"
program=$scratch/corvanta-menu
[[ -f "$program" ]] || fail "no corvanta-menu in $ARCHIVE"

# GTK 3 (libgtk-3-0) and what its package depends on: GDK, ATK, cairo, GDK-Pixbuf, GLib's
# libraries, Pango, libX11 and fontconfig.
allowed='libgtk-3\.so\.0|libgdk-3\.so\.0|libatk-1\.0\.so\.0|libcairo\.so\.2'
allowed+='|libgdk_pixbuf-2\.0\.so\.0|libgobject-2\.0\.so\.0|libglib-2\.0\.so\.0|libgio-2\.0\.so\.0'
allowed+='|libpango-1\.0\.so\.0|libpangocairo-1\.0\.so\.0|libX11\.so\.6|libfontconfig\.so\.1'
allowed+='|libc\.so\.6|libm\.so\.6|ld-linux[-a-z0-9_]*\.so\.[0-9]+'

needed=$(readelf --dynamic --wide "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
[[ -n "$needed" ]] || fail "readelf found no needed library in $program"
echo "needed libraries: $(paste -sd ' ' <<<"$needed")"
outside=$(grep -Evx "$allowed" <<<"$needed" || true)
[[ -z "$outside" ]] || fail "libraries outside what every GTK 3 desktop has: $(paste -sd ' ' <<<"$outside")"
echo "ok: every needed library is one of every GTK 3 desktop's"

# The versions the program asks for, from its version-needs section (.gnu.version_r).
versions=$(readelf --version-info --wide "$program" | sed -n 's/^ *0x[0-9a-f]*: *Name: *\([^ ]*\) .*/\1/p' |
  sort -uV)
[[ -n "$versions" ]] || fail "readelf found no symbol version in $program"
foreign=$(grep -Ev '^GLIBC_[0-9.]+$' <<<"$versions" || true)
[[ -z "$foreign" ]] ||
  fail "symbol versions of another library than the C library (the C++ runtime's?): $(paste -sd ' ' <<<"$foreign")"
newest=$(tail -n 1 <<<"$versions")
newest=${newest#GLIBC_}
echo "newest C library version asked for: $newest (promised: $OLDEST_GLIBC)"
[[ $(printf '%s\n%s\n' "$newest" "$OLDEST_GLIBC" | sort -V | tail -n 1) == "$OLDEST_GLIBC" ]] ||
  fail "the program needs the C library $newest, newer than the promised $OLDEST_GLIBC: $(
    objdump -T "$program" | grep -F "(GLIBC_$newest)" | awk '{ print $NF }' | paste -sd ' ')"
echo "ok: it runs on the C library $OLDEST_GLIBC"
