#include "userrecord.h"

#include "avars.h"
#include "profile.h"


bool isLastUserRecord(const QString& application)
{
    static const QString folded = QString::fromLatin1(lastUserName).toCaseFolded();
    return application.toCaseFolded() == folded;
}

void completeUserRecord(Profile& scores, const QString& user, bool cheat, bool tabulate)
{
    // One transaction: readers never meet a record that is half written.
    Profile::Batch batch(scores);
    const bool exists = scores.containsApplication(user);
    for (const userrecord::Key& key : userrecord::freshRecord(cheat, tabulate)) {
        const QString name = QLatin1String(key.name);
        if (exists && scores.containsKeyName(name, user))
            continue;
        scores.addOrReplaceElementWithKey(name, key.fresh, user);
    }
    batch.commit();
}
