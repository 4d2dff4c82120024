// The profile stores: operations, case-insensitive names, cursors, odd
// names, faults of the file and the directory, and two programs at once.
#include "accesserror.h"
#include "avars.h"
#include "profile.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QVariant>
#include <QMap>
#include <QFileInfo>
#include <QDeadlineTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The message of the AccessError that fn raises; a null string when it
// raises none.
QString accessError(const std::function<void()>& fn)
{
    // Only AccessError is caught here; any other exception leaves this helper and is left to
    // QTest. The tests read a null result as "the call raised nothing" and a non-null one as the
    // message to search.
    try {
        fn();
    } catch (const AccessError& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

// rawRows from testsupport.h reads the database file directly, outside the Profile layer. count(*)
// always gives exactly one row, so the first cell of the first row is the number of entries across
// every store.
int entryCount()
{
    return rawRows(QStringLiteral("SELECT count(*) FROM entry")).value(0).value(0).toInt();
}

// The cursor is taken by value, so the caller's cursor keeps its place, and the walk always
// restarts with setToFirst. A cursor made from a store alone yields application names; one made
// with an application name yields that application's keys, as the tests below use them.
QStringList walk(Profile::Cursor cursor, const Profile& profile)
{
    QStringList names;
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext())
        names.append(profile.applicationOrKeyAt(cursor));
    return names;
}

void put(Profile& profile, const QString& key, const QVariant& value, const QString& app)
{
    // Only a QVariant holding an int takes the integer overload. Every other variant goes through
    // toString to the text overload, including the empty QString and text of digits such as "12",
    // so the test data decides the stored type by the variant's type alone.
    if (value.typeId() == QMetaType::Int)
        profile.addOrReplaceElementWithKey(key, value.toInt(), app);
    else
        profile.addOrReplaceElementWithKey(key, value.toString(), app);
}

// What the writer child reported done: the numbers of its complete lines.
QList<long long> reportedWrites(const QByteArray& output)
{
    QList<long long> done;
    // Only text up to the last newline counts, so a line the child was still writing when it was
    // killed is dropped. For "0\n1\n2" the cut leaves "0\n1", giving 0 and 1; output with no
    // newline at all gives an empty list.
    const qsizetype end = output.lastIndexOf('\n');
    if (end < 0)
        return done;
    // Each complete line carries one decimal number, and toLongLong turns it into the value
    // reported.
    for (const QByteArray& line : output.left(end).split('\n'))
        done.append(line.toLongLong());
    return done;
}

// Makes the database file with sql, as another program would.
void makeDatabase(const QString& sql)
{
    sqlite3* db = nullptr;
    // sqlite3_open creates the file when it is missing, so this makes a database at the path the
    // Profile layer will use without going through that layer.
    QCOMPARE(sqlite3_open(Profile::databasePath().toUtf8().constData(), &db), SQLITE_OK);
    char* error = nullptr;
    // sqlite3_exec runs every statement of sql in turn and stops at the first that fails, writing
    // its message into error for the check below.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    // The message is copied into a QString before sqlite3_free, and the connection is closed
    // before the verdict, so the file is released whatever the outcome.
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

QByteArray randomBytes(qsizetype size)
{
    // size must be at least 1, since the first byte is overwritten below; every other byte is
    // drawn uniformly from 0 to 255.
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(QRandomGenerator::global()->bounded(256));
    bytes[0] = 'X'; // never the SQLite header by chance
    return bytes;
}

// Runs sql on the database file in WAL mode and leaves its frames in the
// -wal file (and the -shm beside it), as a program killed before its
// checkpoint does.
void leaveWalFrames(const QString& sql)
{
    sqlite3* db = nullptr;
    // The connection opens the same file that Profile::databasePath names, so the frames left
    // behind belong to the file the tests then open.
    QCOMPARE(sqlite3_open(Profile::databasePath().toUtf8().constData(), &db), SQLITE_OK);
    int off = 1;
    // With this option SQLite neither checkpoints the WAL into the main file nor deletes the -wal
    // file when the last connection closes. off receives the option's setting as it stands
    // afterwards.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &off);
    char* error = nullptr;
    // wal_autocheckpoint = 0 stops SQLite from checkpointing on its own while sql runs. Together
    // with the option above, every change sql makes stays in the -wal file and none reaches the
    // main file.
    const QString all = "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; " + sql;
    const int rc = sqlite3_exec(db, all.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
    // A non-empty -wal file proves the frames survived the close. Without it, the tests that need
    // leftover frames would test a checkpointed file instead.
    QVERIFY(QFileInfo(Profile::databasePath() + "-wal").size() > 0);
}

// The files of a directory with their bytes.
QMap<QString, QByteArray> filesIn(const QString& dir)
{
    QMap<QString, QByteArray> files;
    // Hidden and System are included so that entries beside the database are listed too: journals,
    // -wal and -shm files, and pipes or similar entries. The QMap orders them by name, which lets
    // callers compare keys() with a sorted list and compare whole maps byte for byte.
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System))
        files.insert(name, fileBytes(dir + "/" + name));
    return files;
}

// A second trainer: a process that keeps its connection between writes.
class OtherTrainer {
public:
    OtherTrainer()
    {
        // The child's "serve" mode takes one request per line on its standard input and answers
        // each with one line, as put below relies on.
        process_.start(profileChildProgram(), {"serve"});
        process_.waitForStarted();
    }
    ~OtherTrainer()
    {
        // Closing its input is how the test tells the child to stop. A child that has not finished
        // within ten seconds is killed, so a hung child cannot keep the destructor waiting.
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000))
            process_.kill();
    }
    // Writes the integer and gives "ok" or the error.
    QString put(const QString& app, const QString& key, int value)
    {
        // The request line is the store name, application, key and value, separated by blanks. %1
        // and %2 are filled by the two-argument arg, then %3 by the integer, so every request goes
        // to the LXRNWSCO.INI store.
        process_.write(QStringLiteral("LXRNWSCO.INI %1 %2 %3\n").arg(app, key).arg(value).toUtf8());
        // The answer may arrive in pieces, so the loop waits until a whole line is buffered, each
        // wait lasting up to thirty seconds. If the child stays silent, its error output is
        // returned so the comparison in the test shows why.
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(30000))
                return QStringLiteral("no answer: ") + QString::fromLocal8Bit(process_.readAllStandardError());
        }
        // trimmed drops the newline, so a successful answer compares equal to "ok".
        return QString::fromUtf8(process_.readLine()).trimmed();
    }

private:
    // Each object owns one child process, from construction to destruction, so every put of one
    // OtherTrainer goes through the same connection in that process.
    QProcess process_;
};

// A journal that holds a write: what a program killed in the middle of it
// leaves.
bool liveJournal(const QString& databasePath)
{
    // fileBytes comes from testsupport.h and reads the whole journal.
    const QByteArray journal = fileBytes(databasePath + "-journal");
    // A journal with no bytes, as SQLite's TRUNCATE mode leaves after a commit, holds no write to
    // roll back. So does one with a zero first byte, as PERSIST mode leaves by zeroing the header.
    // Anything else counts as a write in progress.
    return !journal.isEmpty() && journal.at(0) != 0;
}

// Every row of the stores, as another program reads the file.
QList<QStringList> rowsIn(const QString& databasePath)
{
    // ORDER BY 1, 2, 3 sorts by store, application and key, so two files with the same rows
    // compare equal whatever order they were written in. The expected lists built below are put in
    // the same order with std::sort, which agrees with SQLite's binary order for the ASCII names
    // used.
    return rowsOf(databasePath, "SELECT store, application, key, value FROM entry ORDER BY 1, 2, 3");
}

// A user's data in three stores, as a trainer leaves it.
void fillForCrash()
{
    // putRecord and putKeys come from testsupport.h. killAtEveryWritePointThenStartAgain checks
    // that these writes make ten rows in all, so Ann's record accounts for six of them, all in the
    // scores store.
    putRecord("Ann", Record {});
    putKeys(stores::missed, "Ann", {{"abase", 1}, {"adage", 2}});
    putKeys(stores::levels, "Ann", {{rangeKey(1), 1}});
    // Bob's row is changed by none of the crash actions except the cleanup. Finding him after a
    // restart therefore shows the rest of the file was kept.
    putKeys(stores::scores, "Bob", {{"Tests", 7}});
}

// The data of fillForCrash() in the database file at path, written by this
// program in a folder of its own: it holds no connection to that file.
void seedForCrash(const QString& seedDir, const QString& path)
{
    const QByteArray dataDir = qgetenv("LEXORIN_DATA_DIR");
    // The data directory is switched to seedDir for the writes and switched back at once. The
    // Profile objects of fillForCrash therefore hold their connection to the seed file, not to
    // path.
    qputenv("LEXORIN_DATA_DIR", seedDir.toUtf8());
    fillForCrash();
    qputenv("LEXORIN_DATA_DIR", dataDir);
    // The folder of path is made first because QFile::copy neither creates folders nor replaces an
    // existing file, so path must not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QVERIFY(QFile::copy(seedDir + "/profiles.sqlite3", path));
}

