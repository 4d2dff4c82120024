/*
 * Every change to a user's data goes through change(), which begins a batch on the first store the
 * operation needs, runs its body with that batch and then commits. store() opens each store on
 * first use and joins later ones to the first one's connection, which is why one batch covers all
 * three. Every writing operation but remove() calls complete(), which adds only the record keys
 * the user lacks, before it reads or adds to them.
 */
#include "userrecord.h"

#include "avars.h"
#include "profile.h"
#include "testscoring.h"

#include <type_traits>

namespace {

// The record's key names in userrecord are plain ASCII, which Latin-1 converts unchanged.
QString keyName(const char* key)
{
    return QString::fromLatin1(key);
}

} // namespace

bool isLastUserRecord(const QString& application)
{
    // The reserved name is folded once, on the first call; each later call folds only the name it
    // is given.
    static const QString folded = QString::fromLatin1(lastUserName).toCaseFolded();
    return application.toCaseFolded() == folded;
}

UserRecord::UserRecord(const QString& user) : user_(user) {}

UserRecord::~UserRecord() = default;

// The stores are opened as they are first needed, each on the connection of
// the one opened first, so that one batch holds the writes to all of them.
Profile& UserRecord::store(Store which)
{
    // slot refers to the member itself, so assigning to it below keeps the opened store for later
    // calls.
    std::unique_ptr<Profile>& slot = which == Store::scores ? scores_ : which == Store::levels ? levels_ : missed_;
    if (slot)
        return *slot;
    const QString& name = which == Store::scores   ? stores::scores
                          : which == Store::levels ? stores::levels
                                                   : stores::missed;
    // Any open store serves as the base, since all share one connection; with none open yet, this
    // store opens its own and becomes the one the others join.
    const Profile* open = scores_ ? scores_.get() : levels_ ? levels_.get() : missed_.get();
    slot = open ? std::make_unique<Profile>(name, *open) : std::make_unique<Profile>(name);
    return *slot;
}

template <class Fn>
auto UserRecord::change(Store first, Fn fn)
{
    // The batch begins before fn runs, so fn reads the same state its writes replace; if fn
    // throws, commit() is never reached.
    Profile::Batch batch(store(first));
    // create() and removeFallingBackTo() return their result after the commit; the other
    // operations return nothing.
    if constexpr (std::is_void_v<decltype(fn(batch))>) {
        fn(batch);
        batch.commit();
    } else {
        auto result = fn(batch);
        batch.commit();
        return result;
    }
}

// The batch is not used here; requiring it means a write can only be made inside an open batch.
void UserRecord::put(const Profile::Batch&, Store which, const QString& key, std::int32_t value, const QString& user)
{
    store(which).addOrReplaceElementWithKey(key, value, user);
}

void UserRecord::put(const Profile::Batch&, Store which, const QString& key, const QString& text, const QString& user)
{
    store(which).addOrReplaceElementWithKey(key, text, user);
}

void UserRecord::complete(const Profile::Batch& batch, const QString& user, const Marks& marks)
{
    Profile& scores = store(Store::scores);
    // For a user with no application at all, every key is written without asking the store about
    // each one.
    const bool exists = scores.containsApplication(user);
    for (const userrecord::Key& key : userrecord::freshRecord(marks.cheat, marks.tabulate)) {
        const QString name = keyName(key.name);
        if (exists && scores.containsKeyName(name, user))
            continue;
        put(batch, Store::scores, name, key.fresh, user);
    }
}

// In the order level store, missed-words store, score store.
void UserRecord::removeFromAll(const Profile::Batch&, const QString& user)
{
    for (Store which : {Store::levels, Store::missed, Store::scores}) {
        Profile& profile = store(which);
        if (profile.containsApplication(user))
            profile.deleteElementWithApplication(user);
    }
}

// Called inside change() after complete(), so every key it reads is already there.
UserRecord::Choice UserRecord::read(const QString& user)
{
    Profile& scores = store(Store::scores);
    Choice choice;
    choice.lastRange = scores.integerWithKey(keyName(userrecord::lastRange), user);
    choice.marks.cheat = scores.integerWithKey(keyName(userrecord::cheat), user) != 0;
    choice.marks.tabulate = scores.integerWithKey(keyName(userrecord::tabulate), user) != 0;
    return choice;
}

