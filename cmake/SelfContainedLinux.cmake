# The Linux programs of the release build need nothing beyond what every GTK 3 desktop has: GTK 3
# and the libraries it brings (GLib, Pango, cairo, GDK-Pixbuf, ATK, libX11) are the system's, and
# the C++ runtime is linked in, whatever the machine's GCC (or none). tests/dist checks the
# program for exactly that.

# The oldest C library the programs run on, from the symbol versions they ask for: 2.34 for the
# start of every program and the thread functions that moved into libc; 2.35 for GCC's unwinder,
# linked in with the support library, which finds its tables with _dl_find_object. README.md
# and the archive's README.txt say so; tests/dist fails on a newer version.
set(CORVANTA_OLDEST_GLIBC 2.35)

# corvanta_self_contained(TARGET...): links the C++ runtime and GCC's support library into the
# programs, and only the libraries they call into are recorded as needed. Unused sections go:
# the C++ runtime's random_device, which no code of ours calls, would otherwise ask for the
# C library's arc4random, which came with 2.36.
function(corvanta_self_contained)
  foreach(target ${ARGN})
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc LINKER:--as-needed
                                          LINKER:--gc-sections)
  endforeach()
endfunction()
