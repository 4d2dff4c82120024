# Run at install time: writes the trainer's desktop entry, whose Exec names
# the installed trainer under the prefix given to cmake --install, and
# installs it as every other file is installed (under DESTDIR, listed in the
# install manifest without it).
#   In: LEXORIN_DESKTOP_IN (template), LEXORIN_DESKTOP_WORK (a folder of the
#   build tree), LEXORIN_INSTALL_BINDIR, LEXORIN_PROGRAM (the trainer's file
#   name), LEXORIN_DESKTOP_NAME
set(trainer "${CMAKE_INSTALL_PREFIX}/${LEXORIN_INSTALL_BINDIR}/${LEXORIN_PROGRAM}")
# Exec is quoted as one argument: inside the quotes \ " ` $ take a backslash,
# then the value's own escaping doubles every backslash, and % is doubled.
string(REPLACE "\\" "\\\\" exec "${trainer}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(exec "\"${exec}\"")
# One entry per prefix: installs to other prefixes may run at the same time.
string(MD5 prefixKey "${CMAKE_INSTALL_PREFIX}")
set(entry "${LEXORIN_DESKTOP_WORK}/${prefixKey}/${LEXORIN_DESKTOP_NAME}")
configure_file("${LEXORIN_DESKTOP_IN}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/share/applications" TYPE FILE FILES "${entry}")
