# Adds every immediate sub-folder that has a CMakeLists.txt, so that a new area of tests,
# benchmarks or fuzz targets joins the build by existing. ORVANE_AREAS (a regular expression
# over the folder names) limits a developer's build to some areas.
set(ORVANE_AREAS "" CACHE STRING "Only build test, benchmark and fuzz areas whose folder matches this regex")

function(orvane_add_child_directories)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(folder ${child} DIRECTORY)
    if(ORVANE_AREAS AND NOT folder MATCHES "${ORVANE_AREAS}")
      continue()
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()
