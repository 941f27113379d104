# The libFuzzer build (QX_FUZZ): clang only. Every object is built with the
# fuzzer's coverage and AddressSanitizer and UndefinedBehaviorSanitizer (any
# undefined behaviour ends the run as a crash); the fuzz targets alone link
# the fuzzer's main.
#
# qx_add_fuzz_target(<name> SOURCES <files...> LIBS <targets...>)
# One fuzz target: an executable whose source defines LLVMFuzzerTestOneInput,
# built by `fuzz_all` and run by scripts/fuzz (which reads the list of targets
# from fuzz_targets.txt in the build folder).
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR
    "QX_FUZZ needs clang (libFuzzer), but the C++ compiler is ${CMAKE_CXX_COMPILER_ID} "
    "${CMAKE_CXX_COMPILER}. Configure with -DCMAKE_CXX_COMPILER=clang++ "
    "-DCMAKE_C_COMPILER=clang in a build folder of its own, or run scripts/fuzz.")
endif()

include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -fsanitize=fuzzer)
set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=fuzzer)
check_cxx_source_compiles([[
#include <cstddef>
#include <cstdint>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
]] QX_HAVE_LIBFUZZER)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(NOT QX_HAVE_LIBFUZZER)
  string(REGEX MATCH "^[0-9]+" clang_major "${CMAKE_CXX_COMPILER_VERSION}")
  message(FATAL_ERROR
    "QX_FUZZ: clang ${CMAKE_CXX_COMPILER_VERSION} cannot link libFuzzer. On Debian the "
    "runtime comes with the package libclang-rt-${clang_major}-dev (scripts/fuzz installs it).")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)

add_custom_target(fuzz_all)
set(QX_FUZZ_TARGETS_FILE ${CMAKE_BINARY_DIR}/fuzz_targets.txt)
file(WRITE ${QX_FUZZ_TARGETS_FILE} "")

function(qx_add_fuzz_target name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzz_all ${name})
  file(APPEND ${QX_FUZZ_TARGETS_FILE} "${name}\n")
endfunction()
