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
//   profile_child crash <n> <action>
//       Does the action and is killed (SIGKILL) just before its n-th write
//       point (a write, truncation or sync of a file, or a deletion); prints
//       "done <points>" when the action ends with fewer. Actions:
//         finish <user>   one group of writes in three stores, as a counted
//                         test: a missed word, a level, "Tests" and
//                         "LastRange"
//         start           opens the three stores and looks for the last
//                         user, as the trainer's start does
//         delete          deletes the three stores, as the cleanup does
//         deleteUser <user> <current>
//                         the user dialog's "&Delete" of the user while
//                         <current> is the current user
//         resetUser <user>
//                         the user dialog's "&Reset" of the user
//                         (both with "&Cheat Mode" and "&Tabulate Results"
//                         checked)
//         sql <sql>       runs the SQL on the database file, as another
//                         program would
#include "avars.h"
#include "profile.h"
#include "userrecord.h"

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <poll.h>
#include <unistd.h>

namespace {

// A VFS over the system's that counts the write points of every file and
// kills the process at the chosen one.
sqlite3_vfs* realVfs = nullptr;
long long writePoints = 0;
long long killAt = 0;

void writePoint()
{
    if (++writePoints == killAt)
        ::kill(::getpid(), SIGKILL);
}

struct CrashFile {
    sqlite3_file base;
    sqlite3_file* real;
};

CrashFile* crashFile(sqlite3_file* f)
{
    return reinterpret_cast<CrashFile*>(f);
}

int crashClose(sqlite3_file* f)
{
    const int rc = crashFile(f)->real->pMethods ? crashFile(f)->real->pMethods->xClose(crashFile(f)->real) : SQLITE_OK;
    sqlite3_free(crashFile(f)->real);
    return rc;
}
int crashRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 off)
{
    return crashFile(f)->real->pMethods->xRead(crashFile(f)->real, buf, n, off);
}
int crashWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 off)
{
    writePoint();
    return crashFile(f)->real->pMethods->xWrite(crashFile(f)->real, buf, n, off);
}
int crashTruncate(sqlite3_file* f, sqlite3_int64 size)
{
    writePoint();
    return crashFile(f)->real->pMethods->xTruncate(crashFile(f)->real, size);
}
int crashSync(sqlite3_file* f, int flags)
{
    writePoint();
    return crashFile(f)->real->pMethods->xSync(crashFile(f)->real, flags);
}
int crashFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    return crashFile(f)->real->pMethods->xFileSize(crashFile(f)->real, size);
}
int crashLock(sqlite3_file* f, int level)
{
    return crashFile(f)->real->pMethods->xLock(crashFile(f)->real, level);
}
int crashUnlock(sqlite3_file* f, int level)
{
    return crashFile(f)->real->pMethods->xUnlock(crashFile(f)->real, level);
}
int crashCheckReservedLock(sqlite3_file* f, int* out)
{
    return crashFile(f)->real->pMethods->xCheckReservedLock(crashFile(f)->real, out);
}
int crashFileControl(sqlite3_file* f, int op, void* arg)
{
    return crashFile(f)->real->pMethods->xFileControl(crashFile(f)->real, op, arg);
}
int crashSectorSize(sqlite3_file* f)
{
    return crashFile(f)->real->pMethods->xSectorSize(crashFile(f)->real);
}
int crashDeviceCharacteristics(sqlite3_file* f)
{
    return crashFile(f)->real->pMethods->xDeviceCharacteristics(crashFile(f)->real);
}

// Version 1 methods: no shared memory, so no WAL; the stores do not use it.
const sqlite3_io_methods crashMethods = {
    1, crashClose, crashRead, crashWrite, crashTruncate, crashSync, crashFileSize, crashLock, crashUnlock,
    crashCheckReservedLock, crashFileControl, crashSectorSize, crashDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int crashOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* cf = crashFile(f);
    cf->base.pMethods = nullptr;
    cf->real = static_cast<sqlite3_file*>(sqlite3_malloc(realVfs->szOsFile));
    if (!cf->real)
        return SQLITE_NOMEM;
    std::memset(cf->real, 0, size_t(realVfs->szOsFile));
    const int rc = realVfs->xOpen(realVfs, name, cf->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(cf->real);
        return rc;
    }
    cf->base.pMethods = &crashMethods;
    return SQLITE_OK;
}
int crashDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    writePoint();
    return realVfs->xDelete(realVfs, name, syncDir);
}
int crashAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return realVfs->xAccess(realVfs, name, flags, out);
}
int crashFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return realVfs->xFullPathname(realVfs, name, n, out);
}
int crashRandomness(sqlite3_vfs*, int n, char* out)
{
    return realVfs->xRandomness(realVfs, n, out);
}
int crashSleep(sqlite3_vfs*, int us)
{
    return realVfs->xSleep(realVfs, us);
}
int crashCurrentTime(sqlite3_vfs*, double* t)
{
    return realVfs->xCurrentTime(realVfs, t);
}
int crashGetLastError(sqlite3_vfs*, int n, char* out)
{
    return realVfs->xGetLastError ? realVfs->xGetLastError(realVfs, n, out) : 0;
}

