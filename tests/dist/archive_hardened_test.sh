#!/usr/bin/env bash
# The program in the Linux archive is hardened as the system's own packages are: a position-
# independent program, relocations read-only and bound at start, the C library's checked calls
# and the stack protector in use, and a stack that is not executable.
set -euo pipefail
: "${ARCHIVE:?}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

tar -xzf "$ARCHIVE" -C "$scratch"
program=$scratch/corvanta-menu
[[ -x $program ]] || fail "no corvanta-menu in the archive"

header=$(readelf -h "$program")
grep -Eq 'Type:[[:space:]]+DYN' <<<"$header" || fail "not a position-independent program"
echo "ok: position-independent"
segments=$(readelf -lW "$program")
grep -q 'GNU_RELRO' <<<"$segments" || fail "no read-only relocations"
grep -E 'GNU_STACK' <<<"$segments" | grep -q 'RWE' && fail "an executable stack"
echo "ok: read-only relocations, a stack that is not executable"
dynamic=$(readelf -dW "$program")
grep -Eq 'BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "relocations not bound at start"
echo "ok: bound at start"
symbols=$(readelf --dyn-syms -W "$program")
grep -q '__stack_chk_fail' <<<"$symbols" || fail "no stack protector"
checked=$(grep -Eo '__[a-z0-9_]+_chk' <<<"$symbols" | grep -v stack_chk | sort -u | paste -sd ' ')
[[ -n $checked ]] || fail "no checked call of the C library (not fortified)"
echo "ok: stack protector; checked calls: $checked"
