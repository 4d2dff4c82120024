// A second program for the profile store tests: writes in a loop (to be
// killed, or to run beside another writer) or holds the write lock.
//
//   profile_child write <store> <app> <keyPrefix> <first> <count>
//       Writes keys <keyPrefix><i> for i = first, first + 1, ... (count 0:
//       until killed), an integer i for even i and the text "value <i>" for
//       odd i, each through its own Profile object, and prints i on its own
//       line once the write has returned.
//   profile_child add <store> <app> <key>...
//       Adds 1 to the integer of every key (a missing key counts 0), all
//       keys of a round in one batch held open a few milliseconds, as on a
//       slow disk, round after round until its input ends; prints the
//       number of rounds done after each.
//   profile_child serve
//       A trainer left running: for every line "<store> <app> <key> <n>" of
//       its input writes the integer n, through a Profile object of its own
//       (the connection stays open between lines), and prints "ok", or the
//       error, on one line.
//   profile_child lock
//       Takes the database's write lock, prints "locked" and keeps the lock
//       until killed.
#include "profile.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <poll.h>
#include <unistd.h>

namespace {
int writeLoop(char** argv)
{
    const QString store = QString::fromUtf8(argv[2]);
    const QString app = QString::fromUtf8(argv[3]);
    const QString prefix = QString::fromUtf8(argv[4]);
    const long long first = std::atoll(argv[5]);
    const long long count = std::atoll(argv[6]);
    for (long long i = first; count == 0 || i < first + count; ++i) {
        {
            Profile profile(store);
            const QString key = prefix + QString::number(i);
            if (i % 2 == 0)
                profile.addOrReplaceElementWithKey(key, static_cast<std::int32_t>(i), app);
            else
                profile.addOrReplaceElementWithKey(key, QStringLiteral("value %1").arg(i), app);
        }
        std::printf("%lld\n", i);
        std::fflush(stdout);
    }
    return 0;
}

bool inputEnded()
{
    pollfd in {STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 0) <= 0)
        return false;
    char c;
    return read(STDIN_FILENO, &c, 1) <= 0;
}

int addLoop(int argc, char** argv)
{
    Profile profile(QString::fromUtf8(argv[2]));
    const QString app = QString::fromUtf8(argv[3]);
    for (long long round = 1; !inputEnded(); ++round) {
        Profile::Batch batch(profile);
        for (int k = 4; k < argc; ++k) {
            const QString key = QString::fromUtf8(argv[k]);
            const std::int32_t count = profile.containsKeyName(key, app) ? profile.integerWithKey(key, app) : 0;
            profile.addOrReplaceElementWithKey(key, count + 1, app);
        }
        usleep(5000);
        batch.commit();
        std::printf("%lld\n", round);
        std::fflush(stdout);
        // A short pause lets the other writers in: the lock is not fair.
        usleep(5000);
    }
    return 0;
}

int serve()
{
    char line[1024];
    while (std::fgets(line, sizeof line, stdin)) {
        const QStringList words = QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
        try {
            if (words.size() != 4)
                throw std::runtime_error("expected <store> <app> <key> <n>");
            Profile profile(words[0]);
            profile.addOrReplaceElementWithKey(words[2], words[3].trimmed().toInt(), words[1]);
            std::printf("ok\n");
        } catch (const std::exception& e) {
            std::printf("%s\n", QString::fromUtf8(e.what()).simplified().toUtf8().constData());
        }
        std::fflush(stdout);
    }
    return 0;
}

int holdLock()
{
    {
        Profile create(QStringLiteral("LOCK.INI"));
    }
    sqlite3* db = nullptr;
    if (sqlite3_open(Profile::databasePath().toUtf8().constData(), &db) != SQLITE_OK
        || sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot lock: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    std::printf("locked\n");
    std::fflush(stdout);
    for (;;)
        pause();
}
} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 7 && std::strcmp(argv[1], "write") == 0)
            return writeLoop(argv);
        if (argc >= 5 && std::strcmp(argv[1], "add") == 0)
            return addLoop(argc, argv);
        if (argc == 2 && std::strcmp(argv[1], "serve") == 0)
            return serve();
        if (argc == 2 && std::strcmp(argv[1], "lock") == 0)
            return holdLock();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: profile_child write <store> <app> <keyPrefix> <first> <count> | "
                         "add <store> <app> <key>... | serve | lock\n");
    return 2;
}
