# The install test: cmake --install into a fresh prefix; the desktop entry,
# its icon and the installed RUNPATHs checked; then the install check run
# from prefix/bin with no search paths set, offscreen.
#   cmake -DBUILD_DIR=<build> -DPREFIX=<empty prefix> -DSOURCE_DIR=<source> -P installcheck.cmake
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

execute_process(COMMAND ${CMAKE_COMMAND}
  "-DFILES=${PREFIX}/bin/trainer|${PREFIX}/bin/lxdereg|${PREFIX}/lib/lexorin/liblxrnatw1.so|${PREFIX}/lib/lexorin/liblxrnatw2.so"
  -P ${SOURCE_DIR}/tests/runpath.cmake
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The installed programs or modules search the current directory")
endif()

# One desktop entry, the trainer's, valid and starting the installed trainer
# with the program icon; the cleanup utility stays out of menus.
file(GLOB entries RELATIVE ${PREFIX}/share/applications ${PREFIX}/share/applications/*)
if(NOT entries STREQUAL "lexorin.desktop")
  message(FATAL_ERROR "Expected the one desktop entry lexorin.desktop, found: '${entries}'")
endif()
set(entry ${PREFIX}/share/applications/lexorin.desktop)
find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate ${entry}: ${rc}\n${out}")
endif()
file(STRINGS ${entry} exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"${PREFIX}/bin/trainer\"")
  message(FATAL_ERROR "${entry} does not start the installed trainer: ${exec}")
endif()
file(STRINGS ${entry} icon REGEX "^Icon=")
set(png ${PREFIX}/share/icons/hicolor/48x48/apps/lexorin.png)
if(NOT icon STREQUAL "Icon=lexorin" OR NOT EXISTS ${png})
  message(FATAL_ERROR "${entry}: '${icon}', no icon at ${png}")
endif()
file(SHA256 ${png} installed)
file(SHA256 ${SOURCE_DIR}/resources/icons/2062.png programIcon)
if(NOT installed STREQUAL programIcon)
  message(FATAL_ERROR "${png} is not the program icon")
endif()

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
