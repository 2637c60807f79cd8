# The layers of the program as libraries.
#
# Every folder of the core and every adapter under platform/ is a static
# library of its own. A library compiles against a folder of its own in the
# build tree that holds links to the folders it may include and nothing else,
# so a file that includes what its layer may not see (a Qt header in the core,
# an adapter's internals, another subsystem it does not build on) fails to
# compile with "No such file or directory". The core libraries never link Qt,
# so no Qt header is on their include path at all.
#
# What a library may see is named in `SEES`:
#   a folder of the tree ("app", "platform/db"): every header in it;
#   "ports": the port interfaces, the headers directly in platform/.
# A library links the libraries of what it sees (`LINKS`), so their objects
# reach every program that uses it. Folders are globbed per folder at build
# time (CONFIGURE_DEPENDS): a new file in a folder joins its library, and a
# folder that is missing or has no sources yet makes an empty library that the
# others may still name.

set(VARNEL_LAYER_ROOT "${CMAKE_BINARY_DIR}/layers")

# The port interfaces, the headers directly in platform/.
file(GLOB VARNEL_PORT_HEADERS CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/platform/*.h")

# Makes ${VARNEL_LAYER_ROOT}/<target>/ with a link per thing the target sees.
function(varnel_layer_view target)
  set(view "${VARNEL_LAYER_ROOT}/${target}")
  file(REMOVE_RECURSE "${view}")
  file(MAKE_DIRECTORY "${view}/platform")
  foreach(seen IN LISTS ARGN)
    if(seen STREQUAL "ports")
      foreach(header IN LISTS VARNEL_PORT_HEADERS)
        get_filename_component(name "${header}" NAME)
        file(CREATE_LINK "${header}" "${view}/platform/${name}" SYMBOLIC)
      endforeach()
    else()
      get_filename_component(parent "${view}/${seen}" DIRECTORY)
      file(MAKE_DIRECTORY "${parent}")
      # A folder that does not exist yet is linked all the same: it is seen
      # once it has files.
      file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${seen}" "${view}/${seen}" SYMBOLIC)
    endif()
  endforeach()
endfunction()

# varnel_layer(<target> FOLDER <folder> SEES <...> [LINKS <targets...>] [RECURSE])
# The static library of one folder's sources (*.cpp; below it too with
# RECURSE), or an empty interface library while the folder has none.
function(varnel_layer target)
  cmake_parse_arguments(L "RECURSE" "FOLDER" "SEES;LINKS" ${ARGN})
  if(L_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${L_FOLDER}/*.cpp")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${L_FOLDER}/*.cpp")
  endif()
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${L_LINKS})
    return()
  endif()
  varnel_layer_view(${target} ${L_FOLDER} ${L_SEES})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PRIVATE "${VARNEL_LAYER_ROOT}/${target}")
  target_link_libraries(${target} PUBLIC ${L_LINKS})
endfunction()

# varnel_outside_adapter(<target> <folder> <pkg-config modules...>)
# An adapter over outside libraries (found through pkg-config): built, and its
# libraries looked for, only once its folder has sources; it then joins
# varnel_adapters, which the composition and the tests link.
function(varnel_outside_adapter target folder)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
  if(NOT sources)
    return()
  endif()
  set(links varnel_toolbox)
  foreach(module IN LISTS ARGN)
    string(MAKE_C_IDENTIFIER "VARNEL_PKG_${module}" prefix)
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
    list(APPEND links PkgConfig::${prefix})
  endforeach()
  varnel_layer(${target} FOLDER ${folder} SEES ports toolbox LINKS ${links})
  target_link_libraries(varnel_adapters INTERFACE ${target})
endfunction()
