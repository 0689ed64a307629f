# Fails when a source or header below a logic folder includes anything of ours but logic and the
# platform's foundation, network and graphics: the logic builds and is tested without a view,
# controller or screen.
# Usage: cmake -DSOURCE_DIR=<root> -P check_logic_includes.cmake
include(${CMAKE_CURRENT_LIST_DIR}/logic_sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/include_check.cmake)
shop_logic_files(files ${SOURCE_DIR} .*)
list(JOIN shop_logic_folders "|" logic)
shop_check_includes("${files}" "\"(${logic}|platform/foundation|platform/net|platform/graphics)/" FALSE
                    "logic sources include screen or view headers")
