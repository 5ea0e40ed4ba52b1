# Imported target Qor::Python2: the Python 2 C API, release or debug build.
# Only the headers and the library are needed to build; the tests run inside
# qorhost, which embeds the interpreter.
#
# By default the system's Python 2.7 (Debian's packages). QOR_PYTHON_ROOT
# names the prefix of another interpreter, 2.5 to 2.7, installed by its own
# `make install` (the game's 2.5, as scripts/python25.sh builds it): headers
# in PREFIX/include/python2.X, PREFIX/lib/libpython2.X.so, PREFIX/bin/python2.X.
#
# Sets, for the rest of the build:
#   QOR_PYTHON_VERSION       "2.X", QOR_PYTHON_VERSION_FULL "2.X.Y"
#   QOR_PYTHON_EXECUTABLE    the interpreter of that build (byte compiler, the
#                            tests' reference); QOR_PYTHON_STDLIB its library
#   QOR_PYTHON_LIB           the library file linked
#   QOR_PYTHON_LINK_LIBS     it and the libraries it needs besides
#   QOR_PYTHON_ROOT_ABS      QOR_PYTHON_ROOT as an absolute path, or empty
#   _qor_py_inc              the include folders
set(QOR_PYTHON_ROOT "" CACHE PATH
  "Prefix of the Python 2.5-2.7 to build against (PREFIX/include/python2.X, PREFIX/lib/libpython2.X.so); empty: the system's Python 2.7")
set(QOR_PYTHON_MISSING_HINT
  "run scripts/setup.sh (as root, or it uses sudo): it installs python2.7, libpython2.7-dev, python2.7-dbg and libpython2.7-dbg from the Debian 11 suite of the machine's mirror, pinned low")
