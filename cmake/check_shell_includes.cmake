# Fails when a subsystem's screens or the shared screen parts include anything of the shell: the
# shell opens them, never the other way round (the sign-in is presented through
# screenparts/SignIn.h, which start-up installs).
# Usage: cmake -DSOURCE_DIR=<root> -P check_shell_includes.cmake
set(bad "")
foreach(folder catalogue shopping account regionpicker screenparts)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"shell/")
    foreach(line ${lines})
      string(REPLACE "${SOURCE_DIR}/" "" name ${f})
      list(APPEND bad "${name}: ${line}")
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "screens include the shell:\n${text}")
endif()
