# The stand-in emulator's Windows builds (32- and 64-bit), made with mingw-w64 from the same
# sources inside this build folder, for the tests that start the Windows emulator through Wine
# from the Linux launcher, as a user who has only the Windows `corvanta.exe` does. Where a
# mingw-w64 compiler is missing its build is left out, and so are the tests that need it.
#
# Sets CORVANTA_WINDOWS_STANDIN_<arch> (win32, win64) to the program's path, and adds the targets
# windows_standin_<arch>.
include(ExternalProject)

foreach(arch win32 win64)
  if(arch STREQUAL win32)
    set(processor i686)
  else()
    set(processor x86_64)
  endif()
  find_program(CORVANTA_MINGW_${processor} NAMES ${processor}-w64-mingw32-g++-posix
                                                 ${processor}-w64-mingw32-g++)
  if(NOT CORVANTA_MINGW_${processor})
    message(STATUS "No ${processor} mingw-w64 compiler: the tests through Wine leave out ${arch}")
    continue()
  endif()
  set(binary_dir ${CMAKE_BINARY_DIR}/windows-standin/${arch})
  ExternalProject_Add(windows_standin_${arch}
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${binary_dir}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-${processor}.cmake
               -DCMAKE_BUILD_TYPE=Release -DCORVANTA_BUILD_TESTS=OFF -DCORVANTA_BUILD_BENCH=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${binary_dir} --target corvanta
    INSTALL_COMMAND ""
    # The outer build cannot see the sources' changes: the inner one decides what to remake.
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${binary_dir}/corvanta.exe)
  set(CORVANTA_WINDOWS_STANDIN_${arch} ${binary_dir}/corvanta.exe)
endforeach()
