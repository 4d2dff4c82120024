// Help tables (HELPTABLE) and subtables (HELPSUBTABLE) of the trainer.
//
// Written here as records; resHelpTable and resHelpSubtable hand them out
// in resource form: unsigned 16-bit fields, least significant byte first,
// records back to back, closed by an all-zero record.
#include "lxresources.h"

#include <vector>

namespace {

struct TableRecord {
    std::uint16_t windowId;
    std::uint16_t subtable;
    std::uint16_t extendedPanel;
};

struct SubtableRecord {
    std::uint16_t id;
    std::uint16_t panel;
};

// Main window 2062 and its range pop-up menu 2070.
constexpr TableRecord table6145[] = {
    {2062, 6161, 50},
    {2070, 6161, 50},
};

constexpr SubtableRecord subtable6161[] = {
    {2062, 50},  // main window
    {5376, 60},  // &Exit
    {5380, 70},  // &Word-List
    {5384, 80},  // &Drill
    {5386, 80},  // Guess &Definition
    {5385, 80},  // Guess &Word
    {5392, 90},  // &Test
    {5424, 110}, // &Scores
    {5472, 120}, // &Mistakes
    {5408, 130}, // &Options
    {5409, 140}, // &User
    {5410, 150}, // &Cheat Mode
    {5411, 160}, // &Tabulate Results
    {5440, 50},  // &Help
    {5441, 50},  // &General
    {5442, 51},  // &Help Contents
    {5443, 998}, // &About
};

// Antonym test window.
constexpr TableRecord table6146[] = {
    {2089, 6162, 180},
};

constexpr SubtableRecord subtable6162[] = {
    {2089, 180},
};

// Drill windows: one frame id per range, 2144 to 2196.
constexpr std::uint16_t firstDrillFrame = 2144;
constexpr std::uint16_t lastDrillFrame = 2196;

std::vector<TableRecord> drillTable()
{
    std::vector<TableRecord> records;
    for (std::uint16_t id = firstDrillFrame; id <= lastDrillFrame; ++id)
        records.push_back({id, 6164, 80});
    return records;
}

std::vector<SubtableRecord> drillSubtable()
{
    std::vector<SubtableRecord> records;
    for (std::uint16_t id = firstDrillFrame; id <= lastDrillFrame; ++id)
        records.push_back({id, 80});
    return records;
}

void putField(QByteArray& out, std::uint16_t value)
{
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

template <class Range>
QByteArray tableBytes(const Range& records)
{
    QByteArray out;
    for (const TableRecord& r : records) {
        putField(out, r.windowId);
        putField(out, r.subtable);
        putField(out, r.extendedPanel);
    }
    for (int i = 0; i < 3; ++i)
        putField(out, 0);
    return out;
}

template <class Range>
QByteArray subtableBytes(const Range& records)
{
    QByteArray out;
    for (const SubtableRecord& r : records) {
        putField(out, r.id);
        putField(out, r.panel);
    }
    for (int i = 0; i < 2; ++i)
        putField(out, 0);
    return out;
}

} // namespace

QByteArray resHelpTable(std::uint32_t id)
{
    switch (id) {
    case 6145: return tableBytes(table6145);
    case 6146: return tableBytes(table6146);
    case 6148: return tableBytes(drillTable());
    default: return {};
    }
}

QByteArray resHelpSubtable(std::uint32_t id)
{
    switch (id) {
    case 6161: return subtableBytes(subtable6161);
    case 6162: return subtableBytes(subtable6162);
    case 6164: return subtableBytes(drillSubtable());
    default: return {};
    }
}
