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
  # Each property takes one value here: a list would split on its ";" on the
  # way to the discovered cases and take the properties after it along.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=set:detect_leaks=1"
               TIMEOUT 120)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS whole ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
                                          TIMEOUT 300)
endfunction()

# qx_add_slow_pool_exit_test(<name> <test executable> <case filter>)
# Runs the cases with the threads of Qt's pools late at their end, as the
# scheduler now and then makes one: the leak checker then fails the run should
# the test main leave those threads behind at exit. Sanitizer builds only; the
# sanitizer runtime must stand first among the preloaded libraries.
function(qx_add_slow_pool_exit_test name executable filter)
  if(NOT QX_TESTS OR NOT QX_SANITIZE)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  add_test(NAME ${name} COMMAND ${executable} --gtest_filter=${filter})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LD_PRELOAD=${asan_runtime} $<TARGET_FILE:qx_slow_pool_exit>"
    TIMEOUT 120)
endfunction()
