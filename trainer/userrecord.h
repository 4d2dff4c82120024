// A user's data in the stores: the six keys of the record in the score
// store, their starting values and the completion that writes the missing
// ones; the range levels of the level store.
#pragma once

#include "avars.h"
#include "ranges.h"

#include "profile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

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

// A user's stored data: the record in the score store with the user's
// levels and missed words, and the last-user record that names them. The
// trainer changes it only through this type: every change is one
// transaction over the stores it touches, all on one connection, so it is
// written whole or not at all, even when the program is killed in the
// middle, and no other program writes in between. Each operation opens the
// stores it needs (the first one names a store that cannot be opened) and
// raises AccessError when it fails, having changed nothing.
class UserRecord {
public:
    // The menu's two check marks, from which a new record takes its options.
    struct Marks {
        bool cheat = false;
        bool tabulate = true;
    };
    // What choosing a user reads back: the last range and the options.
    struct Choice {
        std::int32_t lastRange = 0;
        Marks marks;
    };
    // A counted test: the words answered wrongly, the tested range and the
    // counts.
    struct Test {
        QStringList missedWords;
        std::uint32_t rangeNumber = 0;
        std::uint32_t correct = 0;
        std::uint32_t answered = 0;
    };

    explicit UserRecord(const QString& user);
    ~UserRecord();
    UserRecord(const UserRecord&) = delete;
    UserRecord& operator=(const UserRecord&) = delete;

    // Whether the user has an application in the score store.
    bool exists();

    // Writes every key of the record that is missing, with its starting
    // value: a new user gets the whole record, one that lacks keys is
    // completed. Gives what the record holds then.
    Choice create(const Marks& marks);
    // The option's key ("Cheat" or "Tabulate") = on, the record completed
    // first; marks already hold the new value.
    void setOption(const char* key, bool on, const Marks& marks);
    // The main window closes on a range: "LastRange" and then the last-user
    // record naming this user.
    void close(std::uint32_t rangeNumber, const Marks& marks);
    // The missed words counted, the range's level, the options and the
    // totals of the record, the tested range as the last range.
    void addTest(const Test& test, const Marks& marks);
    // The user's application in the level, missed-words and score stores.
    void remove();
    // Removed, then a fresh record.
    void reset(const Marks& marks);
    // Removed, and the fallback user (who becomes current) gets a record
    // when it has none; gives what the fallback's record holds.
    Choice removeFallingBackTo(const QString& fallback, const Marks& marks);

private:
    enum class Store { scores, levels, missed };
    Profile& store(Store which);
    // Runs fn inside one batch begun on the first store it needs; fn gets
    // the batch, without which nothing below writes.
    template <class Fn>
    auto change(Store first, Fn fn);
    void complete(const Profile::Batch& batch, const QString& user, const Marks& marks);
    void removeFromAll(const Profile::Batch& batch, const QString& user);
    void put(const Profile::Batch& batch, Store which, const QString& key, std::int32_t value, const QString& user);
    void put(const Profile::Batch& batch, Store which, const QString& key, const QString& text, const QString& user);
    Choice read(const QString& user);

    QString user_;
    std::unique_ptr<Profile> scores_;
    std::unique_ptr<Profile> levels_;
    std::unique_ptr<Profile> missed_;
};
