# 32-bit Windows, the platform the library was made for, cross-built with
# Debian's mingw-w64 (g++-mingw-w64-i686) and run under wine (wine32):
#   sh scripts/python25.sh win32
#   cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake \
#         -DQOR_PYTHON_ROOT=build/python25/win32
# Programs of the build (tests, test discovery) run through cmake/wine-run.sh,
# which keeps a wine prefix of its own inside the build folder.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QOR_MINGW_PREFIX i686-w64-mingw32)
# The POSIX thread model of Debian's two: its libstdc++ has std::thread and
# std::mutex, which GoogleTest and the library's tests use.
find_program(CMAKE_C_COMPILER NAMES ${QOR_MINGW_PREFIX}-gcc-posix ${QOR_MINGW_PREFIX}-gcc)
find_program(CMAKE_CXX_COMPILER NAMES ${QOR_MINGW_PREFIX}-g++-posix ${QOR_MINGW_PREFIX}-g++)
find_program(CMAKE_RC_COMPILER NAMES ${QOR_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${QOR_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The C and C++ runtimes go into each binary: nothing of mingw's needs to be
# found beside a program (libgcc_s_dw2-1.dll, libstdc++-6.dll,
# libwinpthread-1.dll).
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++ -static")
endforeach()
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${CMAKE_BINARY_DIR}/wineprefix")
