// Help tables (HELPTABLE) and subtables (HELPSUBTABLE) of the trainer.
//
// Written here as records; resHelpTable and resHelpSubtable hand them out
// in resource form: unsigned 16-bit fields, least significant byte first,
// records back to back, closed by an all-zero record.
#include "lxids.h"
#include "lxresources.h"

#include <vector>

namespace {

// Written as three 16-bit fields in this order: the window id, the id of the subtable that lists
// the panels for it and for its commands, and a panel number.
struct TableRecord {
    std::uint16_t windowId;
    std::uint16_t subtable;
    std::uint16_t extendedPanel;
};

// Written as two 16-bit fields: a window or command id, then the panel shown for it.
struct SubtableRecord {
    std::uint16_t id;
    std::uint16_t panel;
};

using namespace ids;

// Main window and its range pop-up menu.
constexpr TableRecord mainTable[] = {
    {win::main, help::mainSubtable, panel::general},
    {win::rangeMenu, help::mainSubtable, panel::general},
};

// Several ids may share a panel: the three drill commands all lead to panel::drill, and help and
// generalHelp both lead to panel::general.
constexpr SubtableRecord mainSubtable[] = {
    {win::main, panel::general},
    {cmd::exit, panel::exit},
    {cmd::wordList, panel::wordListMenu},
    {cmd::drill, panel::drill},
    {cmd::guessDefinition, panel::drill},
    {cmd::guessWord, panel::drill},
    {cmd::test, panel::test},
    {cmd::scores, panel::scores},
    {cmd::mistakes, panel::mistakes},
    {cmd::options, panel::options},
    {cmd::user, panel::user},
    {cmd::cheat, panel::cheat},
    {cmd::tabulate, panel::tabulate},
    {cmd::help, panel::general},
    {cmd::generalHelp, panel::general},
    {cmd::helpContents, panel::contents},
    {cmd::about, panel::about},
};

// Antonym test window.
constexpr TableRecord testTable[] = {
    {win::test, help::testSubtable, panel::testWindow},
};

constexpr SubtableRecord testSubtable[] = {
    {win::test, panel::testWindow},
};

// Drill windows: one frame id per range.
std::vector<TableRecord> drillTable()
{
    // Built at run time rather than listed: one record per drill frame id, each pointing at the
    // drill subtable.
    std::vector<TableRecord> records;
    // The loop counter is 32-bit and each id is narrowed to 16 bits; 2144 to 2196 gives 53
    // records, all of which fit.
    for (std::uint32_t id = win::firstDrill; id <= win::lastDrill; ++id)
        records.push_back({std::uint16_t(id), help::drillSubtable, panel::drill});
    return records;
}

std::vector<SubtableRecord> drillSubtable()
{
    std::vector<SubtableRecord> records;
    for (std::uint32_t id = win::firstDrill; id <= win::lastDrill; ++id)
        records.push_back({std::uint16_t(id), panel::drill});
    return records;
}

// Least significant byte first: 2062 (0x080E) appends 0x0E, then 0x08.
void putField(QByteArray& out, std::uint16_t value)
{
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

// Takes any range of TableRecord, either a constexpr array or the vector from drillTable(), and
// emits six bytes per record; mainTable's two records plus the terminator give 18 bytes.
template <class Range>
QByteArray tableBytes(const Range& records)
{
    QByteArray out;
    for (const TableRecord& r : records) {
        putField(out, r.windowId);
        putField(out, r.subtable);
        putField(out, r.extendedPanel);
    }
    // Three zero fields make the all-zero closing record that a reader stops at.
    for (int i = 0; i < 3; ++i)
        putField(out, 0);
    return out;
}

// Four bytes per record plus a four-byte zero record: testSubtable's single entry yields 8 bytes.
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

// An unknown id yields an empty array, not a lone terminator, so a caller can tell a missing table
// from an empty one.
QByteArray resHelpTable(std::uint32_t id)
{
    switch (id) {
    case ids::help::mainTable:
        return tableBytes(mainTable);
    case ids::help::testTable:
        return tableBytes(testTable);
    case ids::help::drillTable:
        // The temporary vector lives until the end of the full expression, so it lasts through the
        // whole tableBytes call.
        return tableBytes(drillTable());
    default:
        return {};
    }
}

QByteArray resHelpSubtable(std::uint32_t id)
{
    switch (id) {
    case ids::help::mainSubtable:
        return subtableBytes(mainSubtable);
    case ids::help::testSubtable:
        return subtableBytes(testSubtable);
    case ids::help::drillSubtable:
        return subtableBytes(drillSubtable());
    default:
        return {};
    }
}
