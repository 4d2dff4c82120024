# The install test: cmake --install into a fresh prefix; the programs'
# names, the licences, the desktop entry against the trainer's window, its
# icon, the AppStream metainfo, the manual pages and the installed RUNPATHs
# checked; then the install check run from
# prefix/bin with no search paths set, offscreen; last, a staged install
# (DESTDIR) and its manifest.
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

# The trainer is lexorin; nothing named trainer is installed.
file(GLOB programs RELATIVE ${PREFIX}/bin ${PREFIX}/bin/*)
list(REMOVE_ITEM programs lexorin_installcheck)
list(SORT programs)
if(NOT programs STREQUAL "lexorin;lxdereg")
  message(FATAL_ERROR "Expected the programs lexorin and lxdereg in ${PREFIX}/bin, found: '${programs}'")
endif()

execute_process(COMMAND ${CMAKE_COMMAND}
  "-DFILES=${PREFIX}/bin/lexorin|${PREFIX}/bin/lxdereg|${PREFIX}/lib/lexorin/liblxrnatw1.so|${PREFIX}/lib/lexorin/liblxrnatw2.so"
  -DNONE=ON -P ${SOURCE_DIR}/tests/runpath.cmake
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The installed programs or modules carry a RUNPATH")
endif()

# The project's MIT licence beside WordNet's notice.
set(doc ${PREFIX}/share/doc/lexorin)
file(GLOB docs RELATIVE ${doc} ${doc}/*)
list(SORT docs)
if(NOT docs STREQUAL "LICENSE;WORDNET-LICENSE")
  message(FATAL_ERROR "Expected LICENSE and WORDNET-LICENSE in ${doc}, found: '${docs}'")
endif()
file(STRINGS ${doc}/LICENSE licenceTitle LIMIT_COUNT 1)
file(SHA256 ${doc}/LICENSE installed)
file(SHA256 ${SOURCE_DIR}/LICENSE licence)
if(NOT licenceTitle STREQUAL "MIT License" OR NOT installed STREQUAL licence)
  message(FATAL_ERROR "${doc}/LICENSE is not the project's MIT licence: '${licenceTitle}'")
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
file(STRINGS ${entry} exec ENCODING UTF-8 REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"${PREFIX}/bin/lexorin\"")
  message(FATAL_ERROR "${entry} does not start the installed trainer: ${exec}")
endif()
file(STRINGS ${entry} icon ENCODING UTF-8 REGEX "^Icon=")
set(png ${PREFIX}/share/icons/hicolor/48x48/apps/lexorin.png)
if(NOT icon STREQUAL "Icon=lexorin" OR NOT EXISTS ${png})
  message(FATAL_ERROR "${entry}: '${icon}', no icon at ${png}")
endif()
file(SHA256 ${png} installed)
file(SHA256 ${SOURCE_DIR}/resources/icons/2062.png programIcon)
if(NOT installed STREQUAL programIcon)
  message(FATAL_ERROR "${png} is not the program icon")
endif()

# The AppStream metainfo for software centres: one, valid offline, and
# tied to the desktop entry (validate-tree finds the entry it launches).
file(GLOB metainfo RELATIVE ${PREFIX}/share/metainfo ${PREFIX}/share/metainfo/*)
list(LENGTH metainfo count)
if(NOT count EQUAL 1 OR NOT metainfo MATCHES "\\.metainfo\\.xml$")
  message(FATAL_ERROR "Expected one <id>.metainfo.xml in ${PREFIX}/share/metainfo, found: '${metainfo}'")
endif()
find_program(APPSTREAMCLI appstreamcli REQUIRED)
foreach(args IN ITEMS "validate;${PREFIX}/share/metainfo/${metainfo}" "validate-tree;${PREFIX}")
  execute_process(COMMAND ${APPSTREAMCLI} ${args} --no-net RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli ${args} --no-net: ${rc}\n${out}")
  endif()
endforeach()
string(REGEX REPLACE "\\.metainfo\\.xml$" "" componentId "${metainfo}")
file(READ ${PREFIX}/share/metainfo/${metainfo} component)
string(FIND "${component}" "<id>${componentId}</id>" named)
string(FIND "${component}" "<launchable type=\"desktop-id\">lexorin.desktop</launchable>" launches)
if(named EQUAL -1 OR launches EQUAL -1)
  message(FATAL_ERROR "${metainfo} is not named by its id or does not launch lexorin.desktop:\n${component}")
endif()

# The manual pages of both programs.
foreach(page IN ITEMS lexorin.1 lxdereg.1)
  if(NOT EXISTS ${PREFIX}/share/man/man1/${page})
    message(FATAL_ERROR "No manual page ${PREFIX}/share/man/man1/${page}")
  endif()
endforeach()

# The running trainer's window is tied to the entry: its class is the
# entry's StartupWMClass, its instance the entry's file name.
get_filename_component(entryName ${entry} NAME_WE)
file(STRINGS ${entry} wmClass ENCODING UTF-8 REGEX "^StartupWMClass=")
string(REGEX REPLACE "^StartupWMClass=" "" wmClass "${wmClass}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env
    --unset=LEXORIN_MODULE_PATH --unset=LEXORIN_HELP_PATH LEXORIN_DATA_DIR=${PREFIX}/data
    bash ${SOURCE_DIR}/tests/wm/with-openbox.sh bash ${SOURCE_DIR}/tests/wm/windowclass.sh ${PREFIX}/bin/lexorin
  RESULT_VARIABLE rc OUTPUT_VARIABLE window ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT window MATCHES "^WM_CLASS\\(STRING\\) = \"([^\"]*)\", \"([^\"]*)\"")
  message(FATAL_ERROR "No window class of the installed trainer: ${rc}\n${window}${err}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL entryName OR NOT CMAKE_MATCH_2 STREQUAL wmClass)
  message(FATAL_ERROR "The trainer's window (instance '${CMAKE_MATCH_1}', class '${CMAKE_MATCH_2}') "
                      "does not match lexorin.desktop (StartupWMClass '${wmClass}')")
endif()
file(REMOVE_RECURSE ${PREFIX}/data)

execute_process(
  COMMAND ${CMAKE_COMMAND} -E env
    --unset=LEXORIN_MODULE_PATH --unset=LEXORIN_HELP_PATH --unset=LEXORIN_DATA_DIR
    QT_QPA_PLATFORM=offscreen
    ${PREFIX}/bin/lexorin_installcheck
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "The install check in ${PREFIX}/bin failed: ${rc}")
endif()

# Staged for a package: every file lands under DESTDIR, and the manifest
# lists each as installed (/usr/...), the desktop entry as well.
set(stage ${PREFIX}/stage)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${stage}
  ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "DESTDIR=${stage} cmake --install ${BUILD_DIR} --prefix /usr failed: ${rc}")
endif()
file(STRINGS ${BUILD_DIR}/install_manifest.txt manifest)
file(GLOB_RECURSE staged RELATIVE ${stage} ${stage}/*)
list(TRANSFORM staged PREPEND /)
list(SORT manifest)
list(SORT staged)
if(NOT manifest STREQUAL staged)
  message(FATAL_ERROR "The manifest does not list the staged files as installed:\n"
                      "manifest: ${manifest}\nstaged: ${staged}")
endif()
list(FIND manifest /usr/share/applications/lexorin.desktop listed)
if(listed EQUAL -1)
  message(FATAL_ERROR "The manifest does not list the desktop entry: ${manifest}")
endif()
file(STRINGS ${stage}/usr/share/applications/lexorin.desktop exec ENCODING UTF-8 REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=\"/usr/bin/lexorin\"")
  message(FATAL_ERROR "The staged desktop entry does not start /usr/bin/lexorin: ${exec}")
endif()
file(REMOVE_RECURSE ${PREFIX})
