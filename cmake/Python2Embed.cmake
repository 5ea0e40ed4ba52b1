# Imported target Qor::Python2: the Python 2.7 C API, release or debug build.
find_package(Python2 2.7 REQUIRED COMPONENTS Interpreter Development)
add_library(Qor::Python2 INTERFACE IMPORTED)
if(QOR_PYDEBUG)
  find_library(QOR_PYTHON2_DEBUG_LIB NAMES python2.7_d REQUIRED)
  find_path(QOR_PYTHON2_DEBUG_INCLUDE Python.h PATHS /usr/include/python2.7_d NO_DEFAULT_PATH REQUIRED)
  find_program(QOR_PYTHON2_DEBUG_EXE NAMES python2.7-dbg python2.7_d REQUIRED)
  # The debug headers reach the release pyconfig.h; say Py_DEBUG ourselves.
  set_target_properties(Qor::Python2 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${QOR_PYTHON2_DEBUG_INCLUDE}"
    INTERFACE_COMPILE_DEFINITIONS "Py_DEBUG"
    INTERFACE_LINK_LIBRARIES "${QOR_PYTHON2_DEBUG_LIB}")
  set(QOR_PYTHON_EXE "${QOR_PYTHON2_DEBUG_EXE}")
else()
  set_target_properties(Qor::Python2 PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${Python2_INCLUDE_DIRS}"
    INTERFACE_LINK_LIBRARIES "${Python2_LIBRARIES}")
  set(QOR_PYTHON_EXE "${Python2_EXECUTABLE}")
endif()
# Python 2's headers are not warning-clean C++17: include them as system headers.
get_target_property(_qor_py_inc Qor::Python2 INTERFACE_INCLUDE_DIRECTORIES)
set_target_properties(Qor::Python2 PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${_qor_py_inc}")
