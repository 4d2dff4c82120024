// The trainer's resources: string table, icons, menus, help tables.
// Every text, icon and menu keeps its numeric id.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <cstdint>

// Text of a string-table id; empty when the table has none.
QString resString(std::uint32_t id);

// Icon group of an id (2062 program icon, 2305 to 2308 level icons);
// a null icon when there is none.
QIcon resIcon(std::uint32_t id);

// Help table (HELPTABLE) and help subtable (HELPSUBTABLE) of an id in
// resource form: 16-bit fields, least significant byte first, closed by a
// zero record. Empty when there is no such table.
QByteArray resHelpTable(std::uint32_t id);
QByteArray resHelpSubtable(std::uint32_t id);
