# The logic library is every source below these folders: settings, the request layer, the sign-in
# store, money, the model base, the paging state, the region chain (logic/core/), and each
# subsystem's models, row models, order strings, signing and checks (logic/<subsystem>/).
# A folder is either logic or screens: a new logic file goes below logic/.
set(shop_logic_folders logic)

# Sets `out` to the files with `ending` (".cpp", ".*") below the logic folders of `root`.
function(shop_logic_files out root ending)
  set(patterns "")
  foreach(folder ${shop_logic_folders})
    list(APPEND patterns ${root}/${folder}/*${ending})
  endforeach()
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE files ${patterns})
  else()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
