# Checks that libvandrel.so exports its eight conversions and the two
# functions of its counted strings by their plain names, and no other code.
# cmake -DNM=<nm> -DLIBRARY=<libvandrel.so> -P check_exports.cmake
cmake_minimum_required(VERSION 3.25)
set(expected StrToShort StrToLong StrToFloat StrToDouble ShortToStr LongToStr FloatToStr
             DoubleToStr VandrelAlloc VandrelFree)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(found)
foreach(line IN LISTS lines)
  if(line MATCHES " [TW] ([^ ]+)$")
    list(APPEND found ${CMAKE_MATCH_1})
    if(NOT CMAKE_MATCH_1 IN_LIST expected)
      message(FATAL_ERROR "${LIBRARY} exports ${CMAKE_MATCH_1}, which it should keep hidden")
    endif()
  endif()
endforeach()
foreach(name IN LISTS expected)
  if(NOT name IN_LIST found)
    message(FATAL_ERROR "${name} is not exported by ${LIBRARY}:\n${symbols}")
  endif()
endforeach()
