// The profiles file put back with cp under running trainers: the real
// programs, driven from outside with keys (xdotool) on a display with a
// window manager (with-openbox.sh).
#include "testsupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <sqlite3.h>

#include <memory>

namespace {

// The rows of sql, one a line: a failed comparison shows them all.
QString lines(const QString& path, const QString& sql)
{
    QStringList lines;
    for (const QStringList& row : rowsOf(path, sql))
        lines.append(row.join(' '));
    return lines.join('\n');
}

bool xdotool(const QStringList& args)
{
    return QProcess::execute("xdotool", args) == 0;
}

// A real trainer for one user on one data folder; ended with the object.
class Trainer {
public:
    Trainer(const QString& user, const QString& dataDir)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LEXORIN_DATA_DIR", dataDir);
        process_.setProcessEnvironment(env);
        process_.start(binDir() + "/lexorin", {"-u" + user});
        process_.waitForStarted();
    }
    ~Trainer()
    {
        process_.kill();
        process_.waitForFinished();
    }
    bool running() const { return process_.state() == QProcess::Running; }
    QString failure() { return QString::fromLocal8Bit(process_.readAllStandardError()); }

    // Its window, made the active one: the keys typed go to it.
    bool activate()
    {
        const QString pid = QString::number(process_.processId());
        QDeadlineTimer deadline(30000);
        while (running() && !deadline.hasExpired()) {
            QProcess search;
            search.start("xdotool", {"search", "--onlyvisible", "--pid", pid});
            search.waitForFinished();
            const QString window = QString::fromLatin1(search.readAllStandardOutput()).split('\n').value(0).trimmed();
            if (!window.isEmpty() && xdotool({"windowactivate", "--sync", window}))
                return true;
            QTest::qWait(50);
        }
        return false;
    }

private:
    QProcess process_;
};

// A first start on the empty data folder of path, in profile_child, killed
// at the first write point that leaves its write interrupted in the file.
bool killFirstStartMidWrite(const QString& path)
{
    for (int n = 1; n < 100; ++n) {
        for (const char* suffix : {"", "-journal"})
            QFile::remove(path + suffix);
        QProcess child;
        child.start(profileChildProgram(), {"crash", QString::number(n), "start"});
        if (!child.waitForFinished(30000) || child.exitStatus() != QProcess::CrashExit)
            return false;
        const QByteArray journal = fileBytes(path + "-journal");
        if (!journal.isEmpty() && journal[0] != 0 && !fileBytes(path).isEmpty())
            return true;
    }
    return false;
}

} // namespace

class RestoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(),
                 "xdotool is not installed (scripts/deps.sh installs it)");
    }
    void init() { data_ = std::make_unique<FreshDataDir>(); }
    void cleanup() { data_.reset(); }

    void fileRestoredUnderRunningTrainersIsTakenAsItIs_data();
    void fileRestoredUnderRunningTrainersIsTakenAsItIs();

private:
    std::unique_ptr<FreshDataDir> data_;
};

void RestoreTest::fileRestoredUnderRunningTrainersIsTakenAsItIs_data()
{
    // Steps: "crash" (a first start killed where it leaves its write
    // interrupted), "<user> start [other]", "<user> cheat", "<user> tabulate"
    // (the option toggled from the menu), "backup", "restore [other]", and
    // "<user> unchanged": what SQLite checks of the header (change counter,
    // page count, free list) stands as that user's trainer last wrote it,
    // so that only the file's state tells it that the file changed.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("expected"); // the options at the end: user key value
    QTest::newRow("backup beside a second trainer")
        << QStringList {"Ann start", "Bob start", "backup",        "Ann cheat",
                        "restore",   "Bob cheat", "Ann unchanged", "Ann tabulate"}
        << "Ann Cheat 0\nAnn Tabulate 0\nBob Cheat 1\nBob Tabulate 1";
    QTest::newRow("first start killed in the middle of its write")
        << QStringList {"crash", "Ann start", "Ann cheat"} << "Ann Cheat 1\nAnn Tabulate 1";
    // The other folder's file, made by the same steps.
    QTest::newRow("file of another data folder")
        << QStringList {"Xan start other", "Xan cheat",     "Ann start",   "Ann cheat",
                        "restore other",   "Ann unchanged", "Ann tabulate"}
        << "Ann Cheat 1\nAnn Tabulate 0\nXan Cheat 1\nXan Tabulate 1";
}

