include(GoogleTest)
find_package(GTest REQUIRED)

# One test executable per area and tier; each tier has its own CTest timeout and label.
function(orvane_test target)
  cmake_parse_arguments(T "" "TIER;TIMEOUT;ALONE;NEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${T_SOURCES})
  orvane_warnings(${target})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 120)
  endif()
  # The app's end-to-end runs share one display and one session bus: they run one at a time.
  set(serial FALSE)
  if(T_TIER STREQUAL "e2e")
    set(serial TRUE)
  endif()
  # NEEDS names a CTest fixture (FIXTURES_SETUP) that every test of the target waits for: a pinned
  # tool installed first, say.
  set(needs "")
  if(T_NEEDS)
    set(needs FIXTURES_REQUIRED ${T_NEEDS})
  endif()
  # ALONE names (as a gtest filter) the tests that type real keys: another test's window taking
  # the display's keyboard focus mid-typing would take their keys, so they run with nothing beside.
  set(filter "*")
  if(T_ALONE)
    set(filter "-${T_ALONE}")
    gtest_discover_tests(${target}
      DISCOVERY_TIMEOUT 60 TEST_FILTER "${T_ALONE}"
      PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS ${T_TIER} RUN_SERIAL TRUE ${needs}
      EXTRA_ARGS --gtest_color=no)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 60 TEST_FILTER "${filter}"
    PROPERTIES TIMEOUT ${T_TIMEOUT} LABELS ${T_TIER} RUN_SERIAL ${serial} ${needs}
    EXTRA_ARGS --gtest_color=no)
endfunction()
