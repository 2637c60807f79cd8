# The layers of the program as libraries, one a folder, on the floors of
# cmake/Floors.cmake.
#
# A library compiles against a folder of its own in the build tree that holds
# links to its own folder and to the folders it may include, and nothing else,
# so a file that includes what its layer may not see (a Qt header in the core,
# another folder of its floor, a floor above) fails to compile with "No such
# file or directory"; an include that leaves its folder by "../" is refused
# before anything compiles (scripts/layers). The core libraries never link Qt, so no Qt header is on
# their include path at all.
#
# What a library may see is named in `SEES`: folders of lower floors. The
# configure step refuses a layer that names a folder of its own floor or of a
# floor above, or a folder that stands on no floor. A library links the
# libraries of the folders it sees and the outside libraries it names
# (`LINKS`), so their objects reach every program
# that uses it; each folder's library is
# varnel_<folder> with "/" as "_". Sources are globbed at build time (CONFIGURE_DEPENDS): a new
# file in a folder joins its library.

include("${CMAKE_CURRENT_LIST_DIR}/Floors.cmake")

set(VARNEL_LAYER_ROOT "${CMAKE_BINARY_DIR}/layers")

# The compiler finds a relative include ("../mainwindow/frmMain.h") beside
# the file that writes it, past what its layer sees. So before any layer
# compiles, scripts/layers reads the includes of every layer's sources
# against the floors and the SEES lists of CMakeLists.txt and fails the build
# on one that runs up or across, past what its layer sees, or out of its
# folder; it reads them again whenever a source or a layer's line changes.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(VARNEL_LAYER_SOURCES)
foreach(line IN LISTS VARNEL_FLOORS)
  string(REPLACE " " ";" folders "${line}")
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${folder}/*.h" "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    list(APPEND VARNEL_LAYER_SOURCES ${sources})
  endforeach()
endforeach()
set(VARNEL_LAYERS_CHECKED "${CMAKE_BINARY_DIR}/layer-includes.checked")
add_custom_command(
  OUTPUT "${VARNEL_LAYERS_CHECKED}"
  COMMAND "${Python3_EXECUTABLE}" "${CMAKE_SOURCE_DIR}/scripts/layers" --quiet
  COMMAND "${CMAKE_COMMAND}" -E touch "${VARNEL_LAYERS_CHECKED}"
  DEPENDS ${VARNEL_LAYER_SOURCES} "${CMAKE_SOURCE_DIR}/scripts/layers" "${CMAKE_CURRENT_LIST_DIR}/Floors.cmake"
          "${CMAKE_SOURCE_DIR}/CMakeLists.txt"
  COMMENT "Checking the includes between the layers (scripts/layers)")
add_custom_target(varnel_layer_includes DEPENDS "${VARNEL_LAYERS_CHECKED}")

# The floor (1 = ground) of each folder.
set(floor 0)
foreach(line IN LISTS VARNEL_FLOORS)
  math(EXPR floor "${floor} + 1")
  string(REPLACE " " ";" folders "${line}")
  foreach(folder IN LISTS folders)
    set_property(GLOBAL PROPERTY VARNEL_FLOOR_OF_${folder} ${floor})
  endforeach()
endforeach()

function(varnel_floor_of folder out)
  get_property(floor GLOBAL PROPERTY VARNEL_FLOOR_OF_${folder})
  if(NOT floor)
    message(FATAL_ERROR "The folder ${folder} stands on no floor of cmake/Floors.cmake.")
  endif()
  set(${out} ${floor} PARENT_SCOPE)
endfunction()

# Refuses a layer that sees a folder of its own floor or of one above.
function(varnel_check_sees folder)
  varnel_floor_of(${folder} own)
  foreach(seen IN LISTS ARGN)
    varnel_floor_of(${seen} other)
    if(NOT other LESS own)
      message(FATAL_ERROR "The layer ${folder} (floor ${own}) names ${seen} (floor ${other}): "
                          "a layer sees only folders of the floors below its own.")
    endif()
  endforeach()
endfunction()

# Makes ${VARNEL_LAYER_ROOT}/<target>/ with a link per folder the target sees.
function(varnel_layer_view target)
  set(view "${VARNEL_LAYER_ROOT}/${target}")
  file(REMOVE_RECURSE "${view}")
  foreach(seen IN LISTS ARGN)
    get_filename_component(parent "${view}/${seen}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${CMAKE_SOURCE_DIR}/${seen}" "${view}/${seen}" SYMBOLIC)
  endforeach()
endfunction()

# varnel_layer(<target> FOLDER <folder> [SEES <folders...>] [LINKS <targets...>]
#              [RECURSE] [EXCLUDE <regex>])
# The static library of one folder's sources (*.cpp; below it too with
# RECURSE; EXCLUDE drops sources whose path matches), or an interface library
# while the folder has none.
function(varnel_layer target)
  cmake_parse_arguments(L "RECURSE" "FOLDER;EXCLUDE" "SEES;LINKS" ${ARGN})
  varnel_check_sees(${L_FOLDER} ${L_SEES})
  # The library of each folder seen: varnel_<folder, "/" as "_">.
  foreach(seen IN LISTS L_SEES)
    string(REPLACE "/" "_" library "varnel_${seen}")
    list(APPEND L_LINKS ${library})
  endforeach()
  if(L_RECURSE)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${L_FOLDER}/*.cpp")
  else()
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${L_FOLDER}/*.cpp")
  endif()
  if(L_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${L_EXCLUDE}")
  endif()
  if(NOT sources)
    add_library(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${L_LINKS})
    return()
  endif()
  varnel_layer_view(${target} ${L_FOLDER} ${L_SEES})
  add_library(${target} STATIC ${sources})
  add_dependencies(${target} varnel_layer_includes)
  target_include_directories(${target} PRIVATE "${VARNEL_LAYER_ROOT}/${target}")
  target_link_libraries(${target} PUBLIC ${L_LINKS})
endfunction()

# varnel_outside_adapter(<target> <folder> MODULES <pkg-config modules...>
#                        [SEES ...] [LINKS ...])
# An adapter over outside libraries found through pkg-config; it joins
# varnel_adapters, which the composition and the tests link.
function(varnel_outside_adapter target folder)
  cmake_parse_arguments(A "" "" "MODULES;SEES;LINKS" ${ARGN})
  set(links ${A_LINKS})
  foreach(module IN LISTS A_MODULES)
    string(MAKE_C_IDENTIFIER "VARNEL_PKG_${module}" prefix)
    pkg_check_modules(${prefix} REQUIRED IMPORTED_TARGET ${module})
    list(APPEND links PkgConfig::${prefix})
  endforeach()
  varnel_layer(${target} FOLDER ${folder} SEES ${A_SEES} LINKS ${links})
  target_link_libraries(varnel_adapters INTERFACE ${target})
endfunction()