// Trainers on one file, the file put back with cp between their actions:
// each later action works on the file as it is then. The file stays whole
// and nothing written after the restore is lost.
void RestoreTest::fileRestoredUnderRunningTrainersIsTakenAsItIs()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, expected);

    const QString path = data_->path() + "/profiles.sqlite3";
    const QString otherDir = data_->path() + "/other";
    const QString other = otherDir + "/profiles.sqlite3";
    const QString backup = data_->path() + "/backup.sqlite3";
    QVERIFY(QDir().mkpath(otherDir));
    QMap<QString, std::shared_ptr<Trainer>> trainers;
    QMap<QString, QString> fileOf;
    QMap<QString, QByteArray> written; // bytes 24-39 after each trainer's last write

    for (const QString& step : steps) {
        const QStringList words = step.split(' ');
        // File times tick coarsely: each step lies in a tick of its own.
        QTest::qWait(20);
        if (words[0] == "crash") {
            QVERIFY2(killFirstStartMidWrite(path), "no kill left the first start's write interrupted");
            continue;
        }
        if (words[0] == "backup") {
            QVERIFY(QFile::copy(path, backup));
            continue;
        }
        if (words[0] == "restore") {
            QVERIFY(overwrite(path, fileBytes(words.value(1) == "other" ? other : backup)));
            continue;
        }
        const QString& user = words[0];
        if (words[1] == "unchanged") {
            QCOMPARE(fileBytes(fileOf[user]).mid(24, 16).toHex(), written[user]);
            continue;
        }
        if (words[1] == "start") {
            fileOf[user] = words.value(2) == "other" ? other : path;
            trainers[user] = std::make_shared<Trainer>(user, QFileInfo(fileOf[user]).absolutePath());
        }
        Trainer& trainer = *trainers[user];
        const QString file = fileOf[user];
        const QString key = words[1] == "tabulate" ? "Tabulate" : "Cheat";
        const QString read = QStringLiteral("SELECT value FROM entry WHERE store = 'LXRNWSCO.INI' AND "
                                            "application = '%1' AND key = '%2'")
                                 .arg(user, key);
        const QList<QStringList> before = rowsOf(file, read);
        QVERIFY2(trainer.activate(), qPrintable(step + ": no window: " + trainer.failure()));
        // The start-up window has the focus on Continue; the options are
        // toggled through the menu bar.
        if (words[1] == "start")
            QVERIFY(xdotool({"key", "space"}));
        else
            QVERIFY(xdotool({"key", "alt+o", words[1] == "cheat" ? "c" : "t"}));
        // Landed: a value other than the one before (a busy file reads as
        // no value).
        const auto landed = [&] {
            const QList<QStringList> now = rowsOf(file, read);
            return now != before && now.size() == 1 && (now[0] == QStringList {"0"} || now[0] == QStringList {"1"});
        };
        QDeadlineTimer deadline(30000);
        while (!landed() && !deadline.hasExpired() && trainer.running())
            QTest::qWait(20);
        QVERIFY2(landed(), qPrintable(step + ": nothing written " + trainer.failure()));
        written[user] = fileBytes(file).mid(24, 16).toHex();
    }

    QCOMPARE(lines(path, "PRAGMA integrity_check"), "ok");
    QCOMPARE(lines(path, "SELECT application, key, value FROM entry "
                         "WHERE store = 'LXRNWSCO.INI' AND key IN ('Cheat', 'Tabulate') ORDER BY 1, 2"),
             expected);
    for (auto& trainer : trainers)
        QVERIFY2(trainer->running(), qPrintable(trainer->failure()));
}

QTEST_MAIN(RestoreTest)
#include "test_restore.moc"
