# qx_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per target, its cases registered with CTest one by one
# so that `ctest -j` spreads them over the cores. Tests run headless.
function(qx_add_test name)
  if(NOT QX_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} qx_testmain GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1"
               TIMEOUT 120)
endfunction()
