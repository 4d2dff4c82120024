# Run at install time: writes the trainer's desktop entry, whose Exec names
# the installed trainer under the prefix given to cmake --install.
#   In: LEXORIN_DESKTOP_IN (template), LEXORIN_INSTALL_BINDIR, LEXORIN_DESKTOP_NAME
set(trainer "${CMAKE_INSTALL_PREFIX}/${LEXORIN_INSTALL_BINDIR}/trainer")
# Exec is quoted as one argument: inside the quotes \ " ` $ take a backslash,
# then the value's own escaping doubles every backslash, and % is doubled.
string(REPLACE "\\" "\\\\" exec "${trainer}")
string(REPLACE "\"" "\\\"" exec "${exec}")
string(REPLACE "`" "\\`" exec "${exec}")
string(REPLACE "$" "\\$" exec "${exec}")
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(exec "\"${exec}\"")
set(out "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/${LEXORIN_DESKTOP_NAME}")
message(STATUS "Installing: ${out}")
configure_file("${LEXORIN_DESKTOP_IN}" "${out}" @ONLY)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${out}")