add_library(Qor::Python2 INTERFACE IMPORTED)
set(QOR_PYTHON_ROOT_ABS "")
if(QOR_PYTHON_ROOT)
  get_filename_component(_qor_root "${QOR_PYTHON_ROOT}" ABSOLUTE)
  set(_qor_root_hint "QOR_PYTHON_ROOT=${QOR_PYTHON_ROOT} should be the prefix of an installed Python 2.5 to 2.7 (for the game's 2.5: sh scripts/python25.sh, then -DQOR_PYTHON_ROOT=build/python25/<arch>)")
  if(WIN32)
    # A Windows install's layout (as scripts/python25.sh win32 makes it):
    # PREFIX/include, PREFIX/libs, python.exe and python2X.dll at the top.
    set(_qor_inc_dirs "${_qor_root}/include")
  else()
    file(GLOB _qor_inc_dirs LIST_DIRECTORIES true "${_qor_root}/include/python2.[5-7]")
  endif()
  list(LENGTH _qor_inc_dirs _qor_inc_count)
  if(NOT _qor_inc_count EQUAL 1)
    message(FATAL_ERROR "${_qor_root}/include holds ${_qor_inc_count} of python2.5, python2.6, python2.7, not one: ${_qor_root_hint}.")
  endif()
  # The version the headers say, not the folder's name.
  file(STRINGS "${_qor_inc_dirs}/patchlevel.h" _qor_pl REGEX "^#define[ \t]+PY_VERSION[ \t]+\"")
  string(REGEX MATCH "\"(2\\.([5-7])[^\"]*)\"" _qor_pl_match "${_qor_pl}")
  if(NOT _qor_pl_match)
    message(FATAL_ERROR "${_qor_inc_dirs}/patchlevel.h names no Python 2.5 to 2.7: ${_qor_root_hint}.")
  endif()
  set(QOR_PYTHON_VERSION_FULL "${CMAKE_MATCH_1}")
  set(QOR_PYTHON_VERSION "2.${CMAKE_MATCH_2}")
  if(WIN32)
    string(REPLACE "." "" _qor_nodot "${QOR_PYTHON_VERSION}")
    set(QOR_PYTHON_LIB "${_qor_root}/libs/libpython${_qor_nodot}.dll.a")
    set(QOR_PYTHON_DLL "${_qor_root}/python${_qor_nodot}.dll")
    set(QOR_PYTHON_EXECUTABLE "${_qor_root}/python.exe")
    set(QOR_PYTHON_STDLIB "${_qor_root}/Lib")
  else()
    if(NOT _qor_inc_dirs STREQUAL "${_qor_root}/include/python${QOR_PYTHON_VERSION}")
      message(FATAL_ERROR "${_qor_inc_dirs} holds the headers of Python ${QOR_PYTHON_VERSION_FULL}: ${_qor_root_hint}.")
    endif()
    set(QOR_PYTHON_LIB "${_qor_root}/lib/libpython${QOR_PYTHON_VERSION}.so")
    set(QOR_PYTHON_EXECUTABLE "${_qor_root}/bin/python${QOR_PYTHON_VERSION}")
    set(QOR_PYTHON_STDLIB "${_qor_root}/lib/python${QOR_PYTHON_VERSION}")
  endif()
  foreach(_qor_need QOR_PYTHON_LIB QOR_PYTHON_EXECUTABLE QOR_PYTHON_STDLIB)
    if(NOT EXISTS "${${_qor_need}}")
      message(FATAL_ERROR "${${_qor_need}} is missing (Python is built with --enable-shared and installed there): ${_qor_root_hint}.")
    endif()
  endforeach()
  # A 64-bit interpreter in a 32-bit build (or the reverse) would only fail
  # at the link, or not at all for the headers' view of the object layout.
  file(GLOB _qor_pyconfigs "${_qor_inc_dirs}/pyconfig*.h")
  file(STRINGS "${_qor_inc_dirs}/pyconfig.h" _qor_voidp REGEX "^#define[ \t]+SIZEOF_VOID_P[ \t]")
  string(REGEX MATCH "[0-9]+$" _qor_voidp "${_qor_voidp}")
  if(WIN32)
    set(_qor_voidp 4)  # PC/pyconfig.h says it by the compiler's own macros
  endif()
  if(NOT _qor_voidp EQUAL CMAKE_SIZEOF_VOID_P)
    message(FATAL_ERROR "${_qor_root} is a ${_qor_voidp}-byte-pointer Python and this build has ${CMAKE_SIZEOF_VOID_P}-byte pointers: name the prefix of its own width (the i386 toolchain takes build/python25/i386).")
  endif()
  # A debug interpreter built from source says Py_DEBUG in its own pyconfig.h.
  file(STRINGS "${_qor_inc_dirs}/pyconfig.h" _qor_pydebug REGEX "^#define[ \t]+Py_DEBUG")
  if(QOR_PYDEBUG AND NOT _qor_pydebug)
    message(FATAL_ERROR "QOR_PYDEBUG needs a debug interpreter, and ${_qor_root} was not configured --with-pydebug.")
  endif()
  # The modules built into the library (Modules/Setup.local) may need
  # libraries it does not name itself, as with the zlib module of
  # scripts/python25.sh: the libraries Python's own makefile links its
  # program with come along, as its embedding guide says.
  set(QOR_PYTHON_LINK_LIBS "${QOR_PYTHON_LIB}")
  set(_qor_makefile "${QOR_PYTHON_STDLIB}/config/Makefile")
  if(EXISTS "${_qor_makefile}")
    file(STRINGS "${_qor_makefile}" _qor_mk REGEX "^(LOCALMODLIBS|BASEMODLIBS|LIBS|LIBM|LIBC)=")
    foreach(_qor_var LOCALMODLIBS BASEMODLIBS LIBS LIBM LIBC)
      foreach(_qor_line ${_qor_mk})
        if(_qor_line MATCHES "^${_qor_var}=(.*)$")
          string(REPLACE "$(exec_prefix)" "${_qor_root}" _qor_value "${CMAKE_MATCH_1}")
          string(REPLACE "$(prefix)" "${_qor_root}" _qor_value "${_qor_value}")
          separate_arguments(_qor_value UNIX_COMMAND "${_qor_value}")
          foreach(_qor_flag ${_qor_value})
            if(_qor_flag MATCHES "^-[lL]" AND NOT _qor_flag IN_LIST QOR_PYTHON_LINK_LIBS)
              list(APPEND QOR_PYTHON_LINK_LIBS "${_qor_flag}")
            endif()
          endforeach()
        endif()
      endforeach()
    endforeach()
  endif()
  set_target_properties(Qor::Python2 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_qor_inc_dirs}"
    INTERFACE_LINK_LIBRARIES "${QOR_PYTHON_LINK_LIBS}")
  set(QOR_PYTHON_ROOT_ABS "${_qor_root}")
  # Programs of the build find the interpreter's library in the prefix
  # (Py_SetPythonHome), not where its library was built for.
  set_property(TARGET Qor::Python2 APPEND PROPERTY
    INTERFACE_COMPILE_DEFINITIONS "QOR_PYTHON_HOME=\"${_qor_root}\"")
  message(STATUS "Python ${QOR_PYTHON_VERSION_FULL} from ${_qor_root}")
