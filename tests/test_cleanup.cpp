// The cleanup utility lxdereg: its window, its report and what it leaves
// in the stores.
#include "avars.h"
#include "geometry.h"
#include "lxreg.h"
#include "profile.h"
#include "testsupport.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

const QStringList successReport = {
    "***Lexorin Deregistration Utility***",
    "Lexorin user mistakes deleted from Windows registry",
    "Lexorin word levels deleted from Windows registry",
    "Lexorin user scores deleted from Windows registry",
    "",
    "Deregistration complete",
};

// Store names in the report's order: missed words, word levels, scores. Index i here, in
// storeLines and in a row's deleted list always means the same store.
const QStringList storeNames = {lexrnmst_ini, lexrnlvl_ini, lexrnsco_ini};
// The start of each store's report line. On a failure the line is this text, then " could not be
// deleted: " and the reason.
const QStringList storeLines = {"Lexorin user mistakes", "Lexorin word levels", "Lexorin user scores"};

// The report edit, found among the window's children by its control id.
QPlainTextEdit* reportEdit(RegisterWindow& window)
{
    return control<QPlainTextEdit>(&window, lxreg::report);
}

// Splitting on '\n' keeps empty parts. The blank fifth line therefore stays an element, and a
// trailing newline would add a seventh, empty one that makes the comparison with successReport
// fail.
QStringList reportOf(RegisterWindow& window)
{
    return reportEdit(window)->toPlainText().split(u'\n');
}

// A run of the trainer: two users with records, levels and missed words,
// and the last user.
void fillStores()
{
    // One Profile per store, all written before any window runs, so the cleanup meets the three
    // stores present in the database file.
    Profile scores(lexrnsco_ini);
    Profile levels(lexrnlvl_ini);
    Profile misses(lexrnmst_ini);
    // Both users get the same keys, so each store holds two applications; the scores store also
    // gets a third, for the last user.
    for (const QString user : {"User1", "Ann"}) {
        for (const char* key : {userrecord::tests, userrecord::correct, userrecord::answered, userrecord::cheat})
            scores.addOrReplaceElementWithKey(key, 1, user);
        // The last range is kept as a range number, not as an index: numberOf(1) converts index 1
        // to that number.
        scores.addOrReplaceElementWithKey(userrecord::lastRange, std::int32_t(ranges::numberOf(1)), user);
        scores.addOrReplaceElementWithKey(userrecord::tabulate, 1, user);
        // Level 2 under the key of the first range's number, and the missed word "abase" with
        // count 3.
        levels.addOrReplaceElementWithKey(QString::number(ranges::firstNumber), 2, user);
        misses.addOrReplaceElementWithKey("abase", 3, user);
    }
    // The last-user entry is an application of its own in the scores store, with lastUserName as
    // both key and application; verifyStoresEmpty checks that it is gone.
    scores.addOrReplaceElementWithKey(lastUserName, "Ann", lastUserName);
}

// The first value a statement on the database file gives, read beside the
// layer (so that looking does not create a store).
QString rawValue(const QString& sql)
{
    // QList::value returns a default on an index out of range, so a statement that gives no rows
    // yields an empty string instead of failing.
    return rawRows(sql).value(0).value(0);
}

int entriesOf(const QString& store)
{
    // Counts the entry rows still tagged with the store. An empty result reads as 0 through toInt.
    return rawValue(QStringLiteral("SELECT count(*) FROM entry WHERE store = '%1'").arg(store)).toInt();
}

// What the trainer would find at its next start.
void verifyStoresEmpty()
{
    // Each store is read through Profile. A cursor that cannot reach a first application means the
    // store has none.
    for (const QString& name : storeNames) {
        Profile store(name);
        Profile::Cursor apps(store);
        QVERIFY2(!apps.setToFirst(), qPrintable(name));
    }
    Profile scores(lexrnsco_ini);
    // Neither the last-user application nor the default user's may survive, so the trainer would
    // ask for a user again.
    QVERIFY(!scores.containsApplication(lastUserName));
    QVERIFY(!scores.containsApplication(defaultUserName));
}

} // namespace

