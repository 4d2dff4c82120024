// A user's record in the score store: its six keys, their starting values,
// and the completion that writes the missing ones.
#pragma once

#include "ranges.h"

#include <QString>
#include <cstdint>

class Profile;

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

// The record in the order it is written. Cheat and Tabulate start with the
// options of the menu; the values here are the program's defaults.
inline constexpr Key keys[] = {
    {tests, 0}, {correct, 0}, {answered, 0}, {lastRange, std::int32_t(ranges::firstNumber)}, {cheat, 0}, {tabulate, 1},
};

} // namespace userrecord

// Writes every key of the user record that is missing, with its starting
// value, in one transaction: a new user gets the whole record, and one that
// a single write created is completed, so no reader finds a partial record.
void completeUserRecord(Profile& scores, const QString& user, bool cheat, bool tabulate);