else()
  find_package(Python2 2.7 QUIET COMPONENTS Development)
  if(NOT Python2_Development_FOUND)
    message(FATAL_ERROR "Python 2.7's headers and library (libpython2.7-dev) were not found: ${QOR_PYTHON_MISSING_HINT}.")
  endif()
  set(QOR_PYTHON_VERSION "2.7")
  set(QOR_PYTHON_VERSION_FULL "${Python2_VERSION}")
  if(QOR_PYDEBUG)
    find_library(QOR_PYTHON2_DEBUG_LIB NAMES python2.7_d)
    find_path(QOR_PYTHON2_DEBUG_INCLUDE Python.h PATHS /usr/include/python2.7_d NO_DEFAULT_PATH)
    if(NOT QOR_PYTHON2_DEBUG_LIB OR NOT QOR_PYTHON2_DEBUG_INCLUDE)
      message(FATAL_ERROR "QOR_PYDEBUG needs the debug Python 2.7 (libpython2.7-dbg), which was not found: ${QOR_PYTHON_MISSING_HINT}.")
    endif()
    # The debug headers reach the release pyconfig.h; say Py_DEBUG ourselves.
    set_target_properties(Qor::Python2 PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${QOR_PYTHON2_DEBUG_INCLUDE}"
      INTERFACE_COMPILE_DEFINITIONS "Py_DEBUG"
      INTERFACE_LINK_LIBRARIES "${QOR_PYTHON2_DEBUG_LIB}")
    set(QOR_PYTHON_LIB "${QOR_PYTHON2_DEBUG_LIB}")
    set(QOR_PYTHON_LINK_LIBS "${QOR_PYTHON2_DEBUG_LIB}")
    # Debian's own, not a shim found first on PATH.
    find_program(QOR_PYTHON_EXECUTABLE NAMES python2.7-dbg PATHS /usr/bin NO_DEFAULT_PATH)
  else()
    set_target_properties(Qor::Python2 PROPERTIES
      INTERFACE_INCLUDE_DIRECTORIES "${Python2_INCLUDE_DIRS}"
      INTERFACE_LINK_LIBRARIES "${Python2_LIBRARIES}")
    list(GET Python2_LIBRARIES 0 QOR_PYTHON_LIB)
    set(QOR_PYTHON_LINK_LIBS "${Python2_LIBRARIES}")
    find_program(QOR_PYTHON_EXECUTABLE NAMES python2.7 PATHS /usr/bin NO_DEFAULT_PATH)
  endif()
  set(QOR_PYTHON_STDLIB "/usr/lib/python2.7")
endif()
# Python 2's headers are not warning-clean C++17: include them as system
# headers. (2.5's Py_DECREF is an if/else without braces: -Wdangling-else
# stays on for the project's own code, where an unbraced use would be a bug.)
get_target_property(_qor_py_inc Qor::Python2 INTERFACE_INCLUDE_DIRECTORIES)
set_target_properties(Qor::Python2 PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_qor_py_inc}")

# Qor::Python2Headers: the headers and definitions alone, for code that runs
# inside a program which has the interpreter already (the library and the
# window module on Linux take its symbols from the program that loads them).
add_library(Qor::Python2Headers INTERFACE IMPORTED)
get_target_property(_qor_py_defs Qor::Python2 INTERFACE_COMPILE_DEFINITIONS)
set_target_properties(Qor::Python2Headers PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_qor_py_inc}" INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_qor_py_inc}")
if(_qor_py_defs)
  set_target_properties(Qor::Python2Headers PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${_qor_py_defs}")
endif()

# The interpreter as an archive beside its shared library (Debian's
# libpython2.7-dev has one for each architecture), or empty.
string(REGEX REPLACE "\\.so$" ".a" QOR_PYTHON_ARCHIVE "${QOR_PYTHON_LIB}")
if(WIN32 OR NOT QOR_PYTHON_ARCHIVE MATCHES "\\.a$" OR NOT EXISTS "${QOR_PYTHON_ARCHIVE}")
  set(QOR_PYTHON_ARCHIVE "")
endif()
