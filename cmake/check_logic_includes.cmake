# Fails when a source or header below a logic folder includes anything of ours but logic and the
# platform's foundation, network and graphics: the logic builds and is tested without a view,
# controller or screen.
# Usage: cmake -DSOURCE_DIR=<root> -P check_logic_includes.cmake
include(${CMAKE_CURRENT_LIST_DIR}/logic_sources.cmake)
shop_logic_files(files ${SOURCE_DIR} .*)
list(JOIN shop_logic_folders "|" logic)
set(bad "")
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    if(NOT line MATCHES "\"(${logic}|platform/foundation|platform/net|platform/graphics)/")
      string(REPLACE "${SOURCE_DIR}/" "" name ${f})
      list(APPEND bad "${name}: ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "logic sources include screen or view headers:\n${text}")
endif()