// What the child's "finish" adds to the data of fillForCrash().
QList<QStringList> finishedRows(QList<QStringList> rows)
{
    for (QStringList& row : rows) {
        // The child's finish raises Ann's missed count for abase from 1 to 2 and her scores Tests
        // from 0 to 1. Every other row stays as it was.
        if (row == QStringList {"LXRNWMST.INI", "Ann", "abase", "1"})
            row[3] = "2";
        if (row == QStringList {"LXRNWSCO.INI", "Ann", "Tests", "0"})
            row[3] = "1";
    }
    // The action also adds Ann's first level, rangeKey(0), with value 2, a row fillForCrash never
    // writes. The sort then puts the list in rowsIn's order.
    rows.append({"LXRNWLVL.INI", "Ann", rangeKey(0), "2"});
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The data of fillForCrash() once the user dialog's "&Delete" or "&Reset"
// of Ann is done (profile_child's deleteUser and resetUser): Ann's rows
// gone from the three stores, and a fresh record, with both options
// checked, for whoever gets one.
QList<QStringList> removedRows(QList<QStringList> rows, const QString& freshRecordOf)
{
    // Every row of Ann goes, in every store. The comparison is exact because fillForCrash writes
    // only that spelling.
    rows.removeIf([](const QStringList& row) { return row.at(1) == "Ann"; });
    // An empty freshRecordOf adds no record. The test passes "User1" when the dialog deletes the
    // current user, "" when it deletes another user, and "Ann" for a reset. A reset therefore
    // reads as a deletion followed by a fresh record of the same name.
    if (!freshRecordOf.isEmpty()) {
        // These are the six keys and values of a fresh record, all in the scores store; Cheat and
        // Tabulate at 1 are the two options checked.
        const QList<std::pair<QString, QString>> fresh = {{"Tests", "0"},        {"Correct", "0"}, {"Answered", "0"},
                                                          {"LastRange", "4896"}, {"Cheat", "1"},   {"Tabulate", "1"}};
        for (const auto& [key, value] : fresh)
            rows.append({"LXRNWSCO.INI", freshRecordOf, key, value});
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Runs profile_child crash <n> <action...>: true when it was killed before
// the action ended.
bool crashChild(long long n, const QStringList& action, QString* error)
{
    QProcess child;
    // The child is told to die at its n-th write point, counting from 1, while running the action
    // given after it.
    child.start(profileChildProgram(), QStringList {"crash", QString::number(n)} + action);
    // Sixty seconds bounds a whole action. A child still running then is reported as an error and
    // not waited on further.
    if (!child.waitForFinished(60000)) {
        *error = "the child did not end";
        return false;
    }
    // A kill shows as a crash exit, which is the expected outcome while n has not passed the
    // action's last write point.
    if (child.exitStatus() == QProcess::CrashExit)
        return true;
    // A normal exit counts only with exit code 0 and output beginning with "done"; otherwise the
    // child's error output is handed back. error is written only on failure, so callers pass it
    // empty and read a non-empty string as the child failing.
    if (child.exitCode() != 0 || !child.readAllStandardOutput().startsWith("done"))
        *error = QString::fromLocal8Bit(child.readAllStandardError());
    return false;
}

// Kills profile_child's action at its last write point that leaves the file
// half written (its new pages in the file, the old ones still in the
// journal), from the file as it is now. False when there is none.
bool killAtLastHalfWrite(const QString& path, const QStringList& action)
{
    // clean is the file before the action. It is restored before every try, so each kill starts
    // from the same bytes.
    const QByteArray clean = fileBytes(path);
    long long last = 0;
    // Write points are tried in order, and five hundred tries bound the search for an action that
    // never ends.
    for (long long n = 1; n < 500; ++n) {
        overwrite(path, clean);
        // The journal a previous kill left is removed along with the restore, so a live journal
        // after the next kill is that kill's own.
        QFile::remove(path + "-journal");
        QString error;
        const bool killed = crashChild(n, action, &error);
        if (!error.isEmpty())
            return false;
        // A try counts when three things hold: the child died, its journal still holds a write,
        // and the file already differs from clean. That is, new pages were written while the old
        // ones wait in the journal. The latest such point is kept: if points 1 to 6 kill, 7 ends
        // the action, and only 4 and 5 qualify, last becomes 5.
        if (killed && liveJournal(path) && fileBytes(path) != clean)
            last = n;
        // The first try the child survives has passed the action's last write point, so no later n
        // can kill it.
        if (!killed)
            break;
    }
    overwrite(path, clean);
    QFile::remove(path + "-journal");
    QString error;
    // The search left the file as its last try made it, so the file is restored and the chosen
    // point killed again. The result is true only when that repeat is killed and leaves a live
    // journal, the state the callers then test.
    return last > 0 && crashChild(last, action, &error) && liveJournal(path);
}

// Kills profile_child's action at the first write point that leaves the
// file, read alone, damaged: some of the write's pages in it, others not.
// False when there is none.
bool killWhereTheFileAloneIsDamaged(const QString& path, const QStringList& action)
{
    // alone is a copy of the file taken without its journal, so SQLite checks it as it would read
    // the file with the journal gone.
    const QByteArray clean = fileBytes(path);
    const QString alone = path + ".alone";
    for (long long n = 1; n < 500; ++n) {
        overwrite(path, clean);
        QFile::remove(path + "-journal");
        QString error;
        // A child that survives the try has ended the action without ever leaving a damaged file,
        // so the search gives up.
        if (!crashChild(n, action, &error) || !error.isEmpty())
            return false;
        QFile::remove(alone);
        QFile::copy(path, alone);
        // A copy is checked rather than the file itself, because opening path would find the live
        // journal beside it and roll it back.
        const QList<QStringList> check = rowsOf(alone, "PRAGMA integrity_check");
        QFile::remove(alone);
        // The first point found is returned with the file, its live journal and the damaged state
        // left on disk for the caller.
        if (liveJournal(path) && check != QList<QStringList> {{"ok"}})
            return true;
    }
    return false;
}

// The journals put aside in dir, by their bytes.
QList<QByteArray> journalsAside(const QString& dir)
{
    QList<QByteArray> kept;
    // The pattern requires at least one character after "-journal". The journal in use is thus
    // left out, and only journals renamed beside it are collected.
    for (const QString& name : QDir(dir).entryList({"profiles.sqlite3-journal?*"}, QDir::Files | QDir::Hidden))
        kept.append(fileBytes(dir + "/" + name));
    return kept;
}

// A copy of the database file at path, in a file made with pragmas first
// (encoding, page size, auto_vacuum), then our schema and the rows, marked
// as ours; further pragmas (a journal mode) after.
void copyWithPragmas(const QString& path, const QString& copy, const QString& first, const QString& then)
{
    sqlite3* db = nullptr;
    QCOMPARE(sqlite3_open(copy.toUtf8().constData(), &db), SQLITE_OK);
    QString sql = first;
    // The schema text is taken in rowid order, so tables come before what depends on them. Rows
    // with no sql, such as SQLite's own indexes for primary keys, are skipped; the CREATE TABLE
    // statements remake them.
    for (const QStringList& row : rowsOf(path, "SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL ORDER BY rowid"))
        sql += row.at(0) + ";";
    // As SQL text: another encoding cannot attach the file.
    for (const QStringList& row : rowsOf(path, "SELECT 'INSERT INTO store VALUES (' || quote(name) || ', ' || "
                                               "quote(folded) || ');' FROM store UNION ALL "
                                               "SELECT 'INSERT INTO entry VALUES (' || quote(store) || ', ' || "
                                               "quote(application) || ', ' || quote(key) || ', ' || quote(type) || "
                                               "', ' || quote(value) || ', ' || quote(store_folded) || ', ' || "
                                               "quote(application_folded) || ', ' || quote(key_folded) || ');' "
                                               "FROM entry"))
        sql += row.at(0);
    // The version and the application id are the ones a file of the Profile layer carries, so the
    // copy is marked as ours. The caller's then comes last, after the rows and the marks.
    sql += "PRAGMA user_version = 1; PRAGMA application_id = 1280856654; " + then;
    char* error = nullptr;
    // All of sql runs in one sqlite3_exec, with each statement committing on its own. The first
    // failure stops it, and its message is checked after the connection is closed.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = QString::fromUtf8(error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, qPrintable(message));
}

} // namespace

// QTest runs init before and cleanup after every test slot and every data row. Each of them
// therefore works in a new FreshDataDir from testsupport.h, whose path is the folder where
// Profile::databasePath puts profiles.sqlite3.
class ProfileTest : public QObject {
    Q_OBJECT

private slots:
    void init() { data_ = std::make_unique<FreshDataDir>(); }
    void cleanup() { data_.reset(); }

    // A slot ending in _data fills the table of rows for the slot of the same name. QTest runs
    // that slot once per row, with init and cleanup around each run.
    void firstOpensCreateTheStoresEmpty();
    void deleteProfileRemovesOneWholeStore();
    void storesPersistAndAreSeparate();
    void namesMatchWithoutCase_data();
    void namesMatchWithoutCase();
    void namesKeepTheirFirstSpelling();
    void valuesReplaceEitherType_data();
    void valuesReplaceEitherType();
    void integersBeyond32BitsRaise_data();
    void integersBeyond32BitsRaise();
    void missingEntriesRaise_data();
    void missingEntriesRaise();
    void emptyNamesNeverReachTheStore_data();
    void emptyNamesNeverReachTheStore();
    void applicationLivesWithItsKeys();
    void batchWritesAllOrNothing();
    void batchCoversStoresOnOneConnection();
    void batchAddsUpWithAnotherProgram();
    void defaultApplicationServesCallsWithoutName();
    void cursorsGiveNamesInOrder_data();
    void cursorsGiveNamesInOrder();
    void cursorOverMissingApplicationGivesNothing();
    void cursorIsSnapshotWhileKeysAreDeleted();
    void oddNamesRoundTrip_data();
    void oddNamesRoundTrip();
    void layoutIsReadableWithSqlite();
    void dataDirectoryDefaultsToXdg_data();
    void dataDirectoryDefaultsToXdg();
    void damagedDatabaseIsReportedAndKept_data();
    void damagedDatabaseIsReportedAndKept();
    void unusableDataDirectoryIsReported_data();
    void unusableDataDirectoryIsReported();
    void foreignDatabaseIsRefusedAndKept_data();
    void foreignDatabaseIsRefusedAndKept();
    void emptyFileBecomesTheDatabase();
    void earlierBuildsFileIsTaken();
    void lookAlikeIsLeftByTheTrainer();
    void readOnlyFileIsOpenedReadOnly();
    void lockHeldPastTimeoutIsReported();
    void killedWriterLosesNoReportedWrite();
    void writersAtOnceLoseNothing();
    void elementsOfApplicationReadInOrder_data();
    void elementsOfApplicationReadInOrder();
    void elementsBeyond32BitsRaiseOnlyAsIntegers();
    void fileGoneOrReplacedIsOpenedAfresh_data();
    void fileGoneOrReplacedIsOpenedAfresh();
    void fileAloneHoldsEveryAction();
    void fileHandledBetweenActionsIsTakenAsItIs_data();
    void fileHandledBetweenActionsIsTakenAsItIs();
    void refusedWalFileIsKeptWithItsCompanions_data();
    void refusedWalFileIsKeptWithItsCompanions();
    void layoutChangedWhileOpenIsRefused();
    void readOnlyFileWithLeftoverWalIsRead();
    void readOnlyDirectoryIsReportedAndRead();
    void nonRegularFileIsRefused_data();
    void nonRegularFileIsRefused();
    void killAtEveryWritePointThenStartAgain_data();
    void killAtEveryWritePointThenStartAgain();
    void interruptedWriteIsRolledBackByTheNextProgram_data();
    void interruptedWriteIsRolledBackByTheNextProgram();
    void interruptedWriteOfAnotherProgramIsKept();
    void fileRestoredUnderARunningTrainerIsTakenAsItIs_data();
    void fileRestoredUnderARunningTrainerIsTakenAsItIs();
    void interruptedWriteInAReadOnlyPlaceIsNotRead_data();
    void interruptedWriteInAReadOnlyPlaceIsNotRead();
    void deletedApplicationGivesItsKeysInCursorOrder();
    void fileBesideAJournalNotWrittenForItIsTaken_data();
    void fileBesideAJournalNotWrittenForItIsTaken();
    void halfWrittenFileBesideADamagedJournalIsRefused();
    void journalThatIsNotAFileIsRefused();
    void copyPutBackUnderARunningTrainerIsOpenedAfresh_data();
    void copyPutBackUnderARunningTrainerIsOpenedAfresh();
    void dumpRoundTripIsTaken();

private:
    // The folder is held by pointer so cleanup can destroy it before the next init makes a new
    // one.
    std::unique_ptr<FreshDataDir> data_;
};

void ProfileTest::firstOpensCreateTheStoresEmpty()
{
    // The test starts without a database file, so what follows shows the first opens making it.
    QVERIFY(!QFile::exists(Profile::databasePath()));
    // Opening a store writes its name to the store table even when nothing is put in it, as the
    // comparison below shows. Reading names that are not there must raise nothing.
    for (const QString& name : {stores::scores, stores::levels, stores::missed}) {
        Profile store(name);
        QVERIFY(!store.containsApplication(QString::fromLatin1(lastUserName)));
        QVERIFY(!store.containsApplication(QString::fromLatin1(defaultUserName)));
        QVERIFY(walk(Profile::Cursor(store), store).isEmpty());
    }
    // The store table lists each of the three names once, in upper case as the stores constants
    // give them, in name order.
    QCOMPARE(rawRows(QStringLiteral("SELECT name FROM store ORDER BY name")),
             (QList<QStringList> {{"LXRNWLVL.INI"}, {"LXRNWMST.INI"}, {"LXRNWSCO.INI"}}));
    QCOMPARE(entryCount(), 0);
}

void ProfileTest::deleteProfileRemovesOneWholeStore()
{
    {
        // Bob appears in the scores store under two applications, and levels has its own row. The
        // checks after the deletion show that only the scores store goes.
        Profile scores(stores::scores);
        scores.addOrReplaceElementWithKey("Tests", 4, "Ann");
        scores.addOrReplaceElementWithKey("Tests", 2, "Bob");
        scores.addOrReplaceElementWithKey("Last User", "Bob", "Last User");
        Profile levels(stores::levels);
        levels.addOrReplaceElementWithKey(rangeKey(0), 2, "Ann");
    }
    {
        // Deleted while an object has it open, as the cleanup utility does.
        Profile scores(stores::scores);
        // The static deletion runs while scores is still open, and the object at once reads the
        // store as empty rather than seeing its rows as they were.
        Profile::deleteProfile(stores::scores);
        QVERIFY(!scores.containsApplication("Ann"));
        QVERIFY(walk(Profile::Cursor(scores), scores).isEmpty());
    }
    // The deletion removes the store's row from the store table as well as its entries.
    QCOMPARE(rawRows(QStringLiteral("SELECT name FROM store")), (QList<QStringList> {{"LXRNWLVL.INI"}}));
    Profile levels(stores::levels);
    QCOMPARE(levels.integerWithKey(rangeKey(0), "Ann"), 2);

    // Deleting a store that does not exist is no fault; the next open
    // creates it again, empty.
    Profile::deleteProfile(stores::missed);
    Profile::deleteProfile(stores::missed);
    Profile again(stores::scores);
    QVERIFY(!again.containsApplication("Bob"));
    again.addOrReplaceElementWithKey("Tests", 0, "Bob");
    // After the reopen the store table holds levels and the new scores, two rows in all, since the
    // deletions of missed made nothing.
    QCOMPARE(rawRows(QStringLiteral("SELECT count(*) FROM store")).value(0).value(0), "2");
}

void ProfileTest::storesPersistAndAreSeparate()
{
    {
        Profile scores(stores::scores);
        Profile misses(stores::missed);
        // The same application and key in two stores hold different values, 1 and 7, and each read
        // must get its own.
        scores.addOrReplaceElementWithKey("abase", 1, "Ann");
        misses.addOrReplaceElementWithKey("abase", 7, "Ann");
        // A second object on the same store sees the write at once.
        Profile scores2(stores::scores);
        // Without the first object being closed, a second one on the same store reads the value
        // just written.
        QCOMPARE(scores2.integerWithKey("abase", "Ann"), 1);
    }
    // The store name is given in lower case here and must reach the same rows.
    Profile scores(QStringLiteral("lxrnwsco.ini")); // store names match without case too
    Profile misses(stores::missed);
    QCOMPARE(scores.integerWithKey("abase", "Ann"), 1);
    QCOMPARE(misses.integerWithKey("abase", "Ann"), 7);
    // Deleting Ann from missed leaves her in scores, since each store keeps its own applications.
    misses.deleteElementWithApplication("Ann");
    QVERIFY(scores.containsApplication("Ann"));
    QVERIFY(!misses.containsApplication("Ann"));
}

void ProfileTest::namesMatchWithoutCase_data()
{
    // stored is the spelling written, asked is the spelling used to read it back, and same says
    // whether the two must match.
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("same");

    QTest::newRow("same spelling") << "Alice"
                                   << "Alice" << true;
    QTest::newRow("upper case") << "Alice"
                                << "ALICE" << true;
    QTest::newRow("lower case") << "Alice"
                                << "alice" << true;
    // Case folding reaches beyond ASCII: Ü and ü, Greek capital and small letters with the accent
    // on both, and Cyrillic.
    QTest::newRow("umlaut upper to lower") << "Ünal"
                                           << "ünal" << true;
    QTest::newRow("umlaut all upper") << "ünal"
                                      << "ÜNAL" << true;
    QTest::newRow("greek") << "ΣΟΦΊΑ"
                           << "σοφία" << true;
    QTest::newRow("cyrillic") << "Борис"
                              << "БОРИС" << true;
    // Removing an umlaut is not a change of case, so "Unal" must not reach "Ünal".
    QTest::newRow("accent is not case") << "Ünal"
                                        << "Unal" << false;
    QTest::newRow("other name") << "Alice"
                                << "Alicia" << false;
    // A match is on the whole name only, so "Ali" must not reach "Alice".
    QTest::newRow("prefix only") << "Alice"
                                 << "Ali" << false;
}

// Application and key names alike; the user list shows the name as stored.
void ProfileTest::namesMatchWithoutCase()
{
    QFETCH(QString, stored);
    QFETCH(QString, asked);
    QFETCH(bool, same);

    // The stored spelling is written both as an application name, with key Tests, and as a key
    // name under application Keys, so one row checks both kinds of name.
    Profile store(stores::scores);
    store.addOrReplaceElementWithKey("Tests", 3, stored);
    store.addOrReplaceElementWithKey(stored, 5, "Keys");

    // Every lookup uses the asked spelling, and the key names TESTS and keys are spelt differently
    // too.
    QCOMPARE(store.containsApplication(asked), same);
    QCOMPARE(store.containsKeyName("TESTS", asked), same);
    QCOMPARE(store.containsKeyName(asked, "keys"), same);
    if (same) {
        QCOMPARE(store.integerWithKey("tests", asked), 3);
        QCOMPARE(store.integerWithKey(asked, "KEYS"), 5);
        // Writing through the asked spelling replaces the value in the existing entry, so the read
        // through the stored spelling then sees 4.
        store.addOrReplaceElementWithKey("Tests", 4, asked);
        QCOMPARE(store.integerWithKey("Tests", stored), 4);
        // The application list also holds Keys. Once that is dropped, only the stored spelling may
        // remain, showing that the write through another spelling made no second application and
        // kept the first spelling.
        QStringList apps = walk(Profile::Cursor(store), store);
        apps.removeOne("Keys");
        QCOMPARE(apps, QStringList({stored}));
        // Deleting the only key of Keys, spelt differently, removes that application, which exists
        // only through its keys.
        store.deleteElementWithKey(asked, "KEYS");
        QVERIFY(!store.containsApplication("Keys"));
        store.deleteElementWithApplication(asked);
        QVERIFY(!store.containsApplication(stored));
    } else {
        // A name that does not match reads as missing, which raises, and deleting it changes
        // nothing.
        QVERIFY(!accessError([&] { store.integerWithKey("Tests", asked); }).isNull());
        store.deleteElementWithApplication(asked);
        QVERIFY(store.containsApplication(stored));
    }
}

void ProfileTest::namesKeepTheirFirstSpelling()
{
    Profile store(stores::missed);
    // The first write fixes the spelling of both the application and the key; the later writes
    // with other spellings reach the same entries.
    store.addOrReplaceElementWithKey("Abase", 1, "Ann Lee");
    store.addOrReplaceElementWithKey("ABASE", 2, "ANN LEE");
    store.addOrReplaceElementWithKey("adage", 1, "ann lee");
    QCOMPARE(walk(Profile::Cursor(store), store), QStringList({"Ann Lee"}));
    // The key cursor is made with yet another spelling of the application and still lists the keys
    // as first written: "Abase", and "adage", a key of its own.
    QCOMPARE(walk(Profile::Cursor(store, "ANN LEE"), store), QStringList({"Abase", "adage"}));
    // The value is the last one written, 2, even though the spelling stayed the first.
    QCOMPARE(store.integerWithKey("abase", "Ann Lee"), 2);

    // A name gone with its last key comes back as written next.
    store.deleteElementWithApplication("Ann Lee");
    // Once the application is deleted, its next write makes it anew with that write's spelling.
    store.addOrReplaceElementWithKey("Adage", 1, "ANN LEE");
    QCOMPARE(walk(Profile::Cursor(store), store), QStringList({"ANN LEE"}));
}

void ProfileTest::valuesReplaceEitherType_data()
{
    // first is always written. second, when valid, is written to the same entry under another
    // spelling. text is what the text read must give, and isInteger says whether the integer read
    // works.
    QTest::addColumn<QVariant>("first");
    QTest::addColumn<QVariant>("second"); // invalid: no second write
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isInteger");

    // This row expects rangeKey(0) to be the decimal text of ranges::firstNumber, since the text
    // read of the integer written must equal it.
    QTest::newRow("integer") << QVariant(int(ranges::firstNumber)) << QVariant() << rangeKey(0) << true;
    QTest::newRow("integer replaced by integer") << QVariant(0) << QVariant(1) << "1" << true;
    QTest::newRow("integer replaced by text") << QVariant(2) << QVariant("Bob") << "Bob" << false;
    QTest::newRow("text replaced by integer") << QVariant("Bob") << QVariant(7) << "7" << true;
    QTest::newRow("text replaced by text") << QVariant("Ann") << QVariant("Bob") << "Bob" << false;
    // The two ends of the 32-bit range must round trip exactly.
    QTest::newRow("smallest integer") << QVariant(INT32_MIN) << QVariant() << "-2147483648" << true;
    QTest::newRow("largest integer") << QVariant(INT32_MAX) << QVariant() << "2147483647" << true;
    // Text made of digits stays text, so the integer read of it must raise even though it could be
    // parsed.
    QTest::newRow("text of digits stays text") << QVariant("12") << QVariant() << "12" << false;
    // An empty text is a value like any other and is read back as empty.
    QTest::newRow("empty text") << QVariant(QString("")) << QVariant() << "" << false;
}

void ProfileTest::valuesReplaceEitherType()
{
    QFETCH(QVariant, first);
    QFETCH(QVariant, second);
    QFETCH(QString, text);
    QFETCH(bool, isInteger);

    {
        // The writes happen in an object destroyed before the reads, so the values come from what
        // was kept, not from the writing object.
        Profile store(stores::scores);
        put(store, "Value", first, "User1");
        if (second.isValid())
            put(store, "VALUE", second, "user1");
    }
    Profile store(stores::scores);
    // The text read gives decimal digits for an integer and the text itself otherwise, whatever
    // type the value has.
    QCOMPARE(store.elementWithKey("Value", "User1"), text);
    // Only one key exists, proving that the replacement under another spelling made no second
    // entry.
    QCOMPARE(walk(Profile::Cursor(store, "User1"), store), QStringList({"Value"}));
    if (isInteger) {
        QCOMPARE(store.integerWithKey("Value", "User1"), text.toInt());
    } else {
        // The message quotes the key and says the value is not an integer.
        const QString error = accessError([&] { store.integerWithKey("Value", "User1"); });
        QVERIFY(error.contains("\"Value\""));
        QVERIFY(error.contains("not an integer"));
    }
}

// A value written by other means than the layer, too wide for 32 bits,
// is an error rather than a different number.
void ProfileTest::integersBeyond32BitsRaise_data()
{
    QTest::addColumn<QString>("stored");
    // 4294967298 is 2^32 + 2. Cut to 32 bits it would read as 2, the quiet wrong answer this test
    // rules out.
    QTest::newRow("2^32 + 2") << "4294967298";
    // These are the two values just outside the 32-bit range: INT32_MAX + 1 and INT32_MIN − 1.
    QTest::newRow("one above the largest") << "2147483648";
    QTest::newRow("one below the smallest") << "-2147483649";
}

void ProfileTest::integersBeyond32BitsRaise()
{
    QFETCH(QString, stored);
    {
        Profile store(stores::scores);
        // A normal write comes first, so the store, the application and the key all exist before
        // the value is changed from outside.
        store.addOrReplaceElementWithKey("Tests", 1, "Ann");
    }
    // rawRows runs the UPDATE on the file directly and reaches the only entry. RETURNING
    // typeof(value) shows SQLite stored the wide number as an integer, not as text.
    QCOMPARE(rawRows("UPDATE entry SET value = " + stored + " RETURNING typeof(value)"),
             (QList<QStringList> {{"integer"}}));

    Profile store(stores::scores);
    // The error names the store, the application and the key, each quoted.
    const QString error = accessError([&] { store.integerWithKey("Tests", "Ann"); });
    QVERIFY2(error.contains("\"LXRNWSCO.INI\"") && error.contains("\"Ann\"") && error.contains("\"Tests\""),
             qPrintable(error));
    // The text read is not limited to 32 bits and gives the number's full digits.
    QCOMPARE(store.elementWithKey("Tests", "Ann"), stored);
}

void ProfileTest::missingEntriesRaise_data()
{
    // app and key name what is read after the setup below; message is a part the error must
    // contain.
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing application") << "Ann"
                                         << "Tests"
                                         << "no application \"Ann\"";
    QTest::newRow("missing key") << "Bob"
                                 << "Correct"
                                 << "application \"Bob\" has no key \"Correct\"";
    // Answered exists only under Eve, so asking Bob for it must not find Eve's key.
    QTest::newRow("key of another application") << "Bob"
                                                << "Answered"
                                                << "has no key \"Answered\"";
    // Reads with an empty name report a missing entry. Writes and deletes differ: they raise "no
    // ... name given" before reaching the store.
    QTest::newRow("empty key") << "Bob"
                               << ""
                               << "has no key \"\"";
    QTest::newRow("empty application") << ""
                                       << "Tests"
                                       << "no application \"\"";
    // Cid had one key, deleted in the setup, and the application went with it.
    QTest::newRow("application gone with its last key") << "Cid"
                                                        << "Tests"
                                                        << "no application \"Cid\"";
}

void ProfileTest::missingEntriesRaise()
{
    QFETCH(QString, app);
    QFETCH(QString, key);
    QFETCH(QString, message);

    Profile store(stores::scores);
    // Bob has Tests, Eve has Answered, and Cid is written and then loses his only key, which the
    // last row uses.
    store.addOrReplaceElementWithKey("Tests", 3, "Bob");
    store.addOrReplaceElementWithKey("Answered", 9, "Eve");
    store.addOrReplaceElementWithKey("Tests", 1, "Cid");
    store.deleteElementWithKey("Tests", "Cid");

    // The contains check answers false for every row and raises nothing, not even for empty names.
    QVERIFY(!store.containsKeyName(key, app));
    // Both the integer read and the text read must raise with the same message, each naming the
    // store.
    for (const auto& read : std::initializer_list<std::function<void()>> {[&] { store.integerWithKey(key, app); },
                                                                          [&] { store.elementWithKey(key, app); }}) {
        const QString error = accessError(read);
        QVERIFY2(error.contains(message), qPrintable(error));
        QVERIFY2(error.contains("\"LXRNWSCO.INI\""), qPrintable(error));
    }
}

void ProfileTest::emptyNamesNeverReachTheStore_data()
{
    // operation picks the call, key and app are its arguments, and defaultApp is the default
    // application name set before it. A null app means no name was given, so the default applies.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("defaultApp");
    QTest::addColumn<QString>("message");

    // These are the message parts the errors must contain.
    const QString noApp = "no application name given";
    const QString noKey = "no key name given";
    QTest::newRow("integer, empty key") << "integer"
                                        << ""
                                        << "Bob"
                                        << "" << noKey;
    QTest::newRow("text, empty key") << "text"
                                     << ""
                                     << "Bob"
                                     << "" << noKey;
    QTest::newRow("integer, empty application") << "integer"
                                                << "Tests"
                                                << ""
                                                << "" << noApp;
    QTest::newRow("text, empty application") << "text"
                                             << "Tests"
                                             << ""
                                             << "" << noApp;
    // With no name given and no default, or an empty default, a write has no application to go to.
    QTest::newRow("no application, no default") << "integer"
                                                << "Tests" << QString() << QString() << noApp;
    QTest::newRow("no application, empty default") << "text"
                                                   << "Tests" << QString() << "" << noApp;
    QTest::newRow("delete key, empty key") << "deleteKey"
                                           << ""
                                           << "Bob"
                                           << "" << noKey;
    // A key deletion with no application name and no default also raises, rather than doing
    // nothing.
    QTest::newRow("delete key, no default") << "deleteKey"
                                            << "Tests" << QString() << QString() << noApp;
    // Deleting an application named by an empty string raises rather than deleting nothing.
    QTest::newRow("delete application, empty name") << "deleteApp"
                                                    << ""
                                                    << ""
                                                    << "" << noApp;
}

void ProfileTest::emptyNamesNeverReachTheStore()
{
    QFETCH(QString, operation);
    QFETCH(QString, key);
    QFETCH(QString, app);
    QFETCH(QString, defaultApp);
    QFETCH(QString, message);

    Profile store(stores::scores);
    // This is the one row that every row of the table must leave untouched.
    store.addOrReplaceElementWithKey("Tests", 1, "Bob");
    // The default is set before the call, to a null, empty or named string as the row gives.
    store.setDefaultApplicationName(defaultApp);
    const QString error = accessError([&] {
        if (operation == "integer")
            store.addOrReplaceElementWithKey(key, 5, app);
        else if (operation == "text")
            store.addOrReplaceElementWithKey(key, QStringLiteral("x"), app);
        else if (operation == "deleteKey")
            store.deleteElementWithKey(key, app);
        else
            store.deleteElementWithApplication(app);
    });
    QVERIFY2(error.contains(message), qPrintable(error));
    // Whatever the call and its error, the table still holds only Bob's entry: nothing was written
    // and nothing deleted.
    QCOMPARE(rawRows("SELECT application, key, value FROM entry"), (QList<QStringList> {{"Bob", "Tests", "1"}}));
}

void ProfileTest::batchWritesAllOrNothing()
{
    {
        // "S" is a store used only by this test.
        Profile p(QStringLiteral("S"));
        // A batch destroyed without commit drops the writes made while it lived.
        Profile::Batch batch(p);
        p.addOrReplaceElementWithKey(QStringLiteral("Tests"), std::int32_t(0), QStringLiteral("Ann"));
        p.addOrReplaceElementWithKey(QStringLiteral("Correct"), std::int32_t(0), QStringLiteral("Ann"));
        // Inside the batch the writes are seen by their own store...
        QVERIFY(p.containsKeyName(QStringLiteral("Correct"), QStringLiteral("Ann")));
        // ...but without commit none of them outlives it.
    }
    {
        Profile p(QStringLiteral("S"));
        // The writes of the uncommitted batch left nothing behind, not even the application.
        QVERIFY(!p.containsApplication(QStringLiteral("Ann")));
        Profile::Batch batch(p);
        p.addOrReplaceElementWithKey(QStringLiteral("Tests"), std::int32_t(3), QStringLiteral("Ann"));
        p.addOrReplaceElementWithKey(QStringLiteral("Correct"), std::int32_t(4), QStringLiteral("Ann"));
        // commit makes both writes last, and the reads after the block, through a new object, find
        // them.
        batch.commit();
    }
    Profile p(QStringLiteral("S"));
    QCOMPARE(p.integerWithKey(QStringLiteral("Tests"), QStringLiteral("Ann")), 3);
    QCOMPARE(p.integerWithKey(QStringLiteral("Correct"), QStringLiteral("Ann")), 4);
}

// Stores opened on one connection: a batch of one holds the writes of all,
// and reads inside see them.
void ProfileTest::batchCoversStoresOnOneConnection()
{
    // The lambda writes to two stores on one connection and then either commits or lets the batch
    // go.
    const auto record = [](bool commit) {
        Profile missed(stores::missed);
        // The second argument opens levels on missed's connection. That shared connection is what
        // lets the batch made on missed cover writes through levels.
        Profile levels(stores::levels, missed);
        Profile::Batch batch(missed);
        missed.addOrReplaceElementWithKey("abase", 1, "Ann");
        levels.addOrReplaceElementWithKey(rangeKey(0), 2, "Ann");
        // Reads through either object inside the batch see the writes not yet committed.
        QCOMPARE(levels.integerWithKey(rangeKey(0), "Ann"), 2);
        QCOMPARE(missed.integerWithKey("abase", "Ann"), 1);
        if (commit)
            batch.commit();
    };
    record(false);
    // Without commit, neither store kept its write.
    QCOMPARE(entryCount(), 0);
    record(true);
    // With commit, both stores hold their row, ordered by store name.
    QCOMPARE(rawRows("SELECT store, key, value FROM entry ORDER BY store"),
             (QList<QStringList> {{"LXRNWLVL.INI", rangeKey(0), "2"}, {"LXRNWMST.INI", "abase", "1"}}));
}

// Read a count and write it plus one inside a batch, while another program
// does the same to the same keys: no increment is lost.
void ProfileTest::batchAddsUpWithAnotherProgram()
{
    // This is the number of increments this program makes; the child's count comes from its
    // output.
    constexpr int mine = 100;
    const QStringList keys = {"abase", "abate", "abdicate"};
    QProcess other;
    // The child's add mode works on the same application and keys of the missed store until its
    // input is closed.
    other.start(profileChildProgram(), QStringList {"add", "LXRNWMST.INI", "Ann"} + keys);
    // The first output shows the child has started its rounds, so both programs run at once.
    QVERIFY2(other.waitForReadyRead(30000), qPrintable(other.readAllStandardError()));
    Profile store(stores::missed);
    for (int i = 0; i < mine; ++i) {
        // The loop cycles through the three keys, so rounds 0, 3, 6 and so on go to abase.
        const QString& key = keys.at(i % keys.size());
        Profile::Batch batch(store);
        // The read and the write share one batch, so no write of the child can land between them.
        // A count that is still missing starts at zero.
        const std::int32_t count = store.containsKeyName(key, "Ann") ? store.integerWithKey(key, "Ann") : 0;
        store.addOrReplaceElementWithKey(key, count + 1, "Ann");
        batch.commit();
    }
    // Closing the child's input tells it to stop after its current round.
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(60000));
    QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
    const QList<long long> rounds = reportedWrites(other.readAllStandardOutput());
    QVERIFY(!rounds.isEmpty());
    // The child reports a count of rounds, each adding one to all three keys, so theirs is the
    // last count times three. If the last line says 40, theirs is 120 and the sum must be 220.
    const int theirs = int(rounds.last()) * int(keys.size());
    // Summing over every entry works because these three keys are the only entries in the file.
    QCOMPARE(rawRows("SELECT sum(value) FROM entry").value(0).value(0).toInt(), mine + theirs);
}

void ProfileTest::applicationLivesWithItsKeys()
{
    Profile store(stores::missed);
    // An application exists only through its keys, so none is there before the first write.
    QVERIFY(!store.containsApplication("Ann"));
    store.addOrReplaceElementWithKey("abase", 1, "Ann");
    QVERIFY(store.containsApplication("Ann"));
    store.addOrReplaceElementWithKey("adage", 2, "Ann");
    store.addOrReplaceElementWithKey("abase", 1, "Bob");

    store.deleteElementWithKey("abase", "Ann");
    // Ann still has adage, so she stays.
    QVERIFY(store.containsApplication("Ann"));
    // The key name matches without case, so ADAGE removes adage, Ann's last key, and Ann with it.
    store.deleteElementWithKey("ADAGE", "Ann");
    QVERIFY(!store.containsApplication("Ann"));
    QVERIFY(walk(Profile::Cursor(store, "Ann"), store).isEmpty());
    QCOMPARE(walk(Profile::Cursor(store), store), QStringList({"Bob"}));

    // Deleting what is not there changes nothing.
    store.deleteElementWithKey("abase", "Ann");
    store.deleteElementWithKey("zephyr", "Bob");
    store.deleteElementWithApplication("Nobody");
    QCOMPARE(store.integerWithKey("abase", "Bob"), 1);

    store.addOrReplaceElementWithKey("adage", 1, "Bob");
    // The application is deleted through another spelling, taking both of Bob's keys.
    store.deleteElementWithApplication("bob");
    QVERIFY(!store.containsApplication("Bob"));
    QCOMPARE(entryCount(), 0);
}

void ProfileTest::defaultApplicationServesCallsWithoutName()
{
    Profile store(stores::scores);
    // A new object has a null default, and calls without an application name then find nothing and
    // raise nothing.
    QVERIFY(store.defaultApplicationName().isNull());
    QVERIFY(!store.containsApplication());
    QVERIFY(!store.containsKeyName("Tests"));
    // A key cursor made with a null name uses the default too, of which there is none yet.
    QVERIFY(walk(Profile::Cursor(store, QString()), store).isEmpty());

    store.setDefaultApplicationName("Ann");
    QCOMPARE(store.defaultApplicationName(), "Ann");
    store.addOrReplaceElementWithKey("Tests", 3);
    store.addOrReplaceElementWithKey("Name", "text");
    // Bob is named, so this write goes to Bob even with Ann as the default.
    store.addOrReplaceElementWithKey("Tests", 9, "Bob"); // a named application wins
    QVERIFY(store.containsApplication());
    QVERIFY(store.containsKeyName("tests"));
    QCOMPARE(store.integerWithKey("Tests"), 3);
    QCOMPARE(store.elementWithKey("Name"), "text");
    // The default application's keys come in name order, Name before Tests.
    QCOMPARE(walk(Profile::Cursor(store, QString()), store), QStringList({"Name", "Tests"}));
    store.deleteElementWithKey("Name");
    QVERIFY(!store.containsKeyName("Name", "Ann"));
    // With no name given, the default application Ann is deleted, while Bob keeps his value.
    store.deleteElementWithApplication();
    QVERIFY(!store.containsApplication("Ann"));
    QCOMPARE(store.integerWithKey("Tests", "Bob"), 9);
}

void ProfileTest::cursorsGiveNamesInOrder_data()
{
    // written is the order of the writes; expected is the order the cursors must give.
    QTest::addColumn<QStringList>("written");
    QTest::addColumn<QStringList>("expected");

    // The order ignores case: apple, APRICOT, banana, Banana2, Cherry. Byte order would put every
    // capital first.
    QTest::newRow("letter case does not decide") << QStringList {"banana", "Cherry", "apple", "Banana2", "APRICOT"}
                                                 << QStringList {"apple", "APRICOT", "banana", "Banana2", "Cherry"};
    QTest::newRow("range numbers") << QStringList {rangeKey(52), rangeKey(0), rangeKey(4), rangeKey(1)}
                                   << QStringList {rangeKey(0), rangeKey(1), rangeKey(4), rangeKey(52)};
    // Spellings of one name that differ only in case make one entry, listed as first written.
    QTest::newRow("each name once whatever its case")
        << QStringList {"bob", "BOB", "Bob", "ann"} << QStringList {"ann", "bob"};
    // Non-ASCII letters sort after ASCII ones once folded. É folds to é, whose code point lies
    // above z, so zoe comes first. ümit and Ünal both fold to ü and are then ordered by m before
    // n.
    QTest::newRow("non-ASCII after ASCII, case folded")
        << QStringList {"Ünal", "zoe", "Émile", "ümit"} << QStringList {"zoe", "Émile", "ümit", "Ünal"};
    QTest::newRow("one name") << QStringList {"Last User"} << QStringList {"Last User"};
}

void ProfileTest::cursorsGiveNamesInOrder()
{
    QFETCH(QStringList, written);
    QFETCH(QStringList, expected);

    Profile store(stores::missed);
    // Every name is written both as an application and as a key of Keys, so both kinds of cursor
    // are checked on the same names.
    for (const QString& name : written) {
        store.addOrReplaceElementWithKey("k", 1, name);
        store.addOrReplaceElementWithKey(name, 1, "Keys");
    }
    QStringList apps = walk(Profile::Cursor(store), store);
    // The application cursor also lists Keys; once that is dropped, the rest must match expected
    // exactly.
    apps.removeOne("Keys");
    QCOMPARE(apps, expected);
    // The key cursor of Keys, reached through a lower-case spelling, must give the same order.
    QCOMPARE(walk(Profile::Cursor(store, "keys"), store), expected);
}

void ProfileTest::cursorOverMissingApplicationGivesNothing()
{
    Profile store(stores::missed);
    store.addOrReplaceElementWithKey("abase", 1, "Ann");
    // Bob has no keys in this store, so the cursor over his keys is empty from the start.
    Profile::Cursor cursor(store, "Bob");
    QVERIFY(!cursor.setToFirst());
    QVERIFY(!cursor.isValid());
    QVERIFY(!cursor.setToNext());
    // Reading at a cursor that points nowhere raises rather than giving a name.
    QVERIFY(!accessError([&] { store.applicationOrKeyAt(cursor); }).isNull());
}

// As "Clear Missed Words" does: every key deleted while the cursor walks.
void ProfileTest::cursorIsSnapshotWhileKeysAreDeleted()
{
    Profile store(stores::missed);
    QStringList words;
    // The names are zero-padded to three digits so their text order is their number order, which
    // lets the visited list be compared with words as written.
    for (int i = 0; i < 120; ++i) {
        words.append(QStringLiteral("word%1").arg(i, 3, 10, QLatin1Char('0')));
        store.addOrReplaceElementWithKey(words.last(), i + 1, "Ann");
    }
    store.addOrReplaceElementWithKey("abase", 1, "Bob");

    QStringList visited;
    Profile::Cursor cursor(store, "Ann");
    for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
        const QString word = store.applicationOrKeyAt(cursor);
        visited.append(word);
        // Each key is deleted just after it is visited, and the walk must still reach every key of
        // the snapshot.
        store.deleteElementWithKey(word, "Ann");
        // Keys written meanwhile are not in the snapshot.
        if (visited.size() == 1)
            store.addOrReplaceElementWithKey("aaa-new", 1, "Ann");
    }
    // The key added during the walk sorts before all the others, yet it was not visited, while
    // every deleted key was.
    QCOMPARE(visited, words);
    // After the walk, only the key added meanwhile remains.
    QCOMPARE(walk(Profile::Cursor(store, "Ann"), store), QStringList({"aaa-new"}));

    // An application cursor walked while applications go.
    store.deleteElementWithKey("aaa-new", "Ann");
    store.addOrReplaceElementWithKey("abase", 1, "Cid");
    Profile::Cursor apps(store);
    QStringList users;
    for (apps.setToFirst(); apps.isValid(); apps.setToNext()) {
        users.append(store.applicationOrKeyAt(apps));
        // Deleting the application just visited must not skip or repeat the next one.
        store.deleteElementWithApplication(users.last());
    }
    QCOMPARE(users, QStringList({"Bob", "Cid"}));
    // Every application is gone, and every entry with them.
    QCOMPARE(entryCount(), 0);
}

