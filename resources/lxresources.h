// The trainer's resources: string table, icons, menus, help tables.
// Every text, icon and menu keeps its numeric id.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QString>
#include <cstdint>
#include <vector>

// Text of a string-table id; empty when the table has none.
QString resString(std::uint32_t id);

// Icon group of an id (ids::icon); a null icon when there is none.
QIcon resIcon(std::uint32_t id);

// One item of a menu resource: its command id, its text and the id of the
// submenu it belongs to (0 for the menu's own top level). Items are listed
// in menu order.
struct MenuItemResource {
    std::uint32_t id;
    const char* text;
    std::uint32_t parent;
    bool checkable;
};

// Items of menu resource ids::win::main (menu bar) or ids::win::rangeMenu
// (range pop-up menu); empty for any other id.
std::vector<MenuItemResource> resMenu(std::uint32_t menuId);

// The main-menu lock of the secondary windows: every top-level item of the
// menu bar but "&Exit", in menu order.
std::vector<std::uint32_t> mainMenuLockItems();

// The items of the range pop-up menu that are disabled while the main menu
// is locked.
std::vector<std::uint32_t> rangeMenuLockItems();

// Help table (HELPTABLE) and help subtable (HELPSUBTABLE) of an id in
// resource form: 16-bit fields, least significant byte first, closed by a
// zero record. Empty when there is no such table.
QByteArray resHelpTable(std::uint32_t id);
QByteArray resHelpSubtable(std::uint32_t id);
