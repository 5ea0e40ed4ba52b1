# The release folder (the target dist): what a game ships of the library.
#   cmake -DLIBRARY=... -DNAME=... -DOBJCOPY=... -DSOURCE=... -DOUT=... -P MakeDist.cmake
# OUT/NAME: the library stripped of its debug information, which lies
# apart in OUT/NAME.debug (found through the library's debug link);
# OUT/script/: the framework the library binds to (its sources only);
# OUT/python-modules.txt: the Python modules the two need at Init.
foreach(var LIBRARY NAME OBJCOPY SOURCE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "MakeDist.cmake: ${var} not given")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
set(lib "${OUT}/${NAME}")
foreach(step "--only-keep-debug;${LIBRARY};${lib}.debug"
             "--strip-debug;--strip-unneeded;${LIBRARY};${lib}")
  execute_process(COMMAND "${OBJCOPY}" ${step} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${OBJCOPY} ${step} failed (${rc})")
  endif()
endforeach()
# The link names the debug file by its name alone: a debugger looks for it
# beside the library (or in its debug folders) and checks its checksum.
execute_process(COMMAND "${OBJCOPY}" "--add-gnu-debuglink=${NAME}.debug" "${NAME}"
  WORKING_DIRECTORY "${OUT}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${OBJCOPY} --add-gnu-debuglink failed (${rc})")
endif()
file(COPY "${SOURCE}/script" DESTINATION "${OUT}" FILES_MATCHING PATTERN "*.py")
file(COPY "${SOURCE}/cmake/python-modules.txt" DESTINATION "${OUT}")
file(SIZE "${lib}" size)
file(SIZE "${lib}.debug" debug)
message(STATUS "Release folder ${OUT}: ${NAME} (${size} bytes), ${NAME}.debug (${debug} bytes)")
