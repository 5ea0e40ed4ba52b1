# The game's GUI and log libraries from a prefix (QOR_GUI_ROOT), as the
# imported targets QorGUI and QorCommon, named as the stand-ins are so that
# whatever links them is the same either way. The prefix holds
# include/QorGUI/, include/QorCommon/, the libraries in lib/ (on Windows
# their import libraries, and the DLLs in bin/ or lib/). Used by the build
# and by the installed package (QorGUIPyProxyConfig.cmake).
#   qor_import_gui(PREFIX)  sets QOR_GUI_DLLS (Windows: the DLLs found)
function(qor_import_gui root)
  foreach(header QorGUI/QorWnd.h QorGUI/IQorGUIScriptHandler.h QorCommon/QorLog.h)
    if(NOT EXISTS "${root}/include/${header}")
      message(FATAL_ERROR "QOR_GUI_ROOT=${root}: no include/${header}; the prefix must hold the "
        "GUI's and the log library's headers (include/QorGUI/, include/QorCommon/) and their "
        "libraries (lib/)")
    endif()
  endforeach()
  set(dlls "")
  foreach(name QorGUI QorCommon)
    # Found afresh each time: a cached result would outlive a changed prefix.
    unset(_qor_lib CACHE)
    find_library(_qor_lib NAMES ${name} PATHS "${root}/lib" NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT _qor_lib)
      message(FATAL_ERROR "QOR_GUI_ROOT=${root}: no library ${name} in lib/")
    endif()
    add_library(${name} SHARED IMPORTED GLOBAL)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${root}/include")
    if(WIN32)
      unset(_qor_dll CACHE)
      find_file(_qor_dll NAMES ${name}.dll PATHS "${root}/bin" "${root}/lib" "${root}"
        NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
      set_target_properties(${name} PROPERTIES IMPORTED_IMPLIB "${_qor_lib}")
      if(_qor_dll)
        set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${_qor_dll}")
        list(APPEND dlls "${_qor_dll}")
      endif()
      unset(_qor_dll CACHE)
    else()
      # Linked as -lQorGUI: the library is recorded by its own name (or its
      # soname), not by where the prefix lay at build time.
      set_target_properties(${name} PROPERTIES IMPORTED_LOCATION "${_qor_lib}"
        IMPORTED_NO_SONAME TRUE)
    endif()
    unset(_qor_lib CACHE)
  endforeach()
  set_target_properties(QorGUI PROPERTIES INTERFACE_LINK_LIBRARIES QorCommon)
  set(QOR_GUI_DLLS "${dlls}" PARENT_SCOPE)
endfunction()
