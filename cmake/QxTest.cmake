# qx_add_test(<name> [NO_APPLICATION] SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per target, its cases registered with CTest one by one
# so that `ctest -j` spreads them over the cores. Tests run headless, under a
# Qt application object unless NO_APPLICATION: those test code that must work
# without one.
# The executable is also registered whole, as the test <name> labelled
# `whole`: its cases then run in one process, sharing the application and its
# event queue, so that what one case leaves behind meets the next.
function(qx_add_test name)
  if(NOT QX_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "NO_APPLICATION" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_NO_APPLICATION)
    set(main GTest::gtest_main)
  else()
    set(main qx_testmain)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} ${main} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1"
               TIMEOUT 120)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS whole ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                          TIMEOUT 300)
endfunction()
