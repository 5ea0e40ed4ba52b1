# Everything 32-bit, for i386 Linux: int, long and pointers 32 bits wide, the
# data model of the platform the library was made for. The packages come
# from Debian's multi-arch i386 ones beside the 64-bit tools (scripts/setup.sh):
#   cmake -S . -B build/i386 -DCMAKE_TOOLCHAIN_FILE=cmake/i386-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_LIBRARY_ARCHITECTURE i386-linux-gnu)

foreach(lang C CXX)
  set(CMAKE_${lang}_FLAGS_INIT "-m32")
endforeach()
foreach(kind EXE SHARED MODULE)
  set(CMAKE_${kind}_LINKER_FLAGS_INIT "-m32")
endforeach()

# The machine runs i386 programs itself: tests and test discovery run directly.
# Libraries and headers are the i386 ones of the running system.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/i386-linux-gnu/pkgconfig:/usr/share/pkgconfig")
