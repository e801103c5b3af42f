# Every target of ours builds clean under the usual warnings.
function(orvane_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# A core library: C++20, warnings on, its folder's parent on the include path so that
# code includes "store/farm_store.h", "platform/clock.h" and so on.
function(orvane_core_library target)
  add_library(${target} STATIC ${ARGN})
  orvane_warnings(${target})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()