void ProfileTest::oddNamesRoundTrip_data()
{
    QTest::addColumn<QString>("name");

    // The names are built to break SQL quoting, shell-like or registry-like paths, LIKE and glob
    // wildcards, printf and QString::arg placeholders, and line breaks. Others carry blanks that
    // trimming would lose, non-ASCII text, an embedded NUL, or a great length.
    QTest::newRow("quotes") << "O'Brien \"Bobby\" `x`";
    QTest::newRow("SQL") << "x'); DROP TABLE entry; --";
    QTest::newRow("semicolons") << ";;;";
    QTest::newRow("registry specials") << "a/b\\c*d?e//f/0/1/_";
    QTest::newRow("slash only") << "/";
    QTest::newRow("backslash only") << "\\";
    QTest::newRow("wildcards") << "*?%_";
    QTest::newRow("placeholders") << "%1 %2 %3";
    QTest::newRow("line breaks and tab") << "line 1\nline 2\r\nline\t3";
    QTest::newRow("blanks around") << "  Ann  ";
    QTest::newRow("non-ASCII") << "Zoë Łukasz 東京 😀";
    QTest::newRow("embedded NUL") << QString("a") + QChar(0) + QString("b");
    // 5000 plain and 5000 non-ASCII characters make the name 10000 characters long.
    QTest::newRow("10000 characters") << QString(5000, QChar(u'x')) + QString(5000, QChar(u'ä'));
}

