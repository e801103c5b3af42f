include_guard(GLOBAL)
include(Warnings)

# The layers of the core, lowest first, and the source folders each may include. A layer's
# include path is a folder of the build tree holding links to exactly those folders (never the
# source root), so that a core file including a header of a layer above its own does not
# compile. The folders stay where they are; only what each library can see is limited.
set(ORVANE_LAYER_platform platform)
set(ORVANE_LAYER_store platform store)
set(ORVANE_LAYER_web platform store web)
set(ORVANE_LAYER_print platform store web print)
set(ORVANE_LAYER_app platform store web print app)

# Makes <build>/layer-includes/<layer>/ with one link per folder the layer may include and
# returns its path in out_var.
function(orvane_layer_include_root layer out_var)
  if(NOT DEFINED ORVANE_LAYER_${layer})
    message(FATAL_ERROR "orvane_layer_include_root: no layer named ${layer}")
  endif()
  set(root ${CMAKE_BINARY_DIR}/layer-includes/${layer})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ORVANE_LAYER_${layer}})
    if(folder STREQUAL "platform")
      # The seam's headers one by one: its folder also holds the backends, which no core
      # library may see.
      file(MAKE_DIRECTORY ${root}/platform)
      file(GLOB seam_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.h)
      foreach(header ${seam_headers})
        get_filename_component(name ${header} NAME)
        if(NOT EXISTS ${root}/platform/${name})
          file(CREATE_LINK ${header} ${root}/platform/${name} SYMBOLIC)
        endif()
      endforeach()
    elseif(NOT EXISTS ${root}/${folder})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
    endif()
  endforeach()
  set(${out_var} ${root} PARENT_SCOPE)
endfunction()

# A core library of the named layer: C++20, warnings on, and as include path only the layer's
# own root, so that code includes "store/farm_store.h", "platform/clock.h" and so on, and only
# from its own layer or those below it.
function(orvane_core_library target layer)
  add_library(${target} STATIC ${ARGN})
  orvane_warnings(${target})
  orvane_layer_include_root(${layer} root)
  target_include_directories(${target} PUBLIC ${root})
endfunction()
