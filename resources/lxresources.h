// The trainer's resources: string table, icons, menus, help tables.
// Every text, icon and menu keeps its numeric id.
#pragma once

#include <QIcon>
#include <QString>
#include <cstdint>

// Text of a string-table id; empty when the table has none.
QString resString(std::uint32_t id);

// Icon group of an id (2062 program icon, 2305 to 2308 level icons);
// a null icon when there is none.
QIcon resIcon(std::uint32_t id);
