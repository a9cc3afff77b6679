# The game's layers: one static library each, built from its folders, linked only to the layers
# it declares. A file may include headers of its own layer and of the layers it declares, and no
# others; tests/layers checks every include against the table this file writes, and that
# docs/architecture.md shows the same table.
#
# quorvane_layer(NAME FOLDERS folder-or-file... [DEPENDS layer...] [ALSO layer:header...]
#                [TARGET target])
#   The layer's library is quorvane_NAME, made here from its folders' sources, unless TARGET
#   names a target made elsewhere (the platform's library, the program). A file named among the
#   folders belongs to that layer rather than to the layer of the folder it lies in.
#   ALSO names the single headers of a layer that is not a dependency which the layer may still
#   include: the battlefield's objects call the one game's services (game/game.h), while the game
#   owns the battlefield. The two libraries form a cycle that the linker resolves, and nothing
#   else of the play layer is open to the battlefield.

set(QUORVANE_LAYER_TABLE "${CMAKE_BINARY_DIR}/layers.txt")
file(WRITE ${QUORVANE_LAYER_TABLE} "")

function(quorvane_layer name)
  cmake_parse_arguments(LAYER "" "TARGET" "FOLDERS;DEPENDS;ALSO" ${ARGN})
  if(NOT LAYER_TARGET)
    set(LAYER_TARGET quorvane_${name})
    set(sources)
    foreach(folder ${LAYER_FOLDERS})
      file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
      list(APPEND sources ${found})
    endforeach()
    # The entry point belongs to the program, not to the frame's library.
    list(FILTER sources EXCLUDE REGEX ".*/shell/main\\.cpp$")
    add_library(${LAYER_TARGET} STATIC ${sources})
    target_include_directories(${LAYER_TARGET} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${LAYER_TARGET} PRIVATE ${QUORVANE_WARNINGS})
  endif()
  foreach(dependency ${LAYER_DEPENDS})
    target_link_libraries(${LAYER_TARGET} PUBLIC quorvane_${dependency})
  endforeach()
  foreach(also ${LAYER_ALSO})
    string(REGEX REPLACE ":.*" "" layer ${also})
    target_link_libraries(${LAYER_TARGET} PUBLIC quorvane_${layer})
  endforeach()
  string(REPLACE ";" "," folders "${LAYER_FOLDERS}")
  string(REPLACE ";" "," depends "${LAYER_DEPENDS}")
  string(REPLACE ";" "," also "${LAYER_ALSO}")
  file(APPEND ${QUORVANE_LAYER_TABLE} "${name}|${folders}|${depends}|${also}\n")
endfunction()
