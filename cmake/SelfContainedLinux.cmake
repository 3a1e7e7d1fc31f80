# The Linux programs of the release build need nothing beyond what every X11 desktop has: FLTK is
# linked from its static archive, with the X libraries it draws through taken from the system, and
# the C++ runtime is linked in. The program then needs libX11, Xft, fontconfig, Xrender, Xext,
# Xfixes, Xcursor, Xinerama and the C library, whatever the machine's FLTK and GCC (or none).
# tests/dist checks the program for exactly that.
find_library(FLTK_STATIC_ARCHIVE libfltk.a REQUIRED)
find_package(X11 REQUIRED)
find_package(Fontconfig REQUIRED)
find_package(Threads REQUIRED)
foreach(component Xft Xinerama Xfixes Xcursor Xext Xrender)
  if(NOT TARGET X11::${component})
    message(FATAL_ERROR "the static FLTK needs lib${component}, which is not installed")
  endif()
endforeach()

add_library(corvanta_fltk_static STATIC IMPORTED)
set_target_properties(corvanta_fltk_static PROPERTIES
  IMPORTED_LOCATION ${FLTK_STATIC_ARCHIVE}
  INTERFACE_LINK_LIBRARIES "X11::Xft;X11::Xinerama;X11::Xfixes;X11::Xcursor;X11::Xext;X11::Xrender;X11::X11;Fontconfig::Fontconfig;Threads::Threads;m")
# The FLTK backend links FLTK_LIBRARY, which its own search leaves alone once it is set.
set(FLTK_LIBRARY corvanta_fltk_static)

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
