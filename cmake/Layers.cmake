# SPDX-License-Identifier: MIT
# The layers, as the compiler sees them. Each library's headers are reached as
# "folder/Header.h" through an include folder of the library's own that holds only that
# folder, handed on to whatever links the library. A target therefore sees the headers of the
# libraries it links, and no others: a view that includes "storage/…" fails to compile.
function(tessimo_layer_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  if(NOT IS_SYMLINK ${root}/${folder} AND NOT IS_DIRECTORY ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    # Where links cannot be made, a copy: then headers change only at the next configure.
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC COPY_ON_ERROR)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
