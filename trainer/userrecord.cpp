#include "userrecord.h"

#include "profile.h"

#include <cstring>

void completeUserRecord(Profile& scores, const QString& user, bool cheat, bool tabulate)
{
    // One transaction: readers never meet a record that is half written.
    Profile::Batch batch(scores);
    const bool exists = scores.containsApplication(user);
    for (const userrecord::Key& key : userrecord::keys) {
        const QString name = QLatin1String(key.name);
        if (exists && scores.containsKeyName(name, user))
            continue;
        std::int32_t value = key.fresh;
        if (std::strcmp(key.name, userrecord::cheat) == 0)
            value = cheat ? 1 : 0;
        else if (std::strcmp(key.name, userrecord::tabulate) == 0)
            value = tabulate ? 1 : 0;
        scores.addOrReplaceElementWithKey(name, value, user);
    }
    batch.commit();
}
