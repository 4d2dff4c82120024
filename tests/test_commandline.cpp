// Both real programs asked for --help or --version: the answer on standard
// output, exit code 0, no display needed and no stored data touched.
#include "avars.h"
#include "profile.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QTest>

namespace {

// The result of one run. finished is true only when the program exited by itself, within the wait
// and without crashing. out and err hold the two streams in full.
struct Run {
    bool finished = false;
    int exitCode = -1;
    QByteArray out, err;
};

// The program from build/bin, with no display at all or on the offscreen
// platform (where a window would be made and run forever), its data folder
// and home in this test's own folder.
Run runProgram(const QString& program, const QStringList& arguments, bool offscreen, const QString& home,
               const QString& stdoutFile = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With these variables removed and offscreen false, no display can be reached, so an info
    // option must answer before a display would be needed.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (offscreen)
        env.insert("QT_QPA_PLATFORM", "offscreen");
    // HOME and XDG_DATA_HOME point into the test's own folder, so any file the program writes
    // there shows up as a home that is not empty.
    env.insert("HOME", home);
    env.insert("XDG_DATA_HOME", home + "/share");
    QProcess p;
    p.setProcessEnvironment(env);
    // With an output file set, the answer goes to that file and out stays empty.
    if (!stdoutFile.isEmpty())
        p.setStandardOutputFile(stdoutFile);
    p.start(binDir() + "/" + program, arguments);
    Run run;
    // Ten seconds at most. A program still running after that, such as one that opened a window,
    // is killed so the test never hangs.
    run.finished = p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit;
    if (p.state() != QProcess::NotRunning) {
        p.kill();
        p.waitForFinished();
    }
    run.exitCode = p.exitCode();
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

// Every file under the folder with its bytes.
QMap<QString, QByteArray> contents(const QString& dir)
{
    QMap<QString, QByteArray> files;
    const QDir root(dir);
    // Only the folder's direct entries are read, hidden ones included. Two maps are equal only
    // when the same names hold the same bytes.
    for (const QString& f : root.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        files.insert(f, fileBytes(root.filePath(f)));
    return files;
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void infoOptionsTouchNothing_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("offscreen");
        QTest::addColumn<QString>("answer"); // the output, or how it starts when it ends in "..."

        for (const bool offscreen : {false, true}) {
            const char* where = offscreen ? "offscreen" : "no display";
            for (const char* program : {"lexorin", "lxdereg"}) {
                // The help text is long, so only its start is checked: "Usage: " and the program
                // name, with the "..." cut off before comparing.
                const QString usage = QStringLiteral("Usage: %1...").arg(program);
                const QString version = QStringLiteral("%1 1.03\n").arg(program);
                QTest::addRow("%s --help, %s", program, where) << program << QStringList {"--help"} << offscreen << usage;
                QTest::addRow("%s --version, %s", program, where)
                    << program << QStringList {"--version"} << offscreen << version;
                // --version comes after a user argument and before --help, and the version answer
                // is the one expected.
                QTest::addRow("%s, a user, then --version, %s", program, where)
                    << program << QStringList {"/UAnn", "--version", "--help"} << offscreen << version;
            }
        }
    }

    void infoOptionsTouchNothing()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(bool, offscreen);
        QFETCH(QString, answer);

        FreshDataDir data;
        // A record and a level for Ann make the database file exist, so the snapshot covers it.
        putRecord("Ann", {});
        putLevel("Ann", ranges::numberOf(2), 1);
        const QMap<QString, QByteArray> before = contents(data.path());
        QVERIFY(before.contains("profiles.sqlite3"));
        QTemporaryDir home;

        const Run run = runProgram(program, arguments, offscreen, home.path());
        QVERIFY2(run.finished, run.err.constData());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, QByteArray());
        if (answer.endsWith("..."))
            QVERIFY2(run.out.startsWith(answer.chopped(3).toUtf8()), run.out.constData());
        else
            QCOMPARE(QString::fromUtf8(run.out), answer);
        // The data folder holds the same files with the same bytes as before the run.
        QVERIFY(contents(data.path()) == before);
        QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        // The level stored before the run is still there when read through the store layer.
        QCOMPARE(integerOf(stores::levels, "Ann", rangeKey(2)), 1);
    }

    // An answer that cannot be written is not a success.
    void unwritableAnswerFails_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        for (const char* program : {"lexorin", "lxdereg"})
            for (const char* option : {"--help", "--version"})
                QTest::addRow("%s %s", program, option) << program << option;
    }

    void unwritableAnswerFails()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        FreshDataDir data;
        QTemporaryDir home;
        // On Linux, every write to /dev/full fails because no space is left, so the answer cannot
        // be written.
        const Run run = runProgram(program, {option}, false, home.path(), "/dev/full");
        QVERIFY2(run.finished, run.err.constData());
        // The exit code is 1, and no database file was created along the way.
        QCOMPARE(run.exitCode, 1);
        QVERIFY(!QFile::exists(Profile::databasePath()));
    }
};

// QTEST_GUILESS_MAIN builds only a QCoreApplication, so this test itself needs no display.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