void ProfileTest::oddNamesRoundTrip()
{
    QFETCH(QString, name);

    {
        // The odd name serves at once as the store name, the application, the key and the text
        // value.
        Profile store(name);
        store.addOrReplaceElementWithKey(name, name, name);
        // A plain key and a plain application beside it check the odd name in each role
        // separately.
        store.addOrReplaceElementWithKey("plain", 42, name);
        store.addOrReplaceElementWithKey(name, 7, "plain");
    }
    // The store is reopened with the name in upper case; for a name without letters that is the
    // same string.
    Profile store(name.toUpper());
    QVERIFY(store.containsApplication(name));
    QVERIFY(store.containsKeyName(name, name));
    // The text value comes back equal, embedded NUL and all.
    QCOMPARE(store.elementWithKey(name, name), name);
    QCOMPARE(store.integerWithKey("plain", name), 42);
    QCOMPARE(store.integerWithKey(name, "plain"), 7);
    QStringList apps = walk(Profile::Cursor(store), store);
    apps.removeOne("plain");
    // Once the plain application is dropped only the odd name may remain, so no other application
    // was made from it.
    QCOMPARE(apps, QStringList({name}));
    QCOMPARE(walk(Profile::Cursor(store, "plain"), store), QStringList({name}));

    // Nothing else was touched: the tables are whole.
    QCOMPARE(rawRows("SELECT count(*) FROM entry").value(0).value(0), "3");
    QCOMPARE(rawRows("SELECT count(*) FROM store").value(0).value(0), "1");

    // A message naming it says which store failed, whatever the name holds.
    const QString error = accessError([&] { store.integerWithKey("missing", name); });
    QVERIFY(error.contains("has no key \"missing\""));

    // The store is deleted by its first spelling, which leaves no entry.
    Profile::deleteProfile(name);
    QCOMPARE(entryCount(), 0);
}

void ProfileTest::layoutIsReadableWithSqlite()
{
    {
        Profile scores(stores::scores);
        // One integer and one text value are written, so both types show in the stored layout.
        scores.addOrReplaceElementWithKey("Tests", 0, "Ann");
        scores.addOrReplaceElementWithKey("Last User", "Ann", "Last User");
    }
    // The type column names the value's type in words, Integer or String, and SQLite's own typeof
    // agrees with it.
    QCOMPARE(rawRows("SELECT store, application, key, type, value, typeof(value) FROM entry "
                     "ORDER BY application"),
             (QList<QStringList> {{"LXRNWSCO.INI", "Ann", "Tests", "Integer", "0", "integer"},
                                  {"LXRNWSCO.INI", "Last User", "Last User", "String", "Ann", "text"}}));
    // Not in WAL mode (the file alone is the database), and marked as ours.
    QCOMPARE(rawRows("PRAGMA journal_mode"), (QList<QStringList> {{"delete"}}));
    // The application id marks the file as the Profile layer's; the value compared is the one the
    // layer writes.
    QCOMPARE(rawRows("PRAGMA application_id"), (QList<QStringList> {{"1280856654"}}));
}

void ProfileTest::dataDirectoryDefaultsToXdg_data()
{
    QTest::addColumn<QByteArray>("lexorinDataDir"); // under the test's folder; null: unset
    QTest::addColumn<QByteArray>("xdgDataHome");    // the same; "relative/..." as it is
    QTest::addColumn<QString>("expected");          // under the test's folder; empty: refused
    // An absolute XDG_DATA_HOME gets lexorin appended.
    QTest::newRow("XDG_DATA_HOME") << QByteArray() << QByteArray("/xdg") << "/xdg/lexorin";
    // XDG_DATA_HOME must be absolute; a relative one is ignored, and the folder comes from HOME
    // instead.
    QTest::newRow("relative XDG_DATA_HOME is ignored")
        << QByteArray() << QByteArray("relative/xdg") << "/home/.local/share/lexorin";
    // LEXORIN_DATA_DIR, when set, is used as it is, ahead of XDG_DATA_HOME.
    QTest::newRow("LEXORIN_DATA_DIR first") << QByteArray("/own") << QByteArray("/xdg") << "/own";
    // The byte 0xff never occurs in UTF-8, so this variable cannot be read as a name.
    QTest::newRow("LEXORIN_DATA_DIR not in UTF-8") << QByteArray("/own\xff") << QByteArray("/xdg") << "";
}

