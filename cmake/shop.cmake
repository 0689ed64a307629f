# The shop's two libraries, built from the subsystem folders (core/, catalogue/, shopping/,
# account/), each globbed so that a new source builds without an edit here.
#
# shop_logic: the request layer, the sign-in store, signing, settings, the model base and the
# models, the paging state and money. It links the foundation, the network client and the image
# value, never the views or controllers, and no screen: its tests run without a window.
# Which files are logic is said once, in logic_sources.cmake.
#
# shop_screens: every other source of the four folders. Screens open screens of other
# subsystems (the tab shell creates the tab roots, login opens registration), so they are one
# library; it links shop_logic and the platform, and nothing links back.
set(shop_folders core catalogue shopping account)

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
list(REMOVE_ITEM shop_screen_srcs ${shop_logic_srcs})
add_library(shop_screens STATIC ${shop_screen_srcs})
target_link_libraries(shop_screens PUBLIC shop_logic platform OpenSSL::Crypto PkgConfig::STB)