// QtTest calls init before and cleanup after every test function, so each function and each data
// row works on a fresh data directory.
class CleanupTest : public QObject {
    Q_OBJECT

private slots:
    void init() { data_ = std::make_unique<FreshDataDir>(); }
    void cleanup() { data_.reset(); }

    void reportListsTheThreeStores_data();
    void reportListsTheThreeStores();
    void twoRunsGiveTheSameReport();
    void windowShowsAReadOnlyReport();
    void closingTheWindowEndsTheLoop();
    void argumentsChangeNothing_data();
    void argumentsChangeNothing();
    void failuresAreReported_data();
    void failuresAreReported();
    void nothingIsLeftBehind_data();
    void nothingIsLeftBehind();
    void lookAlikeIsLeftByTheProgram();
    void leftoversOfAStopAreRemoved_data();
    void leftoversOfAStopAreRemoved();

private:
    // The data directory of the running test function. It is reset in cleanup, so nothing carries
    // over to the next row.
    std::unique_ptr<FreshDataDir> data_;
};

void CleanupTest::reportListsTheThreeStores_data()
{
    QTest::addColumn<bool>("filled");
    // Covers a run on a directory with no stores: deleting what is not there still gives the
    // success report.
    QTest::newRow("fresh data directory") << false;
    QTest::newRow("data in all three stores") << true;
}

void CleanupTest::reportListsTheThreeStores()
{
    QFETCH(bool, filled);
    if (filled)
        fillStores();
    {
        // A store of some other program stays.
        Profile other(QStringLiteral("OTHER.INI"));
        // The block destroys this Profile before the window is built. The same store is opened
        // again at the end to read its value back.
        other.addOrReplaceElementWithKey("Tests", 5, "Ann");
    }

    // Building the window performs the whole cleanup. The report is read straight after the
    // constructor, with no event loop run.
    RegisterWindow window;
    QCOMPARE(reportOf(window), successReport);
    QVERIFY(window.complete());
    // All entries of the three stores are gone, and the store table keeps only OTHER.INI. So the
    // store rows themselves were removed, not just emptied.
    QCOMPARE(rawValue("SELECT count(*) FROM entry WHERE store <> 'OTHER.INI'"), "0");
    QCOMPARE(rawValue("SELECT group_concat(name) FROM store"), "OTHER.INI");
    verifyStoresEmpty();
    Profile other(QStringLiteral("OTHER.INI"));
    QCOMPARE(other.integerWithKey("Tests", "Ann"), 5);
}

// The second run finds the stores already gone and must still report success word for word. Its
// block destroys the first window before the second is made.
void CleanupTest::twoRunsGiveTheSameReport()
{
    fillStores();
    QStringList first;
    {
        RegisterWindow window;
        first = reportOf(window);
    }
    RegisterWindow window;
    QCOMPARE(reportOf(window), first);
    QCOMPARE(first, successReport);
}

