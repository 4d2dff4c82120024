# The install test: cmake --install into a fresh prefix, then the install
# check run from prefix/bin with no search paths set, offscreen.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty prefix> -P installcheck.cmake
file(REMOVE_RECURSE ${PREFIX})
foreach(component IN ITEMS "" installcheck)
  set(args --install ${BUILD_DIR} --prefix ${PREFIX})
  if(component)
    list(APPEND args --component ${component})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} ${args} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake ${args} failed: ${rc}")
  endif()
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env
    --unset=LEXORIN_MODULE_PATH --unset=LEXORIN_HELP_PATH --unset=LEXORIN_DATA_DIR
    QT_QPA_PLATFORM=offscreen
    ${PREFIX}/bin/lexorin_installcheck
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The install check in ${PREFIX}/bin failed: ${rc}")
endif()
file(REMOVE_RECURSE ${PREFIX})