void installCrashVfs(long long n)
{
    static sqlite3_vfs vfs;
    realVfs = sqlite3_vfs_find(nullptr);
    vfs.iVersion = 1;
    vfs.szOsFile = int(sizeof(CrashFile));
    vfs.mxPathname = realVfs->mxPathname;
    vfs.zName = "crash";
    vfs.xOpen = crashOpen;
    vfs.xDelete = crashDelete;
    vfs.xAccess = crashAccess;
    vfs.xFullPathname = crashFullPathname;
    vfs.xRandomness = crashRandomness;
    vfs.xSleep = crashSleep;
    vfs.xCurrentTime = crashCurrentTime;
    vfs.xGetLastError = crashGetLastError;
    killAt = n;
    sqlite3_vfs_register(&vfs, 1);
}

int crash(int argc, char** argv)
{
    installCrashVfs(std::atoll(argv[2]));
    const std::string action = argv[3];
    if (action == "finish" && argc == 5) {
        const QString user = QString::fromUtf8(argv[4]);
        Profile scores(QStringLiteral("LXRNWSCO.INI"));
        Profile levels(QStringLiteral("LXRNWLVL.INI"), scores);
        Profile missed(QStringLiteral("LXRNWMST.INI"), scores);
        Profile::Batch batch(scores);
        const std::int32_t misses = missed.containsKeyName(QStringLiteral("abase"), user)
                                        ? missed.integerWithKey(QStringLiteral("abase"), user)
                                        : 0;
        missed.addOrReplaceElementWithKey(QStringLiteral("abase"), misses + 1, user);
        levels.addOrReplaceElementWithKey(QStringLiteral("4896"), 2, user);
        scores.addOrReplaceElementWithKey(QStringLiteral("Tests"), scores.integerWithKey(QStringLiteral("Tests"), user) + 1,
                                          user);
        scores.addOrReplaceElementWithKey(QStringLiteral("LastRange"), 4896, user);
        batch.commit();
    } else if (action == "start" && argc == 4) {
        Profile scores(QStringLiteral("LXRNWSCO.INI"));
        if (scores.containsKeyName(QStringLiteral("Last User"), QStringLiteral("Last User")))
            return 3;
        Profile levels(QStringLiteral("LXRNWLVL.INI"));
        Profile missed(QStringLiteral("LXRNWMST.INI"));
    } else if (action == "deleteUser" && argc == 6) {
        // As the dialog does it: the current user falls back to the default.
        const QString user = QString::fromUtf8(argv[4]);
        UserRecord record(user);
        if (user == QString::fromUtf8(argv[5]))
            record.removeFallingBackTo(QString::fromLatin1(defaultUserName), {true, true});
        else
            record.remove();
    } else if (action == "resetUser" && argc == 5) {
        UserRecord(QString::fromUtf8(argv[4])).reset({true, true});
    } else if (action == "delete" && argc == 4) {
        for (const char* store : {"LXRNWMST.INI", "LXRNWLVL.INI", "LXRNWSCO.INI"})
            Profile::deleteProfile(QString::fromLatin1(store));
    } else if (action == "sql" && argc == 5) {
        sqlite3* db = nullptr;
        char* error = nullptr;
        if (sqlite3_open(Profile::databasePath().toUtf8().constData(), &db) != SQLITE_OK
            || sqlite3_exec(db, argv[4], nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "%s\n", error ? error : sqlite3_errmsg(db));
            return 1;
        }
        sqlite3_close(db);
    } else {
        return 2;
    }
    std::printf("done %lld\n", writePoints);
    return 0;
}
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
        if (argc >= 4 && std::strcmp(argv[1], "crash") == 0)
            return crash(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::fprintf(stderr, "usage: profile_child write <store> <app> <keyPrefix> <first> <count> | "
                         "add <store> <app> <key>... | serve | lock | crash <n> finish <user> | crash <n> start | crash <n> delete | "
                         "crash <n> deleteUser <user> <current> | crash <n> resetUser <user> | crash <n> sql <sql>\n");
    return 2;
}