void CleanupTest::windowShowsAReadOnlyReport()
{
    RegisterWindow window;
    QCOMPARE(window.windowTitle(), "Lexorin Windows 95/NT Deregister");
    // The object name is the window's id written in decimal.
    QCOMPARE(window.objectName(), QString::number(lxreg::window));
    // The window is visible straight after construction, without the test calling show().
    QVERIFY(window.isVisible());
    QVERIFY(!window.windowIcon().pixmap(32, 32).isNull());
    // The second icon in the resources must also load at 32 pixels.
    QVERIFY(!QIcon(QStringLiteral(":/lxdereg/%1/32.png").arg(lxreg::otherIcon)).pixmap(32, 32).isNull());

    QPlainTextEdit* mle = reportEdit(window);
    QVERIFY(mle);
    QCOMPARE(window.centralWidget(), mle);
    QCOMPARE(window.focusWidget(), mle);
    QVERIFY(mle->isReadOnly());

    // Typing, deleting and pasting change nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Key events reach the edit only once the window is exposed. With the cursor at the end,
    // accepted typing would append to the last line and Backspace would remove its last character.
    mle->moveCursor(QTextCursor::End);
    QTest::keyClicks(mle, "typed text");
    QTest::keyClick(mle, Qt::Key_Backspace);
    // Select-all followed by Delete would wipe the whole report if the edit took changes, and the
    // paste after it would insert the clipboard.
    QTest::keyClick(mle, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(mle, Qt::Key_Delete);
    QTest::keyClick(mle, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(reportOf(window), successReport);

    // The frame's upper left 10 pixels in; its right edge at 80 per cent of
    // the desktop.
    const QRect desk = desktopRect();
    // Worked example: on a desktop at x 0 that is 1920 wide, the frame starts at (10, 10) and its
    // right edge is at 1536, so its width is 1526. The cast truncates, so on a 1366-pixel desktop
    // the edge is at 1092, not 1093.
    const QRect frame = window.frameGeometry();
    QCOMPARE(frame.topLeft(), desk.topLeft() + QPoint(10, 10));
    QCOMPARE(frame.x() + frame.width(), desk.left() + static_cast<int>(desk.width() * 0.8));
}

void CleanupTest::closingTheWindowEndsTheLoop()
{
    fillStores();
    RegisterWindow window;
    // The zero timer fires only once exec runs. If closing the window did not end the loop, exec
    // would never return.
    QTimer::singleShot(0, &window, &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!window.isVisible());
    // Closing does not undo the result: complete() still reports the run as whole.
    QVERIFY(window.complete());
}

void CleanupTest::argumentsChangeNothing_data()
{
    QTest::addColumn<QStringList>("arguments");
    // The rows range from no arguments to Qt's own option names. Every one must leave the deletion
    // and the window as they are with no arguments.
    QTest::newRow("none") << QStringList {};
    QTest::newRow("a user") << QStringList {"/UAnn"};
    QTest::newRow("options") << QStringList {"-h", "-v", "/?", "--delete"};
    QTest::newRow("Qt's own options") << QStringList {"-platform", "no-such-platform", "-style", "x"};
}

// The real program: it deletes the stores whatever it is given and keeps
// showing its window.
void CleanupTest::argumentsChangeNothing()
{
    QFETCH(QStringList, arguments);
    fillStores();

    QProcess program;
    // QProcess passes this process's environment on to the program by default.
    program.start(binDir() + "/lxdereg", arguments);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    // Polls every 50 ms until the database file disappears, the program exits or 30 seconds pass.
    // The extra 200 ms then gives an early exit the chance to show.
    QDeadlineTimer deadline(30000);
    while (QFile::exists(Profile::databasePath()) && !deadline.hasExpired() && program.state() == QProcess::Running)
        QTest::qWait(50);
    QTest::qWait(200);
    // The state is read before kill, which always leaves the process stopped. If the program had
    // already stopped, its standard error becomes the failure message.
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished();
    QVERIFY2(running, program.readAllStandardError().constData());
    QVERIFY(!QFile::exists(Profile::databasePath()));
    // SQLite names its rollback journal by appending "-journal" to the database path; neither file
    // may remain.
    QVERIFY(!QFile::exists(Profile::databasePath() + "-journal"));
}

void CleanupTest::nothingIsLeftBehind_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("dataDirStays");
    // dataDirStays is true only where the directory held something the cleanup did not make: an
    // empty directory made beforehand, or one holding another file.
    QTest::newRow("no data directory") << "none" << false;
    QTest::newRow("an empty data directory") << "emptyDir" << true;
    QTest::newRow("the stores") << "stores" << false;
    QTest::newRow("the stores, another file beside them") << "storesAndFile" << true;
    QTest::newRow("only the tables, as an earlier cleanup left them") << "tablesOnly" << false;
}

// What the cleanup deleted is gone: the file holds nothing any more, so it
// goes, with its journal and the data directory it made; where nothing was,
// nothing is made. The report is the same.
void CleanupTest::nothingIsLeftBehind()
{
    QFETCH(QString, before);
    QFETCH(bool, dataDirStays);

    // The data directory does not exist yet, so the test can see whether the cleanup makes it or
    // removes it.
    const QString dir = data_->path() + "/lexorin";
    qputenv("LEXORIN_DATA_DIR", dir.toUtf8());
    if (before == "emptyDir" || before == "storesAndFile")
        QVERIFY(QDir().mkpath(dir));
    // Matches both "stores" and "storesAndFile".
    if (before.startsWith("stores"))
        fillStores();
    if (before == "storesAndFile") {
        // Opening for writing creates an empty file, which is closed when the block ends.
        QFile other(dir + "/notes.txt");
        QVERIFY(other.open(QIODevice::WriteOnly));
    }
    if (before == "tablesOnly") {
        {
            // Opening the scores store creates the database file and its tables. Deleting every
            // row of store then leaves tables that hold no stores.
            Profile scores(lexrnsco_ini);
        }
        QCOMPARE(rawRows("DELETE FROM store"), QList<QStringList> {});
    }
    {
        // The block destroys the window before the directory is examined.
        RegisterWindow window;
        QCOMPARE(reportOf(window), successReport);
        QVERIFY(window.complete());
    }
    QCOMPARE(QFileInfo::exists(dir), dataDirStays);
    // Hidden files count too, so a journal or any other dot-file left in the directory would show
    // up here.
    if (dataDirStays)
        QCOMPARE(QDir(dir).entryList(QDir::Files | QDir::Hidden),
                 before == "storesAndFile" ? QStringList {"notes.txt"} : QStringList {});
    // The trainer then starts as on a fresh machine.
    verifyStoresEmpty();
}

// The real program on another program's file that looks like ours: it is
// left byte for byte, and the program keeps running to show why.
void CleanupTest::lookAlikeIsLeftByTheProgram()
{
    fillStores();
    // A view the trainer's layer never makes turns the file into a look-alike. The file's bytes
    // are then read as the reference for the end.
    QCOMPARE(rawRows("CREATE VIEW users AS SELECT application FROM entry"), QList<QStringList> {});
    QFile file(Profile::databasePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    // The watch on the file starts before the program does, so the program's first read cannot be
    // missed.
    FileReads reads(Profile::databasePath());
    QProcess program;
    program.start(binDir() + "/lxdereg");
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    // Until the program has looked at the file and left it.
    QVERIFY(reads.waitUntilReadAndLeft());
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished();
    QVERIFY2(running, program.readAllStandardError().constData());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
    // Only the database file remains in the data directory, with no journal or other file made
    // beside it.
    QCOMPARE(QDir(data_->path()).entryList(QDir::Files), QStringList {"profiles.sqlite3"});
}

void CleanupTest::failuresAreReported_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QList<bool>>("deleted"); // per store, in the report's order
    // A damaged file and a look-alike both fail all three stores. levelsFail fails only the middle
    // store, the levels.
    QTest::newRow("damaged database file") << "damaged" << QList<bool> {false, false, false};
    QTest::newRow("a look-alike with a trigger") << "lookAlike" << QList<bool> {false, false, false};
    QTest::newRow("one store's deletion fails") << "levelsFail" << QList<bool> {true, false, true};
}

void CleanupTest::failuresAreReported()
{
    QFETCH(QString, fault);
    QFETCH(QList<bool>, deleted);

    // Every failure line must name this path.
    QString where = Profile::databasePath();
    QByteArray kept;
    if (fault == "damaged") {
        // 32 KiB of random bytes. The first byte is set to 'X', so the file can never begin with
        // the header that every SQLite database starts with.
        kept = QByteArray(32 * 1024, '\0');
        for (char& c : kept)
            c = static_cast<char>(QRandomGenerator::global()->bounded(256));
        kept[0] = 'X';
        QFile file(where);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kept);
    } else if (fault == "lookAlike") {
        fillStores();
        // The trigger aborts any deletion of an entry of the levels store. The file is refused as
        // a look-alike before any deletion, so the trigger never fires and the file stays byte for
        // byte.
        QCOMPARE(rawRows("CREATE TRIGGER keep BEFORE DELETE ON entry "
                         "WHEN old.store = 'LXRNWLVL.INI' "
                         "BEGIN SELECT raise(ABORT, 'kept by a trigger'); END"),
                 QList<QStringList> {});
        QFile file(where);
        QVERIFY(file.open(QIODevice::ReadOnly));
        kept = file.readAll();
    } else {
        fillStores();
        // Deleting the levels store's entries fails with a simulated full disk, while the other
        // two stores are deleted normally.
        failDeletesWhere(where, "OLD.store = 'LXRNWLVL.INI'");
    }

    RegisterWindow window;
    const QStringList report = reportOf(window);
    QVERIFY(!window.complete());
    // A failed run still writes six lines; only the store lines and the closing line differ.
    QCOMPARE(report.size(), 6);
    QCOMPARE(report.first(), successReport.first());
    // Line i + 1 belongs to store i. A deleted store keeps its success line and has no entries
    // left; a failed store's line names the path and the store in its reason.
    for (int i = 0; i < 3; ++i) {
        const QString& line = report.at(i + 1);
        if (deleted.at(i)) {
            QCOMPARE(line, successReport.at(i + 1));
            QCOMPARE(entriesOf(storeNames.at(i)), 0);
        } else {
            QVERIFY2(line.startsWith(storeLines.at(i) + " could not be deleted: "), qPrintable(line));
            QVERIFY2(line.contains(where), qPrintable(line));
            QVERIFY2(line.contains(storeNames.at(i)), qPrintable(line));
        }
    }
    QCOMPARE(report.at(4), "");
    QCOMPARE(report.at(5), "Deregistration incomplete");

    if (fault == "damaged" || fault == "lookAlike") {
        // Kept byte for byte, and the look-alike's trigger never ran.
        QFile file(where);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kept);
        // With a look-alike, the first store line gives the reason the file was refused.
        if (fault == "lookAlike")
            QVERIFY2(report.at(1).contains("not a profile database"), qPrintable(report.at(1)));
    } else {
        QVERIFY(report.at(2).contains("disk full (simulated)"));
        // Writes must work again before the levels store is read through Profile. Its value 2 from
        // fillStores shows that the failed deletion left the store as it was.
        stopFailingWrites(where);
        Profile levels(lexrnlvl_ini);
        QCOMPARE(levels.integerWithKey(QString::number(ranges::firstNumber), "Ann"), 2);
    }
    // Even after a failed run, the window closes and ends the event loop with exit code 0.
    QTimer::singleShot(0, &window, &QWidget::close);
    QCOMPARE(QApplication::exec(), 0);
}

