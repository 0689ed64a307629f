# Fails when a source or header of the logic library includes a view, controller or screen
# header: the logic builds and is tested without platform/ui.
# Usage: cmake -DSOURCE_DIR=<root> -P check_logic_includes.cmake
include(${CMAKE_CURRENT_LIST_DIR}/logic_sources.cmake)
shop_logic_files(files ${SOURCE_DIR} .*)
set(bad "")
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "^#include \"")
  foreach(line ${lines})
    if(line MATCHES "\"(platform/ui/|platform/services/|core/ui/|app/|testing/)"
       OR line MATCHES "\"(core|catalogue|shopping|account)/[A-Za-z]*(VC|Cell|View|Page|Bar|Delegate)\\.h\"")
      string(REPLACE "${SOURCE_DIR}/" "" name ${f})
      list(APPEND bad "${name}: ${line}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "logic sources include screen or view headers:\n${text}")
endif()