// Where the stores live, from the variables as the user set them; a name
// that would be read as another folder's is refused, and nothing is made.
void ProfileTest::dataDirectoryDefaultsToXdg()
{
    QFETCH(QByteArray, lexorinDataDir);
    QFETCH(QByteArray, xdgDataHome);
    QFETCH(QString, expected);

    // base is the test's folder as bytes, so every path the variables name lies inside it.
    const QByteArray base = QFile::encodeName(data_->path());
    // The variables and the working folder are saved here and restored below, before any check can
    // end the test.
    const QByteArray oldXdg = qgetenv("XDG_DATA_HOME");
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldCwd = QFile::encodeName(QDir::currentPath());
    // The working folder becomes the test's own, so a relative path, if it were used, would also
    // land where the checks look.
    QVERIFY(QDir::setCurrent(data_->path()));
    qputenv("HOME", base + "/home");
    // Absolute values are moved under base; relative ones go in as they stand.
    qputenv("XDG_DATA_HOME", xdgDataHome.startsWith('/') ? base + xdgDataHome : xdgDataHome);
    if (lexorinDataDir.isNull())
        qunsetenv("LEXORIN_DATA_DIR");
    else
        qputenv("LEXORIN_DATA_DIR", base + lexorinDataDir);
    // The folder is asked for before any store is opened.
    const QString dir = Profile::dataDirectory();
    // A write and a deletion each run on their own, with their errors kept for the checks after
    // the variables are restored.
    const QString error = accessError([] {
        Profile store(stores::scores);
        store.addOrReplaceElementWithKey("Tests", 1, "Ann");
    });
    const QString deleteError = accessError([] { Profile::deleteProfile(stores::levels); });
    QDir::setCurrent(QFile::decodeName(oldCwd));
    qputenv("HOME", oldHome);
    if (oldXdg.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", oldXdg);
    // A refused name must fail both the write and the deletion, naming the variable and the
    // encoding.
    if (expected.isEmpty()) {
        for (const QString& e : {error, deleteError})
            QVERIFY2(e.contains("LEXORIN_DATA_DIR") && e.contains("not written in UTF-8"), qPrintable(e));
        // Nothing is made in the test folder for a refused name: no database, and no folder
        // derived from HOME or XDG.
        QCOMPARE(QDir(data_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {});
        return;
    }
    // The two errors are joined so either one shows in the failure message.
    QVERIFY2(error.isNull() && deleteError.isNull(), qPrintable(error + deleteError));
    // The folder in use is the expected one under the test's folder, and the write made the
    // database file in it.
    QCOMPARE(dir, data_->path() + expected);
    QVERIFY(QFile::exists(data_->path() + expected + "/profiles.sqlite3"));
}

void ProfileTest::damagedDatabaseIsReportedAndKept_data()
{
    QTest::addColumn<QByteArray>("content");

    // 64 KiB of random bytes, well beyond a database header.
    QTest::newRow("random bytes") << randomBytes(64 * 1024);
    // 100 bytes, the size of an SQLite file header alone.
    QTest::newRow("a few random bytes") << randomBytes(100);
    // Text in the shape of an INI file, as another program might leave at the path.
    QTest::newRow("text") << QByteArray("[Ann]\nTests=3\n").repeated(200);
}

void ProfileTest::damagedDatabaseIsReportedAndKept()
{
    QFETCH(QByteArray, content);

    const QString path = Profile::databasePath();
    // The content is written at the database path before any store is opened, so the first open
    // meets it.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    // Opening a store and deleting one both read the file, so both must refuse it.
    for (const auto& access : std::initializer_list<std::function<void()>> {
             [] { Profile store(stores::scores); },
             [] { Profile::deleteProfile(stores::scores); }}) {
        const QString error = accessError(access);
        QVERIFY2(error.contains(path), qPrintable(error));
        // "not a database" comes from SQLite's message for a file it cannot read as a database;
        // the error also names the path and the store.
        QVERIFY2(error.contains("not a database"), qPrintable(error));
        QVERIFY2(error.contains("\"LXRNWSCO.INI\""), qPrintable(error));
    }
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is left byte for byte as it was, neither replaced nor emptied.
    QCOMPARE(file.readAll(), content);
}

void ProfileTest::unusableDataDirectoryIsReported_data()
{
    QTest::addColumn<QString>("setup");
    // setup picks how the folder is made unusable; cause is the part of the system's message the
    // error must contain.
    QTest::addColumn<QString>("cause");

    QTest::newRow("data directory is a file") << "dirIsFile"
                                              << "Not a directory";
    // A path below a regular file fails with the same system error as the file itself.
    QTest::newRow("a parent is a file") << "parentIsFile"
                                        << "Not a directory";
    // With a directory in the database's place, the error says so in words rather than with a
    // system message.
    QTest::newRow("database is a directory") << "dbIsDir"
                                             << "not a regular file but a directory";
    QTest::newRow("directory not writable") << "readOnly"
                                            << "Permission denied";
}

void ProfileTest::unusableDataDirectoryIsReported()
{
    QFETCH(QString, setup);
    QFETCH(QString, cause);

    const QString base = data_->path();
    // dataDir is the folder the variable will name; for parentIsFile it is moved below a regular
    // file.
    QString dataDir = base + "/data";
    if (setup == "dirIsFile" || setup == "parentIsFile") {
        // A regular file with known bytes takes the data folder's place, so the check at the end
        // can show it untouched.
        QFile blocker(dataDir);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("keep me");
        blocker.close();
        if (setup == "parentIsFile")
            dataDir += "/lexorin";
    } else if (setup == "dbIsDir") {
        // The directory has something in it, so it cannot be removed and replaced as if it were
        // empty.
        QVERIFY(QDir().mkpath(dataDir + "/profiles.sqlite3/inside"));
    } else {
        // Root ignores file permissions, so the read-only case is skipped when running as root.
        if (geteuid() == 0)
            QSKIP("file permissions do not bind root");
        QVERIFY(QDir().mkpath(dataDir));
        // The folder may be read and entered but not written, so no database file can be made in
        // it.
        QVERIFY(QFile::setPermissions(dataDir, QFile::ReadOwner | QFile::ExeOwner));
    }
    // The variable points the Profile layer at the prepared folder.
    qputenv("LEXORIN_DATA_DIR", dataDir.toUtf8());

    // Opening the store must fail, naming the folder, the cause and the store.
    const QString error = accessError([] { Profile store(stores::missed); });
    QVERIFY2(error.contains(dataDir), qPrintable(error));
    QVERIFY2(error.contains(cause), qPrintable(error));
    QVERIFY2(error.contains("\"LXRNWMST.INI\""), qPrintable(error));
    // Where no database can be there is no store to delete, and nothing is
    // made for the deletion; something else in the database's place is
    // refused.
    const QString deleteError = accessError([] { Profile::deleteProfile(stores::missed); });
    // Only a directory in the database's place is an error for the deletion; the other setups have
    // no database to delete.
    if (setup == "dbIsDir") {
        QVERIFY2(deleteError.contains(dataDir) && deleteError.contains(cause), qPrintable(deleteError));
    } else {
        QVERIFY2(deleteError.isNull(), qPrintable(deleteError));
        // No database file was made just to delete a store.
        QVERIFY(!QFile::exists(dataDir + "/profiles.sqlite3"));
    }
    // What was there is still there.
    if (setup == "dirIsFile" || setup == "parentIsFile") {
        QFile blocker(base + "/data");
        QVERIFY(blocker.open(QIODevice::ReadOnly));
        QCOMPARE(blocker.readAll(), QByteArray("keep me"));
    } else if (setup == "dbIsDir") {
        QVERIFY(QFileInfo(dataDir + "/profiles.sqlite3/inside").isDir());
    }
    // Write permission is restored so the test folder can be removed afterwards; only the
    // read-only setup needs it.
    QFile::setPermissions(dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A database file of another program, or of a layout this one does not
// know, is refused naming the file, and kept byte for byte.
void ProfileTest::foreignDatabaseIsRefusedAndKept_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("cause");

    // ours has our table and column names without any of the layout's constraints.
    const QString ours = "CREATE TABLE store(name, folded); "
                         "CREATE TABLE entry(store, application, key, type, value, "
                         "store_folded, application_folded, key_folded); ";
    QTest::newRow("another program's tables") << "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES ('keep me');"
                                              << "not a profile database";
    // A version of 1 alone does not make another program's tables ours.
    QTest::newRow("another program's tables, version 1") << "CREATE TABLE notes(body TEXT); PRAGMA user_version = 1;"
                                                         << "not a profile database";
    QTest::newRow("our tables beside others") << ours + "CREATE TABLE notes(body TEXT); PRAGMA user_version = 1;"
                                              << "not a profile database";
    // Our names without a version are not taken either.
    QTest::newRow("our tables without a version") << ours << "not a profile database";
    // For a version the layer does not know, the error says which version was found.
    QTest::newRow("newer layout") << ours + "PRAGMA user_version = 5;"
                                  << "unknown layout (version 5)";
    QTest::newRow("only a version") << "PRAGMA user_version = 2;"
                                    << "unknown layout (version 2)";
    QTest::newRow("tables named as ours, other columns")
        << "CREATE TABLE entry(x); CREATE TABLE store(y); PRAGMA user_version = 1;"
        << "not a profile database";
    // This layout has our columns and NOT NULL constraints, but not the real layout's primary keys
    // and checks.
    QTest::newRow("our columns, other keys")
        << "CREATE TABLE store(name TEXT NOT NULL, folded TEXT NOT NULL); "
           "CREATE TABLE entry(store TEXT NOT NULL, application TEXT NOT NULL, key TEXT NOT NULL, "
           "type TEXT NOT NULL, value NOT NULL, store_folded TEXT NOT NULL, "
           "application_folded TEXT NOT NULL, key_folded TEXT NOT NULL); PRAGMA user_version = 1;"
        << "not a profile database";
    // An application id other than ours is refused even with no tables.
    QTest::newRow("no tables, another program's id") << "PRAGMA application_id = 1234;"
                                                     << "not a profile database";
    QTest::newRow("another program's id and a version") << "PRAGMA application_id = 1234; PRAGMA user_version = 3;"
                                                        << "not a profile database";

    // Look-alikes: our tables exactly, and something more.
    const QString store = "CREATE TABLE store(\n    name   TEXT NOT NULL,\n    folded TEXT NOT NULL PRIMARY KEY\n);";
    const QString entryHead = "CREATE TABLE entry(\n    store       TEXT NOT NULL,\n    application TEXT NOT NULL,\n"
                              "    key         TEXT NOT NULL,\n    type        TEXT NOT NULL,\n    value       NOT NULL,\n"
                              "    store_folded       TEXT NOT NULL,\n    application_folded TEXT NOT NULL,\n"
                              "    key_folded         TEXT NOT NULL,\n"
                              "    PRIMARY KEY (store_folded, application_folded, key_folded),\n"
                              "    CHECK (application <> '' AND key <> ''),\n";
    const QString entryChecks = "    CHECK ((type = 'Integer' AND typeof(value) = 'integer')\n"
                                "        OR (type = 'String' AND typeof(value) = 'text'))\n);";
    const QString exact = store + entryHead + entryChecks + " PRAGMA user_version = 1; ";
    const QString marked = exact + "PRAGMA application_id = 1280856654; ";
    // The trigger would delete other applications' entries on every insert; a file carrying it is
    // refused even though it is marked as ours.
    QTest::newRow("our tables and a trigger")
        << marked + "CREATE TRIGGER keep_one AFTER INSERT ON entry "
                    "BEGIN DELETE FROM entry WHERE application_folded <> NEW.application_folded; END;"
        << "not a profile database";
    // This is the same look-alike without the id, as an earlier build's file would be, and the
    // trigger gets it refused too.
    QTest::newRow("our tables of an earlier build and a trigger")
        << exact + "CREATE TRIGGER keep_one AFTER INSERT ON entry BEGIN SELECT 1; END;"
        << "not a profile database";
    // A view or an index beside our tables also makes the file not ours.
    QTest::newRow("our tables and a view") << marked + "CREATE VIEW users AS SELECT application FROM entry;"
                                           << "not a profile database";
    QTest::newRow("our tables and an index") << marked + "CREATE INDEX by_value ON entry(value);"
                                             << "not a profile database";
    // Replacing the checks with another is enough to get the file refused.
    QTest::newRow("our tables, other checks")
        << store + entryHead + "    CHECK (length(key) < 5)\n); PRAGMA user_version = 1; PRAGMA application_id = 1280856654;"
        << "not a profile database";
}

void ProfileTest::foreignDatabaseIsRefusedAndKept()
{
    QFETCH(QString, sql);
    QFETCH(QString, cause);

    const QString path = Profile::databasePath();
    // The database is made with SQLite directly, without the Profile layer, and its bytes are kept
    // for the final comparison.
    makeDatabase(sql);
    const QByteArray before = fileBytes(path);
    QVERIFY(!before.isEmpty());

    for (const auto& access : std::initializer_list<std::function<void()>> {
             [] { Profile store(stores::scores); },
             [] { Profile::deleteProfile(stores::scores); }}) {
        const QString error = accessError(access);
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY2(error.contains(cause), qPrintable(error));
        // "left as it is" tells the user the file was not changed.
        QVERIFY2(error.contains("left as it is"), qPrintable(error));
    }
    // Another program of ours refuses it too.
    {
        // A second process running the same layer must refuse the file with the same cause.
        OtherTrainer other;
        const QString answer = other.put("Ann", "Tests", 1);
        QVERIFY2(answer.contains(cause) && answer.contains("left as it is"), qPrintable(answer));
    }
    QCOMPARE(fileBytes(path), before);
    // No journal or other file was made beside the database.
    QCOMPARE(QDir(data_->path()).entryList(QDir::Files), QStringList {"profiles.sqlite3"});
}

// The real trainer started on a look-alike of an earlier build (our tables
// and a trigger, no application id): it neither marks nor writes the file.
void ProfileTest::lookAlikeIsLeftByTheTrainer()
{
    const QString path = Profile::databasePath();
    // This is the exact layout at version 1 with a trigger and no application id, the look-alike
    // of an earlier build.
    makeDatabase("CREATE TABLE store(\n    name   TEXT NOT NULL,\n    folded TEXT NOT NULL PRIMARY KEY\n);"
                 "CREATE TABLE entry(\n    store       TEXT NOT NULL,\n    application TEXT NOT NULL,\n"
                 "    key         TEXT NOT NULL,\n    type        TEXT NOT NULL,\n    value       NOT NULL,\n"
                 "    store_folded       TEXT NOT NULL,\n    application_folded TEXT NOT NULL,\n"
                 "    key_folded         TEXT NOT NULL,\n"
                 "    PRIMARY KEY (store_folded, application_folded, key_folded),\n"
                 "    CHECK (application <> '' AND key <> ''),\n"
                 "    CHECK ((type = 'Integer' AND typeof(value) = 'integer')\n"
                 "        OR (type = 'String' AND typeof(value) = 'text'))\n);"
                 "PRAGMA user_version = 1; "
                 "CREATE TRIGGER keep_one AFTER INSERT ON entry "
                 "BEGIN DELETE FROM entry WHERE application_folded <> NEW.application_folded; END;");
    const QByteArray before = fileBytes(path);
    // FileReads from testsupport.h watches path from before the trainer starts, so the trainer's
    // first look at the file is not missed.
    FileReads reads(path);
    QProcess trainer;
    // Without a user named it reads the last user at once.
    trainer.start(binDir() + "/lexorin");
    QVERIFY2(trainer.waitForStarted(), qPrintable(trainer.errorString()));
    // Until the trainer has looked at the file and left it.
    QVERIFY(reads.waitUntilReadAndLeft());
    // The trainer must still be running when checked; if it ended, its error output is shown.
    const bool running = trainer.state() == QProcess::Running;
    // The trainer is killed and waited for, so the bytes are compared only once it is gone.
    trainer.kill();
    trainer.waitForFinished();
    QVERIFY2(running, trainer.readAllStandardError().constData());
    // The trainer neither wrote its application id nor changed anything else.
    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QDir(data_->path()).entryList(QDir::Files), QStringList {"profiles.sqlite3"});
}

// Our exact tables in a file of an earlier build (no application id) are
// ours: the file is taken and marked.
void ProfileTest::earlierBuildsFileIsTaken()
{
    // This is the exact layout at version 1, with no application id and nothing else.
    makeDatabase("CREATE TABLE store(\n    name   TEXT NOT NULL,\n    folded TEXT NOT NULL PRIMARY KEY\n);"
                 "CREATE TABLE entry(\n    store       TEXT NOT NULL,\n    application TEXT NOT NULL,\n"
                 "    key         TEXT NOT NULL,\n    type        TEXT NOT NULL,\n    value       NOT NULL,\n"
                 "    store_folded       TEXT NOT NULL,\n    application_folded TEXT NOT NULL,\n"
                 "    key_folded         TEXT NOT NULL,\n"
                 "    PRIMARY KEY (store_folded, application_folded, key_folded),\n"
                 "    CHECK (application <> '' AND key <> ''),\n"
                 "    CHECK ((type = 'Integer' AND typeof(value) = 'integer')\n"
                 "        OR (type = 'String' AND typeof(value) = 'text'))\n);"
                 "PRAGMA user_version = 1;");
    const QString error = accessError([] {
        Profile store(stores::scores);
        store.addOrReplaceElementWithKey("Tests", 1, "Ann");
    });
    // The file is taken, so the write succeeds.
    QVERIFY2(error.isNull(), qPrintable(error));
    // The first write marks the file with the application id.
    QCOMPARE(rawRows("PRAGMA application_id"), (QList<QStringList> {{"1280856654"}}));
    QCOMPARE(rawRows("SELECT application, value FROM entry"), (QList<QStringList> {{"Ann", "1"}}));
}

// A file with nothing in it yet (made empty by hand) becomes the database.
void ProfileTest::emptyFileBecomesTheDatabase()
{
    // SQLite reads a zero-length file as an empty database, so it is taken rather than refused.
    QFile file(Profile::databasePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    {
        Profile store(stores::scores);
        store.addOrReplaceElementWithKey("Tests", 1, "Ann");
    }
    QCOMPARE(rawRows("SELECT application, key, value FROM entry"), (QList<QStringList> {{"Ann", "Tests", "1"}}));
}

// A database file that may not be written is read, a write names the file
// as read-only, and nothing is left behind that blocks writing once it may
// be written again.
void ProfileTest::readOnlyFileIsOpenedReadOnly()
{
    if (geteuid() == 0)
        QSKIP("file permissions do not bind root");
    const QString path = Profile::databasePath();
    {
        // The database is made and written first, so there is a file to make read-only.
        Profile store(stores::scores);
        store.addOrReplaceElementWithKey("Tests", 1, "Ann");
    }
    // From here the owner may only read.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    // The files beside the database are recorded; in the default rollback journal mode, neither of
    // WAL's -wal and -shm files exists.
    const QStringList files = QDir(data_->path()).entryList(QDir::Files);
    QVERIFY(!files.contains("profiles.sqlite3-wal") && !files.contains("profiles.sqlite3-shm"));
    {
        Profile store(stores::scores);
        QCOMPARE(store.integerWithKey("Tests", "Ann"), 1);
        // The write is refused, naming the path and saying the file is read-only.
        const QString error = accessError([&] { store.addOrReplaceElementWithKey("Tests", 2, "Ann"); });
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY2(error.contains("the file is read-only"), qPrintable(error));
        // The failed write left no journal or other file behind.
        QCOMPARE(QDir(data_->path()).entryList(QDir::Files), files);
    }
    // Once the file is writable again, a new object writes normally, so nothing left by the
    // refused write blocks it.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    Profile store(stores::scores);
    store.addOrReplaceElementWithKey("Tests", 3, "Ann");
    QCOMPARE(store.integerWithKey("Tests", "Ann"), 3);
}

// Another program holds the write lock longer than the busy timeout: a
// write fails naming the store, the file and the cause; reads go on.
void ProfileTest::lockHeldPastTimeoutIsReported()
{
    {
        Profile store(stores::scores);
        store.addOrReplaceElementWithKey("Tests", 1, "Ann");
    }
    QProcess holder;
    // The child's lock mode takes the write lock and says "locked" once it holds it.
    holder.start(profileChildProgram(), {"lock"});
    QVERIFY2(holder.waitForReadyRead(10000), qPrintable(holder.readAllStandardError()));
    // The first line must be "locked", so the write below meets a lock that is really held.
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));

    Profile store(stores::scores);
    // Reads still work while the other program holds the write lock.
    QCOMPARE(store.integerWithKey("Tests", "Ann"), 1);
    // The write waits out the busy timeout and then raises.
    const QString error = accessError([&] { store.addOrReplaceElementWithKey("Tests", 2, "Ann"); });
    // The holder is killed right after the write returns and before any check, so a failed check
    // cannot leave it holding the lock.
    holder.kill();
    holder.waitForFinished();

    QVERIFY2(error.contains(Profile::databasePath()), qPrintable(error));
    // "database is locked" is SQLite's message for a busy database; the error adds the path and
    // the store.
    QVERIFY2(error.contains("database is locked"), qPrintable(error));
    QVERIFY2(error.contains("\"LXRNWSCO.INI\""), qPrintable(error));
    // The failed write changed nothing, and the same object writes again once the lock is gone.
    QCOMPARE(store.integerWithKey("Tests", "Ann"), 1);
    store.addOrReplaceElementWithKey("Tests", 3, "Ann");
    QCOMPARE(store.integerWithKey("Tests", "Ann"), 3);
}

// A writer killed at random moments: after each kill the database opens,
// is whole, and holds every write that the writer had reported done. The
// moments are counted in reported writes, so a slow machine only slows the
// test down.
void ProfileTest::killedWriterLosesNoReportedWrite()
{
    // There are eight kills, and each later round continues numbering the keys where the last one
    // stopped.
    constexpr int rounds = 8;
    // done holds every key number any writer reported as written, across all rounds.
    QList<long long> done;
    long long next = 0;
    for (int round = 0; round < rounds; ++round) {
        QProcess writer;
        // The writer writes keys k<next>, k<next+1>, … under application Writer in the CRASH.INI
        // store and reports each number once it is written. The last argument is the count, which
        // writersAtOnceLoseNothing sets to 100; here the writer runs until it is killed.
        writer.start(profileChildProgram(), {"write", "CRASH.INI", "Writer", "k", QString::number(next), "0"});
        QVERIFY(writer.waitForStarted());
        // The first round dies at once, while the database may still be in
        // the making; the others once the writer has reported some writes.
        QByteArray output;
        // bounded(1, 40) gives 1 to 39 writes, since the upper bound is excluded.
        const int writesBeforeKill = round == 0 ? 0 : QRandomGenerator::global()->bounded(1, 40);
        // Output is collected until enough complete lines have arrived; with writesBeforeKill at 0
        // the writer is killed at once.
        while (reportedWrites(output).size() < writesBeforeKill) {
            QVERIFY2(writer.waitForReadyRead(60000), writer.readAllStandardError().constData());
            output += writer.readAllStandardOutput();
        }
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));
        // A crash exit proves the writer was killed, not that it finished or failed.
        QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
        // Empty error output shows the writer was still writing normally when killed.
        QVERIFY2(writer.readAllStandardError().isEmpty(), "the writer failed before it was killed");
        // Lines that arrived between the last read and the kill count as reported too.
        output += writer.readAllStandardOutput();
        const QList<long long> reported = reportedWrites(output);
        QVERIFY(reported.size() >= writesBeforeKill);
        done += reported;
        if (!reported.isEmpty())
            next = reported.last() + 1;

        // A first round killed before the file existed leaves nothing to check.
        if (!QFile::exists(Profile::databasePath()))
            continue;
        // integrity_check must report "ok" on the file as it was left, before the layer opens it.
        QCOMPARE(rawRows("PRAGMA integrity_check"), (QList<QStringList> {{"ok"}}));
        const QString error = accessError([&] {
            Profile store(QStringLiteral("CRASH.INI"));
            for (long long i : done) {
                const QString key = QStringLiteral("k%1").arg(i);
                QVERIFY2(store.containsKeyName(key, "Writer"), qPrintable(key));
                // Even numbers were written as integers equal to the number, odd ones as the text
                // "value <n>".
                if (i % 2 == 0)
                    QCOMPARE(store.integerWithKey(key, "Writer"), static_cast<int>(i));
                else
                    QCOMPARE(store.elementWithKey(key, "Writer"), QStringLiteral("value %1").arg(i));
            }
        });
        QVERIFY2(error.isNull(), qPrintable(error));
    }
    // More reported writes than rounds shows the writer got well into its work before most of the
    // kills.
    QVERIFY2(done.size() > rounds, "the writer hardly wrote: the test proved little");
}

// Several programs start on a data directory without a database and write
// at once: the one that creates the file must not fail the others.
void ProfileTest::writersAtOnceLoseNothing()
{
    constexpr int count = 100;
    const QStringList prefixes = {"a", "b", "c"};
    // There are three spellings of one store and of one application, so the three writers must
    // share entries whose names differ only in case.
    const QStringList storeSpellings = {"LXRNWMST.INI", "lxrnwmst.ini", "LxrnwMst.ini"};
    const QStringList appSpellings = {"Shared", "SHARED", "shared"};
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int w = 0; w < prefixes.size(); ++w) {
        writers.push_back(std::make_unique<QProcess>());
        // Writer w writes a hundred keys with its own prefix, numbered from 0.
        writers.back()->start(profileChildProgram(), {"write", storeSpellings.at(w), appSpellings.at(w), prefixes.at(w),
                                                      "0", QString::number(count)});
    }
    for (auto& writer : writers) {
        // Each writer gets two minutes, since all three write at once and may wait on each other's
        // locks.
        QVERIFY(writer->waitForFinished(120000));
        const QByteArray errors = writer->readAllStandardError();
        QVERIFY2(errors.isEmpty(), errors.constData());
        QCOMPARE(writer->exitCode(), 0);
        // Each writer must report all hundred writes, with none refused because another was making
        // the file.
        QCOMPARE(reportedWrites(writer->readAllStandardOutput()).size(), count);
    }

    Profile store(stores::missed);
    const QStringList keys = walk(Profile::Cursor(store, "shared"), store);
    // All three hundred keys sit under one application, reached here through a fourth spelling.
    QCOMPARE(keys.size(), prefixes.size() * count);
    for (int i = 0; i < count; ++i) {
        for (const QString& prefix : prefixes) {
            const QString key = prefix + QString::number(i);
            // Even numbers were written as integers and odd ones as text, by the same rule as in
            // killedWriterLosesNoReportedWrite.
            if (i % 2 == 0)
                QCOMPARE(store.integerWithKey(key, "Shared"), i);
            else
                QCOMPARE(store.elementWithKey(key, "Shared"), QStringLiteral("value %1").arg(i));
        }
    }
    // Only one application exists, whatever spelling each writer used.
    QCOMPARE(walk(Profile::Cursor(store), store).size(), 1);
}

void ProfileTest::elementsOfApplicationReadInOrder_data()
{
    QTest::addColumn<QString>("app");
    QTest::addColumn<QString>("defaultApp");
    QTest::addColumn<QStringList>("keys");  // as a cursor gives them
    QTest::addColumn<QStringList>("texts"); // "i:<n>" for an integer

    // Keys come in name order without case: abase, Adage, zephyr, Zest. "t:" alone stands for the
    // empty text.
    QTest::newRow("integers and texts, in name order")
        << "Ann"
        << "" << QStringList {"abase", "Adage", "zephyr", "Zest"} << QStringList {"i:3", "t:seven", "i:-1", "t:"};
    QTest::newRow("application spelt otherwise")
        << "ANN"
        << "" << QStringList {"abase", "Adage", "zephyr", "Zest"} << QStringList {"i:3", "t:seven", "i:-1", "t:"};
    // Bob's only key holds the largest 32-bit integer.
    QTest::newRow("one key") << "Bob"
                             << "" << QStringList {"abase"} << QStringList {"i:2147483647"};
    // A null application falls back to the default, here spelt "bob".
    QTest::newRow("default application") << QString() << "bob" << QStringList {"abase"} << QStringList {"i:2147483647"};
    // Cid has entries only in the scores store, so in missed he has none.
    QTest::newRow("missing application") << "Cid"
                                         << "" << QStringList {} << QStringList {};
    QTest::newRow("no application, no default") << QString() << "" << QStringList {} << QStringList {};
}

