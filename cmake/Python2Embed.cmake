# Imported target Qor::Python2: the Python 2.7 C API, release or debug build.
# Only the headers and the library are needed to build; the tests run inside
# qorhost, which embeds the interpreter.
set(QOR_PYTHON_MISSING_HINT
  "run scripts/setup.sh (as root, or it uses sudo): it installs python2.7, libpython2.7-dev, python2.7-dbg and libpython2.7-dbg from the Debian 11 suite of the machine's mirror, pinned low")
find_package(Python2 2.7 QUIET COMPONENTS Development)
if(NOT Python2_Development_FOUND)
  message(FATAL_ERROR "Python 2.7's headers and library (libpython2.7-dev) were not found: ${QOR_PYTHON_MISSING_HINT}.")
endif()
add_library(Qor::Python2 INTERFACE IMPORTED)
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
else()
  set_target_properties(Qor::Python2 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${Python2_INCLUDE_DIRS}"
    INTERFACE_LINK_LIBRARIES "${Python2_LIBRARIES}")
  list(GET Python2_LIBRARIES 0 QOR_PYTHON_LIB)
endif()
# Python 2's headers are not warning-clean C++17: include them as system headers.
get_target_property(_qor_py_inc Qor::Python2 INTERFACE_INCLUDE_DIRECTORIES)
set_target_properties(Qor::Python2 PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_qor_py_inc}")
