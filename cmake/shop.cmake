# The shop's two libraries, built from folders (logic/ and the screen folders), each
# globbed so that a new source builds without an edit here.
#
# shop_logic: the request layer, the sign-in store, signing, settings, the model base and the
# models, the paging state and money. It links the foundation, the network client and the image
# value, never the views or controllers, and no screen: its tests run without a window.
# Its folders are named once, in logic_sources.cmake.
#
# shop_screens: the sources of the screen folders (shell/, catalogue/, shopping/, account/,
# regionpicker/, screenparts/). Screens open screens of other subsystems (the tab shell creates
# the tab roots, login opens registration), so they are one library; it links shop_logic and the
# platform, and nothing links back.
set(shop_folders shell catalogue shopping account regionpicker screenparts)

include(${CMAKE_CURRENT_LIST_DIR}/logic_sources.cmake)
shop_logic_files(shop_logic_srcs ${CMAKE_SOURCE_DIR} .cpp)
add_library(shop_logic STATIC ${shop_logic_srcs})
target_link_libraries(shop_logic PUBLIC platform_foundation platform_net platform_graphics OpenSSL::Crypto
                                        PkgConfig::STB)

set(shop_screen_srcs)
foreach(folder ${shop_folders})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND shop_screen_srcs ${srcs})
endforeach()
add_library(shop_screens STATIC ${shop_screen_srcs})
target_link_libraries(shop_screens PUBLIC shop_logic platform OpenSSL::Crypto PkgConfig::STB)