// Every key with its value in one read, as a cursor and the single reads
// give them.
void ProfileTest::elementsOfApplicationReadInOrder()
{
    QFETCH(QString, app);
    QFETCH(QString, defaultApp);
    QFETCH(QStringList, keys);
    QFETCH(QStringList, texts);

    {
        Profile store(stores::missed);
        // Ann's keys are written out of name order, one of them through the spelling "ann", so the
        // result shows both the ordering and the case folding.
        store.addOrReplaceElementWithKey("zephyr", -1, "Ann");
        store.addOrReplaceElementWithKey("Zest", QStringLiteral(""), "ann");
        store.addOrReplaceElementWithKey("abase", 3, "Ann");
        store.addOrReplaceElementWithKey("Adage", QStringLiteral("seven"), "Ann");
        store.addOrReplaceElementWithKey("abase", INT32_MAX, "Bob");
        // Cid is put in another store so the missing-application row checks that stores do not
        // mix.
        Profile other(stores::scores);
        other.addOrReplaceElementWithKey("Tests", 1, "Cid");
    }
    Profile store(stores::missed);
    store.setDefaultApplicationName(defaultApp);
    // One call returns every key of the application with its value, as a vector of Element.
    const std::vector<Profile::Element> elements = store.elementsOfApplication(app);
    QStringList gotKeys;
    QStringList gotTexts;
    for (const Profile::Element& e : elements) {
        gotKeys << e.key();
        // Each element gives its key, whether it holds an integer, and its value as text.
        gotTexts << (e.isInteger() ? "i:" : "t:") + e.text();
        // An integer element's text is its decimal number, while integer() on a text element
        // raises "not an integer".
        if (e.isInteger())
            QCOMPARE(QString::number(e.integer()), e.text());
        else
            QVERIFY(accessError([&] { e.integer(); }).contains("not an integer"));
        // Every element agrees with the single read of its key.
        QCOMPARE(store.elementWithKey(e.key(), app), e.text());
    }
    QCOMPARE(gotKeys, keys);
    QCOMPARE(gotTexts, texts);
    // When there are keys, their order must match the key cursor's.
    if (!keys.isEmpty())
        QCOMPARE(gotKeys, walk(Profile::Cursor(store, app), store));
}

void ProfileTest::elementsBeyond32BitsRaiseOnlyAsIntegers()
{
    {
        Profile store(stores::missed);
        store.addOrReplaceElementWithKey("abase", 1, "Ann");
        store.addOrReplaceElementWithKey("adage", 2, "Ann");
    }
    // The raw update gives adage the value 2^32 + 2 as an SQLite integer, as the RETURNING clause
    // shows.
    QCOMPARE(rawRows("UPDATE entry SET value = 4294967298 WHERE key = 'adage' RETURNING typeof(value)"),
             (QList<QStringList> {{"integer"}}));
    Profile store(stores::missed);
    // Reading the whole application does not raise for the wide value.
    const std::vector<Profile::Element> elements = store.elementsOfApplication("Ann");
    QCOMPARE(elements.size(), std::size_t(2));
    QCOMPARE(elements[0].integer(), 1);
    // The element's text gives the full number.
    QCOMPARE(elements[1].text(), "4294967298");
    // Only asking for the value as an integer raises, naming the store, the application, the key
    // and the reason.
    const QString error = accessError([&] { elements[1].integer(); });
    QVERIFY2(error.contains("\"LXRNWMST.INI\"") && error.contains("\"Ann\"") && error.contains("\"adage\"")
                 && error.contains("beyond a 32-bit integer"),
             qPrintable(error));
}

void ProfileTest::fileGoneOrReplacedIsOpenedAfresh_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("valueAfter"); // empty: no record
    // Only the main file goes; any -wal and -shm files stay.
    QTest::newRow("database file deleted") << "delete"
                                           << "";
    QTest::newRow("database files deleted") << "deleteAll"
                                            << "";
    // The file is replaced by an older copy holding Tests = 2.
    QTest::newRow("database file replaced by a copy") << "replace"
                                                      << "2";
}

// The connection kept from earlier stores is not used once the path names
// another file: reads and writes go to the file that is there now.
void ProfileTest::fileGoneOrReplacedIsOpenedAfresh()
{
    QFETCH(QString, change);
    QFETCH(QString, valueAfter);

    const QString path = Profile::databasePath();
    const QString copy = data_->path() + "/copy.sqlite3";
    {
        Profile store(stores::scores);
        // Tests = 2 is written and then saved into the copy by VACUUM INTO, which returns no rows.
        store.addOrReplaceElementWithKey("Tests", 2, "Ann");
    }
    QCOMPARE(rawRows("VACUUM INTO '" + copy + "'"), QList<QStringList> {});
    {
        Profile store(stores::scores);
        // The live file then moves on to Tests = 1, so reading 2 later shows the copy is being
        // read.
        store.addOrReplaceElementWithKey("Tests", 1, "Ann");
    }
    if (change == "replace") {
        // rename replaces the file in one step, so the path names a new file while the old one's
        // connection may still be open.
        QVERIFY(::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) == 0);
    } else {
        QVERIFY(QFile::remove(path));
        if (change == "deleteAll") {
            QFile::remove(path + "-wal");
            QFile::remove(path + "-shm");
        }
    }

    // A refused file, or a missing key, fails here and not the whole suite.
    bool hadAnn = false;
    QString valueNow;
    const QString error = accessError([&] {
        Profile store(stores::scores);
        // Whether Ann is found shows whether the file now there is the copy; the new file made
        // after a deletion has no Ann.
        hadAnn = store.containsApplication("Ann");
        if (hadAnn)
            valueNow = store.elementWithKey("Tests", "Ann");
        // The write must land in the file that is now at the path.
        store.addOrReplaceElementWithKey("Correct", 5, "Ann");
    });
    QVERIFY2(error.isNull(), qPrintable(error));
    // Ann must be found exactly when a value is expected, and her value must be the copy's 2.
    QCOMPARE(hadAnn, !valueAfter.isEmpty());
    QCOMPARE(valueNow, valueAfter);
    // The file now at the path must be whole.
    QCOMPARE(rawRows("PRAGMA integrity_check"), (QList<QStringList> {{"ok"}}));
    // Correct = 5 is always expected, and Tests too when the copy was taken.
    QList<QStringList> expected {{"Correct", "5"}};
    if (!valueAfter.isEmpty())
        expected.append({"Tests", valueAfter});
    QCOMPARE(rawRows("SELECT key, value FROM entry ORDER BY key"), expected);
}

// Between actions the database file alone holds every action completed,
// while the program that wrote them still runs.
void ProfileTest::fileAloneHoldsEveryAction()
{
    const QString copy = data_->path() + "/copy.sqlite3";
    // The objects stay open for the whole test, so the copy below is taken while the writing
    // program still runs.
    Profile scores(stores::scores);
    scores.addOrReplaceElementWithKey("Tests", 1, "Ann");
    {
        // A committed batch of two writes counts as one action.
        Profile::Batch batch(scores);
        scores.addOrReplaceElementWithKey("Correct", 2, "Ann");
        scores.addOrReplaceElementWithKey("Answered", 3, "Ann");
        batch.commit();
    }
    Profile levels(stores::levels);
    levels.addOrReplaceElementWithKey(rangeKey(0), 2, "Ann");
    // Only the main file is copied, without any journal or -wal file beside it.
    QVERIFY(QFile::copy(Profile::databasePath(), copy));
    // The copy holds every action of both stores, so none is waiting in a companion file.
    QCOMPARE(rowsOf(copy, "SELECT store, key, value FROM entry ORDER BY store, key"),
             (QList<QStringList> {{"LXRNWLVL.INI", rangeKey(0), "2"},
                                  {"LXRNWSCO.INI", "Answered", "3"},
                                  {"LXRNWSCO.INI", "Correct", "2"},
                                  {"LXRNWSCO.INI", "Tests", "1"}}));
    QCOMPARE(rowsOf(copy, "PRAGMA integrity_check"), (QList<QStringList> {{"ok"}}));
}

void ProfileTest::fileHandledBetweenActionsIsTakenAsItIs_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("users"); // in the file at the end

    // Copying or moving the backup brings back its two users and loses Cid and Dan; Eve and Fay
    // come after.
    QTest::newRow("backup copied over it") << "copy" << QStringList {"Ann", "Bob", "Eve", "Fay"};
    QTest::newRow("backup moved over it") << "move" << QStringList {"Ann", "Bob", "Eve", "Fay"};
    // Without the companion files nothing is lost, because the file alone already held every
    // action.
    QTest::newRow("companion files deleted")
        << "companions" << QStringList {"Ann", "Bob", "Cid", "Dan", "Eve", "Fay"};
}

// Two programs run on the file; between their actions the user puts a
// backup in its place (or deletes the files beside it): their next actions
// land on the file as it is then, whole.
void ProfileTest::fileHandledBetweenActionsIsTakenAsItIs()
{
    QFETCH(QString, change);
    QFETCH(QStringList, users);

    const QString path = Profile::databasePath();
    const QString backup = data_->path() + "/backup.sqlite3";
    OtherTrainer other;
    std::unique_ptr<Profile> mine;
    // A refused file fails here and not the whole suite.
    const auto put = [&](const QString& app) {
        return accessError([&] {
            if (!mine)
                mine = std::make_unique<Profile>(stores::scores);
            // Every action writes Tests = 1 under a new user name, so the users found at the end
            // tell which actions survived.
            mine->addOrReplaceElementWithKey("Tests", 1, app);
        });
    };
    QCOMPARE(put("Ann"), QString());
    QCOMPARE(other.put("Bob", "Tests", 1), "ok");
    // The backup holds Ann and Bob.
    QVERIFY(QFile::copy(path, backup));
    QCOMPARE(put("Cid"), QString());
    QCOMPARE(other.put("Dan", "Tests", 1), "ok");

    if (change == "copy") {
        // overwrite writes the backup's bytes into the existing file, so the path keeps the same
        // file, unlike the move.
        QVERIFY(overwrite(path, fileBytes(backup)));
    } else if (change == "move") {
        // rename puts the backup, a different file, under the path.
        QVERIFY(::rename(QFile::encodeName(backup).constData(), QFile::encodeName(path).constData()) == 0);
    } else {
        // The companion files are removed where present; missing ones are not an error.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QFile::remove(path + suffix);
    }

    QCOMPARE(put("Eve"), QString());
    QCOMPARE(other.put("Fay", "Tests", 1), "ok");
    // After both programs' next actions, the file must be whole.
    QCOMPARE(rowsOf(path, "PRAGMA integrity_check"), (QList<QStringList> {{"ok"}}));
    QStringList stored;
    for (const QStringList& row : rowsOf(path, "SELECT application FROM entry ORDER BY application"))
        stored << row.value(0);
    QCOMPARE(stored, users);
}

void ProfileTest::refusedWalFileIsKeptWithItsCompanions_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("frames"); // left in the -wal file
    QTest::addColumn<QString>("cause");

    // notes is another program's table; ours2 has our names and our id but version 2.
    const QString notes = "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES ('keep me');";
    const QString ours2 = "CREATE TABLE store(name, folded); CREATE TABLE entry(store, application, key, type, value, "
                          "store_folded, application_folded, key_folded); PRAGMA application_id = 1280856654; "
                          "PRAGMA user_version = 2;";
    // With frames true, the writes stay in the -wal file beside an -shm file. With frames false,
    // they are checkpointed into the main file, which happens when the last connection closes.
    QTest::newRow("another program's tables") << notes << true << "not a profile database";
    QTest::newRow("our layout at an unknown version") << ours2 << true << "unknown layout (version 2)";
    QTest::newRow("another program's tables, checkpointed") << notes << false << "not a profile database";
    QTest::newRow("our layout at an unknown version, checkpointed") << ours2 << false << "unknown layout (version 2)";
}

// A refused file in WAL mode, its last writes still in its -wal or not: it
// and the files beside it stay byte for byte as they are, and none is added.
void ProfileTest::refusedWalFileIsKeptWithItsCompanions()
{
    QFETCH(QString, sql);
    QFETCH(bool, frames);
    QFETCH(QString, cause);

    if (frames)
        leaveWalFrames(sql);
    else
        makeDatabase("PRAGMA journal_mode = WAL; " + sql);
    // Every file in the folder is recorded byte for byte before the accesses.
    const QMap<QString, QByteArray> before = filesIn(data_->path());
    // The expected file names are listed in the order QMap gives its keys, with the -shm file
    // before the -wal file.
    const QStringList files = frames ? QStringList {"profiles.sqlite3", "profiles.sqlite3-shm", "profiles.sqlite3-wal"}
                                     : QStringList {"profiles.sqlite3"};
    QCOMPARE(before.keys(), files);
    for (const auto& access : std::initializer_list<std::function<void()>> {
             [] { Profile store(stores::scores); },
             [] { Profile::deleteProfile(stores::scores); }}) {
        const QString error = accessError(access);
        QVERIFY2(error.contains(cause), qPrintable(error));
        QVERIFY2(error.contains("left as it is"), qPrintable(error));
    }
    // No file was changed, added or removed, not even an -shm or -wal file.
    QVERIFY(filesIn(data_->path()) == before);
}

// Another program gives the file a layout version of its own while stores
// are open: their next write is refused and the file left as it is.
void ProfileTest::layoutChangedWhileOpenIsRefused()
{
    const QString path = Profile::databasePath();
    // This store stays open across the change below.
    Profile scores(stores::scores);
    scores.addOrReplaceElementWithKey("Tests", 1, "Ann");
    // user_version is changed directly in the file, as another program could do.
    QCOMPARE(rawRows("PRAGMA user_version = 2"), QList<QStringList> {});
    const QByteArray before = fileBytes(path);

    // The next write through the open object checks the version again and is refused.
    const QString fromOpen = accessError([&] { scores.addOrReplaceElementWithKey("Tests", 2, "Ann"); });
    // A new object is refused too.
    const QString fromNew = accessError([] {
        Profile again(stores::scores);
        again.addOrReplaceElementWithKey("Tests", 3, "Ann");
    });
    for (const QString& error : {fromOpen, fromNew}) {
        QVERIFY2(error.contains("unknown layout (version 2)"), qPrintable(error));
        QVERIFY2(error.contains(path), qPrintable(error));
    }
    // Neither attempt changed the file.
    QCOMPARE(fileBytes(path), before);
}

// A read-only file whose last writes are in a -wal left behind: they are
// read, and nothing made beside it keeps writes failing once the file may
// be written again.
void ProfileTest::readOnlyFileWithLeftoverWalIsRead()
{
    if (geteuid() == 0)
        QSKIP("file permissions do not bind root");
    const QString path = Profile::databasePath();
    {
        // Another process writes the first value and ends, leaving a database in rollback journal
        // mode.
        OtherTrainer other;
        QCOMPARE(other.put("Ann", "Tests", 1), "ok");
    }
    // The file is switched to WAL mode, with the update to 4 left only in its -wal file.
    leaveWalFrames("UPDATE entry SET value = 4");
    // Without the -shm file, a reader must rebuild the WAL index from the -wal file.
    QVERIFY(QFile::remove(path + "-shm"));
    // The main file becomes read-only, while the -wal file stays writable.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    const QStringList files = QDir(data_->path()).entryList(QDir::Files);
    {
        Profile store(stores::scores);
        // Reading 4 shows the frames in the -wal file were read.
        QCOMPARE(store.integerWithKey("Tests", "Ann"), 4);
        const QString error = accessError([&] { store.addOrReplaceElementWithKey("Tests", 5, "Ann"); });
        QVERIFY2(error.contains("the file is read-only"), qPrintable(error));
    }
    // The refused write left the folder's files as they were.
    QCOMPARE(QDir(data_->path()).entryList(QDir::Files), files);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    Profile store(stores::scores);
    // Once the file is writable again, the frames are still there and the next write works.
    QCOMPARE(store.integerWithKey("Tests", "Ann"), 4);
    store.addOrReplaceElementWithKey("Tests", 6, "Ann");
    QCOMPARE(store.integerWithKey("Tests", "Ann"), 6);
}

// A writable file in a directory that may not be written: it is read, and
// a write names the directory as read-only.
void ProfileTest::readOnlyDirectoryIsReportedAndRead()
{
    if (geteuid() == 0)
        QSKIP("file permissions do not bind root");
    // The data folder is a subfolder, so its permissions can be changed without touching the
    // test's folder.
    const QString dir = data_->path() + "/data";
    QVERIFY(QDir().mkpath(dir));
    qputenv("LEXORIN_DATA_DIR", dir.toUtf8());
    {
        OtherTrainer other;
        QCOMPARE(other.put("Ann", "Tests", 1), "ok");
    }
    // With no companion files left, a write must create a journal in the folder, which its
    // permissions forbid.
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        QFile::remove(Profile::databasePath() + suffix);
    // The folder may be read and entered but not written; the file itself stays writable.
    QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
    QString readError;
    const QString writeError = accessError([&] {
        Profile store(stores::scores);
        // The read is checked in its own accessError, so a refused read shows up apart from the
        // write's error.
        readError = accessError([&] { QCOMPARE(store.integerWithKey("Tests", "Ann"), 1); });
        store.addOrReplaceElementWithKey("Tests", 2, "Ann");
    });
    // Write permission is restored before the checks, so the folder can be removed whatever
    // happens.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(readError.isNull(), qPrintable(readError));
    // The error names the data folder as read-only, not the file.
    QVERIFY2(writeError.contains("the data directory " + dir + " is read-only"), qPrintable(writeError));
    // The refused write left the value at 1.
    QCOMPARE(rawRows("SELECT value FROM entry"), (QList<QStringList> {{"1"}}));
}

