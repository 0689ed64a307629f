# The logic library's files, as globs below the source root without their ending: settings, the
# request layer, the sign-in store, money, the model base, the paging state, the region chain,
# the subsystems' models (*Model), and the goods ordering, row models, order strings, signing and
# text helpers named here.
set(shop_logic_globs
    core/Config core/net/* core/signin/* core/money/* core/model/* core/paging/*
    core/DataBase64 core/JsonTool core/TextRules core/region/*
    catalogue/*Model shopping/*Model account/*Model catalogue/GoodsOrdering
    shopping/AllGoodsOrders shopping/OrderListRows shopping/OrderConfirmation shopping/AlipayOrder
    shopping/DataSigner shopping/CartState account/PhoneMask account/AccountChecks)

# Sets `out` to the files matching the globs with `ending` (".cpp", ".*") below `root`.
function(shop_logic_files out root ending)
  set(patterns "")
  foreach(glob ${shop_logic_globs})
    list(APPEND patterns ${root}/${glob}${ending})
  endforeach()
  if(CMAKE_SCRIPT_MODE_FILE)
    file(GLOB_RECURSE files ${patterns})
  else()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
