# Fails when a subsystem's screens or the shared screen parts include anything of the shell: the
# shell opens them, never the other way round (the sign-in is presented through the request
# layer's sign-in presenter, core::presentSignIn in logic/core/net/Call.h, which start-up installs).
# Usage: cmake -DSOURCE_DIR=<root> -P check_shell_includes.cmake
include(${CMAKE_CURRENT_LIST_DIR}/include_check.cmake)
set(files "")
foreach(folder catalogue shopping account regionpicker screenparts)
  file(GLOB_RECURSE found ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND files ${found})
endforeach()
shop_check_includes("${files}" "\"shell/" TRUE "screens include the shell")