bool UserRecord::exists()
{
    return store(Store::scores).containsApplication(user_);
}

UserRecord::Choice UserRecord::create(const Marks& marks)
{
    return change(Store::scores, [&](const Profile::Batch& batch) {
        complete(batch, user_, marks);
        return read(user_);
    });
}

void UserRecord::setOption(const char* key, bool on, const Marks& marks)
{
    change(Store::scores, [&](const Profile::Batch& batch) {
        complete(batch, user_, marks);
        put(batch, Store::scores, keyName(key), on ? 1 : 0, user_);
    });
}

void UserRecord::close(std::uint32_t rangeNumber, const Marks& marks)
{
    change(Store::scores, [&](const Profile::Batch& batch) {
        complete(batch, user_, marks);
        put(batch, Store::scores, keyName(userrecord::lastRange), std::int32_t(rangeNumber), user_);
        const QString lastUser = QString::fromLatin1(lastUserName);
        // The last-user record is an application of its own, named and keyed by lastUserName,
        // whose value is this user's name.
        put(batch, Store::scores, lastUser, user_, lastUser);
    });
}

void UserRecord::addTest(const Test& test, const Marks& marks)
{
    // Every count is read and written with no other program's change in
    // between.
    change(Store::missed, [&](const Profile::Batch& batch) {
        // A word stored with 3 becomes 4 and a word not yet stored gets 1; a stored count at the
        // int32 maximum stays there.
        Profile& missed = store(Store::missed);
        for (const QString& word : test.missedWords) {
            std::int32_t times = 1;
            if (missed.containsApplication(user_) && missed.containsKeyName(word, user_))
                times = testscoring::addClamped(missed.integerWithKey(word, user_), 1);
            put(batch, Store::missed, word, times, user_);
        }
        put(batch, Store::levels, rangelevel::key(test.rangeNumber), rangelevel::tested, user_);

        // A user without a complete record (the default user whose first
        // user dialog was cancelled) gets the missing keys first, so the
        // totals start from 0 instead of failing.
        complete(batch, user_, marks);
        Profile& scores = store(Store::scores);
        const testscoring::Totals stored {scores.integerWithKey(keyName(userrecord::tests), user_),
                                          scores.integerWithKey(keyName(userrecord::correct), user_),
                                          scores.integerWithKey(keyName(userrecord::answered), user_)};
        const testscoring::Totals totals = testscoring::addTest(stored, test.correct, test.answered);
        put(batch, Store::scores, keyName(userrecord::cheat), marks.cheat ? 1 : 0, user_);
        put(batch, Store::scores, keyName(userrecord::tabulate), marks.tabulate ? 1 : 0, user_);
        put(batch, Store::scores, keyName(userrecord::tests), totals.tests, user_);
        put(batch, Store::scores, keyName(userrecord::correct), totals.correct, user_);
        put(batch, Store::scores, keyName(userrecord::answered), totals.answered, user_);
        put(batch, Store::scores, keyName(userrecord::lastRange), std::int32_t(test.rangeNumber), user_);
    });
}

void UserRecord::remove()
{
    // The batch begins on the level store because removeFromAll() touches that store first.
    change(Store::levels, [&](const Profile::Batch& batch) { removeFromAll(batch, user_); });
}

void UserRecord::reset(const Marks& marks)
{
    change(Store::levels, [&](const Profile::Batch& batch) {
        removeFromAll(batch, user_);
        complete(batch, user_, marks);
    });
}

UserRecord::Choice UserRecord::removeFallingBackTo(const QString& fallback, const Marks& marks)
{
    return change(Store::levels, [&](const Profile::Batch& batch) {
        removeFromAll(batch, user_);
        // The fallback is completed in the same batch, so the removal and the fallback's record
        // are committed together.
        complete(batch, fallback, marks);
        return read(fallback);
    });
}