void CleanupTest::leftoversOfAStopAreRemoved_data()
{
    // Journal bytes written where no database file exists.
    QTest::addColumn<QByteArray>("journal");
    QTest::newRow("an empty journal, as a cleanup stopped between its removals left it") << QByteArray();
    // A journal's header as SQLite writes it, and a page's worth after it.
    QTest::newRow("a journal holding a write, its file deleted by hand")
        << QByteArray::fromHex("d9d505f920a163d70000000100000000000000020000020000001000") + QByteArray(4096, 'x');
}

// The file is gone, its journal and the data directory are left: the
// cleanup removes them and says it is complete.
void CleanupTest::leftoversOfAStopAreRemoved()
{
    QFETCH(QByteArray, journal);
    const QString dir = data_->path() + "/lexorin";
    qputenv("LEXORIN_DATA_DIR", dir.toUtf8());
    QVERIFY(QDir().mkpath(dir));
    // Only the journal is written, so the directory holds no database file.
    QVERIFY(overwrite(dir + "/profiles.sqlite3-journal", journal));
    {
        RegisterWindow window;
        QCOMPARE(reportOf(window), successReport);
        QVERIFY(window.complete());
    }
    // If the directory remains, the failure message lists the files left in it, hidden ones
    // included.
    QVERIFY2(!QFileInfo::exists(dir), qPrintable(QDir(dir).entryList(QDir::Files | QDir::Hidden).join(' ')));
    verifyStoresEmpty();
}

// QTEST_MAIN creates a QApplication, which the windows and QApplication::exec need.
QTEST_MAIN(CleanupTest)
#include "test_cleanup.moc"