void ProfileTest::nonRegularFileIsRefused_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("what");

    // /dev/null is a character device, and the path reaches it through a link.
    QTest::newRow("link to /dev/null") << "/dev/null"
                                       << "not a regular file but a character device";
    QTest::newRow("link to a directory") << "dir"
                                         << "not a regular file but a directory";
    // other links back to the database path, so following either link never ends.
    QTest::newRow("loop of links") << "loop"
                                   << "not a regular file but a loop of symbolic links";
}

// The database path names something other than a file, through a link:
// refused, saying what it is, and nothing is made beside it.
void ProfileTest::nonRegularFileIsRefused()
{
    QFETCH(QString, target);
    QFETCH(QString, what);

    const QString path = Profile::databasePath();
    // The relative target names are replaced by real paths in the test's folder.
    if (target == "dir") {
        target = data_->path() + "/dir";
        QVERIFY(QDir().mkpath(target));
    } else if (target == "loop") {
        // profiles.sqlite3 -> other -> profiles.sqlite3
        target = data_->path() + "/other";
        // other points to the database path, which will point back to other.
        QVERIFY(QFile::link(path, target));
    }
    // A journal beside the target may exist before the test, so only a change is checked.
    const bool journalBefore = QFile::exists(target + "-journal");
    // The database path becomes a symbolic link to the target.
    QVERIFY(QFile::link(target, path));
    for (const auto& access : std::initializer_list<std::function<void()>> {
             [] { Profile store(stores::scores); },
             [] { Profile::deleteProfile(stores::scores); }}) {
        const QString error = accessError(access);
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY2(error.contains(what), qPrintable(error));
        // The error says what the path names, rather than giving SQLite's generic failure to open.
        QVERIFY2(!error.contains("unable to open"), qPrintable(error));
    }
    // No journal or -wal file was made beside the target.
    QCOMPARE(QFile::exists(target + "-journal"), journalBefore);
    QCOMPARE(QFile::exists(target + "-wal"), false);
    // The link itself is left in place.
    QCOMPARE(QFileInfo(path).symLinkTarget(), target);
}

void ProfileTest::killAtEveryWritePointThenStartAgain_data()
{
    QTest::addColumn<QStringList>("action");
    // finish Ann writes to three stores at once, with the result that finishedRows gives.
    QTest::newRow("a group of writes in three stores") << QStringList {"finish", "Ann"};
    // start on an empty data folder makes the database from nothing.
    QTest::newRow("the very first start, on an empty data folder") << QStringList {"start"};
    // delete removes the three stores one by one.
    QTest::newRow("the cleanup deleting the three stores") << QStringList {"delete"};
    // deleteUser takes the user to delete and then the current user; the same name twice means the
    // current user is deleted.
    QTest::newRow("the user dialog deleting another user") << QStringList {"deleteUser", "Ann", "Bob"};
    QTest::newRow("the user dialog deleting the current user") << QStringList {"deleteUser", "Ann", "Ann"};
    // resetUser deletes a user's rows and writes a fresh record for that user.
    QTest::newRow("the user dialog resetting a user") << QStringList {"resetUser", "Ann"};
}

// A program killed at each write point of an action in turn (the first
// before anything is written, the last after the action), and then started
// again: the stores opened by this program and by another, or the cleanup
// run again. The action is there whole or not at all (each store whole,
// for the cleanup's three deletions), everything else is kept, and no open
// fails; a second cleanup leaves nothing behind.
void ProfileTest::killAtEveryWritePointThenStartAgain()
{
    QFETCH(QStringList, action);
    // initial is filled once and copied for every kill, so each kill starts from the same file.
    const QString initial = data_->path() + "/initial";
    qputenv("LEXORIN_DATA_DIR", initial.toUtf8());
    const bool firstStart = action.first() == "start";
    const bool cleanup = action.first() == "delete";
    if (!firstStart) {
        fillForCrash();
        // fillForCrash's writes make ten rows.
        QCOMPARE(rowsIn(initial + "/profiles.sqlite3").size(), 10);
    }
    // before is the file without the action and after the file with it; the first start has
    // neither.
    const QList<QStringList> before = firstStart ? QList<QStringList> {} : rowsIn(initial + "/profiles.sqlite3");
    QList<QStringList> after = before;
    // Deleting the current user brings a fresh record for User1, while deleting another user
    // brings no record. A reset deletes Ann's rows and gives Ann a fresh record.
    if (action.first() == "finish")
        after = finishedRows(before);
    else if (action.first() == "deleteUser")
        after = removedRows(before, action.at(1) == action.at(2) ? "User1" : "");
    else if (action.first() == "resetUser")
        after = removedRows(before, "Ann");

    // hot counts the kills that left a live journal.
    int hot = 0;
    // n runs until the first try the child survives, which means the action completed.
    for (long long n = 1;; ++n) {
        // Each kill works in a folder of its own, which is kept for inspection after a failure.
        const QString dir = data_->path() + "/kill" + QString::number(n);
        QVERIFY(QDir().mkpath(dir));
        if (!firstStart)
            QVERIFY(QFile::copy(initial + "/profiles.sqlite3", dir + "/profiles.sqlite3"));
        // The variable is switched on every try, so the child and the checks use that kill's
        // folder.
        qputenv("LEXORIN_DATA_DIR", dir.toUtf8());
        const QString path = dir + "/profiles.sqlite3";
        QString childError;
        const bool killed = crashChild(n, action, &childError);
        QVERIFY2(childError.isEmpty(), qPrintable(childError));
        // A kill between the journal's writing and its end leaves a write to roll back.
        if (liveJournal(path))
            ++hot;

        if (cleanup) {
            // What the killed cleanup left, kept to look at; then the
            // cleanup again, which leaves nothing.
            const QString left = data_->path() + "/left" + QString::number(n);
            QVERIFY(QDir().mkpath(left));
            for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden))
                QVERIFY(QFile::copy(dir + "/" + name, left + "/" + name));
            // The cleanup, run again in this process, must succeed on whatever the killed one
            // left.
            const QString error = accessError([] {
                for (const QString& store : {stores::missed, stores::levels, stores::scores})
                    Profile::deleteProfile(store);
            });
            QVERIFY2(error.isNull(), qPrintable(QString("kill at %1: %2").arg(n).arg(error)));
            // Once all three stores are deleted nothing may be left, not even the folder.
            QVERIFY2(!QFileInfo::exists(dir), qPrintable(QString("kill at %1: left %2").arg(n).arg(
                                                  QDir(dir).entryList(QDir::Files | QDir::Hidden).join(' '))));
            // The checks below open the copy of what the killed cleanup left.
            qputenv("LEXORIN_DATA_DIR", left.toUtf8());
        }
        // The path is read after the variable is switched, so it names the file the start will
        // use.
        const QString startPath = Profile::databasePath();

        // Start again: this program, then another one.
        QString error = accessError([&] {
            // Opening a store is the start. Bob must be there unless this is the cleanup or the
            // first start, which leave no Bob.
            Profile scores(stores::scores);
            QVERIFY(scores.containsApplication("Bob") || cleanup || firstStart);
        });
        QVERIFY2(error.isNull(), qPrintable(QString("kill at %1: %2").arg(n).arg(error)));
        // After the start no live journal remains, because the interrupted write was rolled back.
        QVERIFY2(!liveJournal(startPath), qPrintable(QString::number(n)));
        QCOMPARE(rowsOf(startPath, "PRAGMA integrity_check"), (QList<QStringList> {{"ok"}}));
        const QList<QStringList> rows = rowsIn(startPath);
        if (!cleanup) {
            // The file must hold either the whole action or nothing of it, and exactly the
            // action's result once the child finished.
            QVERIFY2(rows == before || rows == after, qPrintable(QString("kill at %1").arg(n)));
            if (!killed)
                QCOMPARE(rows, after);
        } else {
            // For the cleanup each store is checked whole: the stores left must hold exactly the
            // rows they held before.
            QSet<QString> stores;
            for (const QStringList& row : rows)
                stores.insert(row.at(0));
            QList<QStringList> whole;
            for (const QStringList& row : before) {
                if (stores.contains(row.at(0)))
                    whole.append(row);
            }
            QCOMPARE(rows, whole);
        }
        // A second program must also open the file and write to it.
        OtherTrainer other;
        QCOMPARE(other.put("Cid", "Tests", 1), "ok");
        if (!killed)
            break;
        // Five hundred tries bound an action that never finishes.
        QVERIFY2(n < 500, "the action never ended");
    }
    // At least one kill must have left an interrupted write; otherwise the rollbacks were never
    // tested.
    QVERIFY2(hot > 0, "no kill left an interrupted write: the test proved little");
}


void ProfileTest::interruptedWriteIsRolledBackByTheNextProgram_data()
{
    QTest::addColumn<QString>("program");
    // lexorin is the real trainer, and lxdereg is the real cleanup.
    QTest::newRow("the trainer") << "lexorin";
    QTest::newRow("the cleanup") << "lxdereg";
    // serve is another program of the test, and self opens the stores here.
    QTest::newRow("another trainer's write") << "serve";
    QTest::newRow("this program's write") << "self";
}

// A program killed in the middle of a commit leaves a journal with its
// write half done in the file; whichever program comes next rolls it back
// and goes on, the user sees nothing of it.
void ProfileTest::interruptedWriteIsRolledBackByTheNextProgram()
{
    QFETCH(QString, program);
    const QString path = Profile::databasePath();
    // The file is seeded and then left by the kill with its write half done.
    seedForCrash(data_->path() + "/seed", path);
    // before is the file as seeded, so the rollback must bring it back exactly.
    const QList<QStringList> before = rowsIn(path);
    // The first kill that leaves the file itself half written.
    QVERIFY(killAtLastHalfWrite(path, {"finish", "Ann"}));

    if (program == "self") {
        const QString error = accessError([] {
            Profile store(stores::missed);
            // Ann's abase count is 1, its value before the interrupted action, not the 2 the
            // action writes.
            QCOMPARE(store.integerWithKey("abase", "Ann"), 1);
            store.addOrReplaceElementWithKey("zeal", 1, "Ann");
        });
        QVERIFY2(error.isNull(), qPrintable(error));
    } else if (program == "serve") {
        OtherTrainer other;
        QCOMPARE(other.put("Ann", "Extra", 1), "ok");
    } else {
        QProcess real;
        // The real program is started on the data folder as it is.
        real.start(binDir() + "/" + program);
        QVERIFY2(real.waitForStarted(), qPrintable(real.errorString()));
        // The program gets thirty seconds at most to act on the file.
        QDeadlineTimer deadline(30000);
        // The cleanup removes the file; the trainer reads the last user.
        while ((program == "lxdereg" ? QFile::exists(path) : liveJournal(path)) && !deadline.hasExpired()
               && real.state() == QProcess::Running)
            QTest::qWait(20);
        // A little more time passes, so a program that would fail after rolling back has done so
        // before the check.
        QTest::qWait(200);
        // The program must still be running; its error output explains an early end.
        const bool running = real.state() == QProcess::Running;
        real.kill();
        real.waitForFinished();
        QVERIFY2(running, real.readAllStandardError().constData());
    }
    if (program == "lxdereg") {
        // The cleanup removed both the file and its journal.
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QFile::exists(path + "-journal"));
        return;
    }
    // The next program rolled the write back.
    QVERIFY(!liveJournal(path));
    QCOMPARE(rowsOf(path, "PRAGMA integrity_check"), (QList<QStringList> {{"ok"}}));
    // Only the next program's own write is added to the seeded rows.
    QList<QStringList> expected = before;
    if (program == "self")
        expected.append({"LXRNWMST.INI", "Ann", "zeal", "1"});
    if (program == "serve")
        expected.append({"LXRNWSCO.INI", "Ann", "Extra", "1"});
    std::sort(expected.begin(), expected.end());
    QCOMPARE(rowsIn(path), expected);
}

// Another program's file with its write interrupted: refused, and the file
// and its journal stay byte for byte as they are; nothing of the half
// write is read.
void ProfileTest::interruptedWriteOfAnotherProgramIsKept()
{
    const QString path = Profile::databasePath();
    // This is another program's database, with one table and one row.
    makeDatabase("CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES ('keep me');");
    const QByteArray clean = fileBytes(path);
    for (long long n = 1;; ++n) {
        QVERIFY(overwrite(path, clean));
        QFile::remove(path + "-journal");
        QString error;
        // The child runs the given SQL in TRUNCATE journal mode; were it to finish, the file would
        // look like ours. Each try must end with the kill.
        QVERIFY(crashChild(n, {"sql", "PRAGMA journal_mode = TRUNCATE; PRAGMA user_version = 1; "
                                      "CREATE TABLE store(name, folded); UPDATE notes SET body = 'changed'"},
                           &error));
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The search stops at the first point with a live journal and a file already changed.
        if (liveJournal(path) && fileBytes(path) != clean)
            break;
        // Five hundred tries bound the search.
        QVERIFY(n < 500);
    }
    const QMap<QString, QByteArray> files = filesIn(data_->path());
    // The folder holds only the file and its journal.
    QCOMPARE(files.keys(), (QStringList {"profiles.sqlite3", "profiles.sqlite3-journal"}));
    for (const auto& access : std::initializer_list<std::function<void()>> {
             [] { Profile store(stores::scores); },
             [] { Profile::deleteProfile(stores::scores); }}) {
        const QString error = accessError(access);
        // The file is refused as another program's, so the half-written version and table are not
        // read.
        QVERIFY2(error.contains("not a profile database"), qPrintable(error));
        QVERIFY2(error.contains("left as it is"), qPrintable(error));
        // The refusal is not a complaint about writing.
        QVERIFY2(!error.contains("readonly"), qPrintable(error));
    }
    OtherTrainer other;
    const QString answer = other.put("Ann", "Tests", 1);
    QVERIFY2(answer.contains("not a profile database"), qPrintable(answer));
    // Neither refusal rolled the journal back or changed anything.
    QVERIFY(filesIn(data_->path()) == files);
}

void ProfileTest::fileRestoredUnderARunningTrainerIsTakenAsItIs_data()
{
    QTest::addColumn<QString>("restore");
    QTest::addColumn<bool>("mineInProcess"); // else a second program
    // backup puts an earlier copy back, and folder puts another folder's file in its place.
    QTest::newRow("backup beside a second trainer") << "backup" << true;
    QTest::newRow("backup beside a second trainer, both programs") << "backup" << false;
    QTest::newRow("file of another data folder") << "folder" << true;
    QTest::newRow("file of another data folder, in a program") << "folder" << false;
}

// A file put back with cp under a running trainer, when what SQLite keeps in
// the header (change counter, page count) stands as that trainer last saw
// it: after a restore and one write of a second trainer, or for a file of
// another data folder written as often. The trainer's next action works on
// the file as it is then; nothing of either trainer's later actions is lost.
void ProfileTest::fileRestoredUnderARunningTrainerIsTakenAsItIs()
{
    QFETCH(QString, restore);
    QFETCH(bool, mineInProcess);

    const QString path = Profile::databasePath();
    const QString copy = data_->path() + "/copy.sqlite3";
    // mineHere or mineThere acts as this test's trainer, as the row chooses.
    std::unique_ptr<Profile> mineHere;
    std::unique_ptr<OtherTrainer> mineThere;
    if (!mineInProcess)
        mineThere = std::make_unique<OtherTrainer>();
    // File times tick coarsely: each step lies in a tick of its own.
    const auto put = [&](const QString& app, int value) {
        // Waiting ten milliseconds before each action puts the steps in separate ticks of the file
        // times.
        QTest::qWait(10);
        if (mineThere)
            return mineThere->put(app, "Tests", value);
        // In this process the first action opens the store inside accessError, so a refusal shows
        // up as that action's error.
        return accessError([&] {
            if (!mineHere)
                mineHere = std::make_unique<Profile>(stores::scores);
            mineHere->addOrReplaceElementWithKey("Tests", value, app);
        });
    };
    // Success means "ok" from a child, or a null error here.
    const auto ok = [&](const QString& answer) { return mineThere ? answer == "ok" : answer.isNull(); };

    QStringList users;
    if (restore == "backup") {
        OtherTrainer other;
        // Ann and Bob go in before the backup, and Cid after it.
        QVERIFY(ok(put("Ann", 1)));
        QCOMPARE(other.put("Bob", "Tests", 1), "ok");
        QVERIFY(QFile::copy(path, copy));
        QVERIFY(ok(put("Cid", 1)));
        QTest::qWait(10);
        // The backup goes back over the file as cp does: the same file, with new bytes.
        QVERIFY(overwrite(path, fileBytes(copy)));
        QTest::qWait(10);
        // The other trainer's single write after the restore brings the header's change counter
        // back to where the trainer acting here last saw it.
        QCOMPARE(other.put("Dan", "Tests", 1), "ok");
        QVERIFY(ok(put("Eve", 1)));
        // Cid is lost with the restore; Dan and Eve, written after it, are kept.
        users = QStringList {"Ann", "Bob", "Dan", "Eve"};
    } else {
        // The other folder's file, made by the same steps with other names.
        const QString otherDir = data_->path() + "/other";
        QVERIFY(QDir().mkpath(otherDir));
        // The data folder is switched only for the maker's start; mineThere, if any, was started
        // earlier on the test's folder.
        qputenv("LEXORIN_DATA_DIR", otherDir.toUtf8());
        {
            OtherTrainer maker;
            // The maker makes two writes, as many as Ann and Bob make below, so the two files
            // reach the same header state.
            QCOMPARE(maker.put("Xan", "Tests", 1), "ok");
            QCOMPARE(maker.put("Yve", "Tests", 1), "ok");
        }
        qputenv("LEXORIN_DATA_DIR", data_->path().toUtf8());
        QVERIFY(ok(put("Ann", 1)));
        QVERIFY(ok(put("Bob", 1)));
        // Bytes 24 to 39 of the SQLite header hold the change counter, the page count and the
        // freelist fields. They must match for this to be the intended case.
        QCOMPARE(fileBytes(path).mid(24, 16), fileBytes(otherDir + "/profiles.sqlite3").mid(24, 16));
        QTest::qWait(10);
        // The other folder's file is copied over this one.
        QVERIFY(overwrite(path, fileBytes(otherDir + "/profiles.sqlite3")));
        QVERIFY(ok(put("Cid", 1)));
        // The file now holds Xan and Yve, and Cid's write lands in it; Ann and Bob went with the
        // replaced bytes.
        users = QStringList {"Cid", "Xan", "Yve"};
    }
    QCOMPARE(rowsOf(path, "PRAGMA integrity_check"), (QList<QStringList> {{"ok"}}));
    QStringList stored;
    for (const QStringList& row : rowsOf(path, "SELECT application FROM entry ORDER BY application"))
        stored << row.value(0);
    QCOMPARE(stored, users);
}

