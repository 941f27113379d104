# qx_resources_beside(<program> [SETTINGS <file>...] FILES <file>...)
# Puts files of resources/ beside the programs in the build's bin folder, at
# every build: FILES when they changed, SETTINGS only when the folder has none
# yet, since the program writes its settings there.
function(qx_resources_beside program)
  cmake_parse_arguments(R "" "" "SETTINGS;FILES" ${ARGN})
  set(from ${PROJECT_SOURCE_DIR}/resources)
  set(to ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  set(commands COMMAND ${CMAKE_COMMAND} -E make_directory ${to})
  foreach(f IN LISTS R_FILES)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -E copy_if_different ${from}/${f} ${to}/${f})
  endforeach()
  foreach(f IN LISTS R_SETTINGS)
    list(APPEND commands COMMAND ${CMAKE_COMMAND} -DFROM=${from}/${f} -DTO=${to}/${f}
         -P ${PROJECT_SOURCE_DIR}/cmake/copy_if_missing.cmake)
  endforeach()
  add_custom_target(${program}_resources ALL ${commands} VERBATIM)
  add_dependencies(${program} ${program}_resources)
endfunction()
