// A user's data in the stores: the six keys of the record in the score
// store, their starting values and the completion that writes the missing
// ones; the range levels of the level store.
#pragma once

#include "avars.h"
#include "ranges.h"

#include <QString>
#include <array>
#include <cstdint>

class Profile;

// The three stores by name.
namespace stores {
inline const QString scores = QString::fromLatin1(lexrnsco_ini); // scores and options
inline const QString levels = QString::fromLatin1(lexrnlvl_ini); // range levels
inline const QString missed = QString::fromLatin1(lexrnmst_ini); // missed words
} // namespace stores

namespace userrecord {

inline constexpr char tests[] = "Tests";
inline constexpr char correct[] = "Correct";
inline constexpr char answered[] = "Answered";
inline constexpr char lastRange[] = "LastRange";
inline constexpr char cheat[] = "Cheat";
inline constexpr char tabulate[] = "Tabulate";

struct Key {
    const char* name;
    std::int32_t fresh; // the value a new record starts with
};

// The record in the order it is written, with the values a new record
// starts with: Cheat and Tabulate take the menu's check marks.
inline constexpr std::array<Key, 6> freshRecord(bool cheatChecked, bool tabulateChecked)
{
    return {{
        {tests, 0},
        {correct, 0},
        {answered, 0},
        {lastRange, std::int32_t(ranges::firstNumber)},
        {cheat, cheatChecked ? 1 : 0},
        {tabulate, tabulateChecked ? 1 : 0},
    }};
}

} // namespace userrecord

// A range's level, stored in the level store under the range number.
namespace rangelevel {

enum : std::int32_t {
    missed = 0,   // a drill answer was judged incorrect
    mastered = 1, // a run of correct drill answers
    tested = 2,   // a counted test was finished
};

// The key of a range's level: its range number in decimal.
inline QString key(std::uint32_t rangeNumber)
{
    return QString::number(rangeNumber);
}

} // namespace rangelevel

// Whether an application of the score store is the reserved last-user
// record ("Last User"). The stores match names by Unicode case folding, so
// this does too: "LAST USER" names the same record.
bool isLastUserRecord(const QString& application);

// Writes every key of the user record that is missing, with its starting
// value, in one transaction: a new user gets the whole record, and one that
// a single write created is completed, so no reader finds a partial record.
void completeUserRecord(Profile& scores, const QString& user, bool cheat, bool tabulate);