void ProfileTest::interruptedWriteInAReadOnlyPlaceIsNotRead_data()
{
    QTest::addColumn<QString>("readOnly");
    QTest::addColumn<QString>("cause"); // of a write
    QTest::newRow("read-only file") << "file"
                                    << "the file is read-only";
    // In this row the file may be written but neither its journal nor the folder, so the journal
    // can be neither rolled back nor removed.
    QTest::newRow("read-only journal in a read-only directory") << "journalAndDir"
                                                                << "is read-only, so the interrupted write";
}

// The interrupted write cannot be rolled back where the file or its
// journal may not be written: the stores read the file as it was before
// that write, never its half-written pages, a write says why it cannot be,
// and the file and its journal are left as they are.
void ProfileTest::interruptedWriteInAReadOnlyPlaceIsNotRead()
{
    QFETCH(QString, readOnly);
    QFETCH(QString, cause);
    if (geteuid() == 0)
        QSKIP("file permissions do not bind root");
    const QString dir = data_->path() + "/data";
    QVERIFY(QDir().mkpath(dir));
    qputenv("LEXORIN_DATA_DIR", dir.toUtf8());
    const QString path = Profile::databasePath();
    // The seeded file is left with a half write of the finish action.
    seedForCrash(data_->path() + "/seed", path);
    QVERIFY(killAtLastHalfWrite(path, {"finish", "Ann"}));
    // The files are recorded before the permissions change.
    const QMap<QString, QByteArray> files = filesIn(dir);
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner));
    if (readOnly == "journalAndDir") {
        QVERIFY(QFile::setPermissions(path + "-journal", QFile::ReadOwner));
        QVERIFY(QFile::setPermissions(dir, QFile::ReadOwner | QFile::ExeOwner));
        // The file is writable again, so only the journal and the folder stand in the way of the
        // rollback.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    }
    QString readError;
    const QString writeError = accessError([&] {
        Profile missed(stores::missed);
        readError = accessError([&] {
            // The reads give the seeded state: abase at 1, and no level rangeKey(0), which the
            // action would add.
            QCOMPARE(missed.integerWithKey("abase", "Ann"), 1);
            // A second store is opened and closed inside the read, and it also does not see the
            // half write.
            QVERIFY(!Profile(stores::levels).containsKeyName(rangeKey(0), "Ann"));
        });
        // The write must be refused with the row's cause.
        missed.addOrReplaceElementWithKey("abase", 5, "Ann");
    });
    // Permissions are restored before the checks so the folder can be removed.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(path + "-journal", QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY2(readError.isNull(), qPrintable(readError));
    QVERIFY2(writeError.contains(cause), qPrintable(writeError));
    // The error gives the cause in its own words rather than passing on SQLite's "readonly
    // database" or "I/O error".
    QVERIFY2(!writeError.contains("readonly database") && !writeError.contains("I/O error"), qPrintable(writeError));
    // Nothing changed: the journal is still there and the file is as it was.
    QVERIFY(filesIn(dir) == files);
}

// The keys a deleted application held come in the order a cursor gives
// them, whatever order they were written in.
void ProfileTest::deletedApplicationGivesItsKeysInCursorOrder()
{
    // The keys mix cases, and one has a non-ASCII first letter; they are written out of order.
    const QStringList written = {"zephyr", "Abase", "mull", "adage", "Zest", "beta", "Ärger", "alpha"};
    QStringList listed;
    {
        Profile store(stores::missed);
        for (const QString& key : written)
            store.addOrReplaceElementWithKey(key, 1, "Ann");
        // Bob keeps a key of the same name, which the deletion must leave alone.
        store.addOrReplaceElementWithKey("abase", 1, "Bob");
        // listed is the key cursor's order, taken before the deletion.
        listed = walk(Profile::Cursor(store, "Ann"), store);
    }
    QCOMPARE(listed.size(), written.size());
    Profile store(stores::missed);
    // The deletion, through another spelling, returns the names of the keys it deleted, in that
    // order.
    QCOMPARE(store.deleteElementWithApplication("ANN"), listed);
    QVERIFY(!store.containsApplication("Ann"));
    QVERIFY(store.containsApplication("Bob"));
}

void ProfileTest::fileBesideAJournalNotWrittenForItIsTaken_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("backupTaken"); // else a new file
    QTest::newRow("backup copied over the file") << "copy" << true;
    QTest::newRow("backup moved over the file") << "move" << true;
    QTest::newRow("file deleted by hand") << "delete" << false;
}

// A program is killed in the middle of a write; before anything starts
// again the user puts a backup in the file's place (or deletes the file).
// The journal is never applied to what is there now: the file is taken as
// it is (or made anew), the journal kept aside byte for byte, and every
// program goes on with it.
void ProfileTest::fileBesideAJournalNotWrittenForItIsTaken()
{
    QFETCH(QString, change);
    QFETCH(bool, backupTaken);

    const QString path = Profile::databasePath();
    const QString backup = data_->path() + "/backup.sqlite3";
    seedForCrash(data_->path() + "/seed", path);
    // The backup holds only the seeded rows.
    QVERIFY(QFile::copy(path, backup));
    const QList<QStringList> backupRows = rowsIn(backup);
    {
        OtherTrainer other;
        // Dan and Eve are written after the backup, so taking the backup loses them.
        for (const char* user : {"Dan", "Eve"})
            QCOMPARE(other.put(user, "Tests", 1), "ok");
    }
    // The kill leaves a half write together with its journal.
    QVERIFY(killAtLastHalfWrite(path, {"finish", "Ann"}));
    // The journal's bytes are kept to compare with the one put aside.
    const QByteArray journal = fileBytes(path + "-journal");
    // The copy keeps the same file with the backup's bytes, the move puts another file there, and
    // the deletion leaves no file.
    if (change == "copy")
        QVERIFY(overwrite(path, fileBytes(backup)));
    else if (change == "move")
        QVERIFY(::rename(QFile::encodeName(backup).constData(), QFile::encodeName(path).constData()) == 0);
    else
        QVERIFY(QFile::remove(path));

    // This program's start must take whatever is there and write to it.
    const QString error = accessError([] {
        Profile scores(stores::scores);
        scores.addOrReplaceElementWithKey("Tests", 1, "Fay");
    });
    QVERIFY2(error.isNull(), qPrintable(error));
    OtherTrainer other;
    QCOMPARE(other.put("Gus", "Tests", 1), "ok");

    QCOMPARE(rowsOf(path, "PRAGMA integrity_check"), (QList<QStringList> {{"ok"}}));
    // The expected rows are the backup's, or none for a deleted file, plus the two writes made
    // after the change.
    QList<QStringList> expected = backupTaken ? backupRows : QList<QStringList> {};
    expected.append({"LXRNWSCO.INI", "Fay", "Tests", "1"});
    expected.append({"LXRNWSCO.INI", "Gus", "Tests", "1"});
    std::sort(expected.begin(), expected.end());
    QCOMPARE(rowsIn(path), expected);
    // No live journal is left beside the file.
    QVERIFY(!liveJournal(path));
    // Exactly one journal was put aside, with the bytes the kill left.
    QCOMPARE(journalsAside(data_->path()), QList<QByteArray> {journal});
}

// A journal whose header was damaged beside a file that its write left half
// written: SQLite would drop the journal and take the file. The file is
// refused by every program, saying so, and both are left as they are.
void ProfileTest::halfWrittenFileBesideADamagedJournalIsRefused()
{
    const QString path = Profile::databasePath();
    seedForCrash(data_->path() + "/seed", path);
    // The kill leaves a file that fails the integrity check when read without its journal.
    QVERIFY(killWhereTheFileAloneIsDamaged(path, {"finish", "Ann"}));
    QByteArray journal = fileBytes(path + "-journal");
    // The first eight bytes of a rollback journal are its magic number; without them, SQLite does
    // not recognise the file as a journal.
    journal.replace(0, 8, "damaged!");
    QVERIFY(overwrite(path + "-journal", journal));
    const QByteArray file = fileBytes(path);

    // This program refuses the file, naming it and saying it is damaged and left as it is.
    const QString error = accessError([] { Profile scores(stores::scores); });
    QVERIFY2(error.contains(path) && error.contains("damaged") && error.contains("left as it is"),
             qPrintable(error));
    OtherTrainer other;
    // Another program refuses it too.
    const QString answer = other.put("Ann", "Tests", 1);
    QVERIFY2(answer.contains("damaged") && answer.contains("left as it is"), qPrintable(answer));
    // The file and the journal are both unchanged.
    QCOMPARE(fileBytes(path), file);
    QCOMPARE(fileBytes(path + "-journal"), journal);
}

// A pipe in the journal's place would block SQLite's next look at it for
// good: refused, at the start of a program and before the action of one
// that runs, and the stores work again once it is gone.
void ProfileTest::journalThatIsNotAFileIsRefused()
{
    const QString journal = Profile::databasePath() + "-journal";
    // The trainer keeps running, so the pipe is met both by a running program and at a start.
    OtherTrainer running;
    QCOMPARE(running.put("Ann", "Tests", 1), "ok");
    // Any journal left by the first write is removed before the pipe takes its place.
    QFile::remove(journal);
    // A named pipe is made, readable and writable by the owner only.
    QVERIFY(::mkfifo(QFile::encodeName(journal).constData(), 0600) == 0);

    // The running trainer's next action must be refused.
    const QString atAction = running.put("Ann", "Tests", 2);
    QString atStart;
    {
        OtherTrainer starting;
        // A new trainer must be refused at its start.
        atStart = starting.put("Bob", "Tests", 1);
    }
    for (const QString& answer : {atAction, atStart}) {
        QVERIFY2(answer.contains(journal) && answer.contains("not a regular file but a pipe"), qPrintable(answer));
        QVERIFY2(answer.contains("left as it is"), qPrintable(answer));
    }
    // The pipe is still there, so neither program removed or replaced it.
    QVERIFY(QFileInfo(journal).isFile() == false && QFile::exists(journal));
    QVERIFY(QFile::remove(journal));
    // Once the pipe is gone the running trainer works again; the refused write of 2 never landed.
    QCOMPARE(running.put("Ann", "Tests", 3), "ok");
    QCOMPARE(rawRows("SELECT application, value FROM entry"), (QList<QStringList> {{"Ann", "3"}}));
}

void ProfileTest::copyPutBackUnderARunningTrainerIsOpenedAfresh_data()
{
    QTest::addColumn<QString>("first"); // pragmas before the schema
    QTest::addColumn<QString>("then");  // and after the rows
    QTest::newRow("WAL mode") << "" << "PRAGMA journal_mode = WAL;";
    // SQLite fixes the encoding, page size and auto_vacuum with the first table, so these go
    // before the schema.
    QTest::newRow("UTF-16") << "PRAGMA encoding = 'UTF-16le';" << "";
    QTest::newRow("auto_vacuum") << "PRAGMA auto_vacuum = FULL;" << "";
    QTest::newRow("page size 512") << "PRAGMA page_size = 512;" << "";
}

// A copy of the file with our exact schema but another encoding, page size,
// auto_vacuum or journal mode, put back with cp under running trainers (one
// in this program, one in another): their next actions work on it as a
// start would, and land in the file itself.
void ProfileTest::copyPutBackUnderARunningTrainerIsOpenedAfresh()
{
    QFETCH(QString, first);
    QFETCH(QString, then);

    const QString path = Profile::databasePath();
    const QString copy = data_->path() + "/copy.sqlite3";
    // Two trainers run for the whole test: one in another process and one as an object in this
    // one.
    OtherTrainer other;
    Profile mine(stores::scores);
    QCOMPARE(other.put("Ann", "Tests", 1), "ok");
    mine.addOrReplaceElementWithKey("Tests", 1, "Bob");
    // The copy gets Cid as an extra row, so finding Cid shows the copy's rows are read once it is
    // put back.
    copyWithPragmas(path, copy, first, "INSERT INTO entry VALUES ('LXRNWSCO.INI', 'Cid', 'Tests', 'Integer', 1, "
                                       "'lxrnwsco.ini', 'cid', 'tests'); " + then);
    // No -wal file is left beside the copy, so the copy alone carries every row.
    QVERIFY(!QFile::exists(copy + "-wal"));
    // The copy's bytes replace the file under both running trainers.
    QVERIFY(overwrite(path, fileBytes(copy)));

    // Dan, Eve and Fay are written afterwards, alternating between the programs, and the trainer
    // here must also read Dan's write.
    QCOMPARE(other.put("Dan", "Tests", 1), "ok");
    const QString error = accessError([&] {
        mine.addOrReplaceElementWithKey("Tests", 1, "Eve");
        QCOMPARE(mine.integerWithKey("Tests", "Dan"), 1);
    });
    QVERIFY2(error.isNull(), qPrintable(error));
    QCOMPARE(other.put("Fay", "Tests", 1), "ok");

    // The file alone holds every action.
    QVERIFY(QFileInfo(path + "-wal").size() == 0);
    const QString alone = data_->path() + "/alone.sqlite3";
    // The file is copied on its own and checked as such.
    QVERIFY(QFile::copy(path, alone));
    QCOMPARE(rowsOf(alone, "PRAGMA integrity_check"), (QList<QStringList> {{"ok"}}));
    QStringList users;
    for (const QStringList& row : rowsOf(alone, "SELECT application FROM entry ORDER BY application"))
        users << row.value(0);
    // All six users are there: Ann and Bob came through the copy, Cid from it, and Dan, Eve and
    // Fay after it.
    QCOMPARE(users, (QStringList {"Ann", "Bob", "Cid", "Dan", "Eve", "Fay"}));
}

// A backup by the standard dump round trip carries our exact schema but
// neither the application id nor the version: it is ours, taken by every
// program and marked.
void ProfileTest::dumpRoundTripIsTaken()
{
    const QString path = Profile::databasePath();
    const QString dump = data_->path() + "/backup.sql";
    {
        OtherTrainer other;
        QCOMPARE(other.put("Ann", "Tests", 3), "ok");
    }
    QProcess sqlite;
    // The sqlite3 command-line shell must be on the path, and its .dump output goes to the file.
    sqlite.setStandardOutputFile(dump);
    sqlite.start("sqlite3", {path, ".dump"});
    QVERIFY(sqlite.waitForFinished() && sqlite.exitCode() == 0);
    // The file and any journal are removed, so the dump is loaded into a new file.
    for (const char* suffix : {"", "-journal"})
        QFile::remove(path + suffix);
    QProcess load;
    load.setStandardInputFile(dump);
    // The shell reads the dump from its input and makes the file anew.
    load.start("sqlite3", {path});
    QVERIFY(load.waitForFinished() && load.exitCode() == 0);
    // The loaded file has neither the application id nor the version; both read as zero.
    QCOMPARE(rawRows("PRAGMA application_id"), (QList<QStringList> {{"0"}}));
    QCOMPARE(rawRows("PRAGMA user_version"), (QList<QStringList> {{"0"}}));

    {
        OtherTrainer other;
        // Another program takes the file and writes Bob.
        QCOMPARE(other.put("Bob", "Tests", 1), "ok");
    }
    const QString error = accessError([] {
        Profile scores(stores::scores);
        // This program reads the dumped value and deletes a store, and neither step may fail.
        QCOMPARE(scores.integerWithKey("Tests", "Ann"), 3);
        Profile::deleteProfile(stores::levels);
    });
    QVERIFY2(error.isNull(), qPrintable(error));
    // The file is now marked with the id and with version 1.
    QCOMPARE(rawRows("PRAGMA application_id"), (QList<QStringList> {{"1280856654"}}));
    QCOMPARE(rawRows("PRAGMA user_version"), (QList<QStringList> {{"1"}}));
    QCOMPARE(rawRows("SELECT application FROM entry ORDER BY 1"), (QList<QStringList> {{"Ann"}, {"Bob"}}));
}

// QTEST_MAIN supplies the main function that runs the test object's slots.
QTEST_MAIN(ProfileTest)
#include "test_profile.moc"
