// The start-up window: its place on the desktop, its buttons, continue to
// the main window and "&Quit Program" ending the process at once.
#include "acopyrt.h"
#include "adrill.h"
#include "avars.h"
#include "avocwdw.h"
#include "geometry.h"
#include "lxresources.h"
#include "messagebox.h"
#include "profile.h"
#include "testsupport.h"
#include "trainersession.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void init() { data_ = std::make_unique<FreshDataDir>(); }
    void cleanup() { data_.reset(); }

    void startRectangle_data();
    void startRectangle();
    void layoutAndFocus();
    void continueShowsMainWindow();
    void quitProgramEndsAtOnce();
    void closingMainWindowEndsEventLoop();
    void continueShowsFocusFrame();
    void hiddenWindowDoesNotWakeTheProgram();
    void storeErrorCentredOnScreen();

private:
    std::unique_ptr<FreshDataDir> data_;
};

void TestStartup::startRectangle_data()
{
    QTest::addColumn<QRect>("desktop");
    QTest::addColumn<QRect>("expected"); // Qt geometry: top left, size

    // (80, 80) to (944, 688) from the lower left, and (80, 80) to (560, 400).
    QTest::newRow("1024 x 768") << QRect(0, 0, 1024, 768) << QRect(80, 80, 864, 608);
    QTest::newRow("640 x 480") << QRect(0, 0, 640, 480) << QRect(80, 80, 480, 320);
}

void TestStartup::startRectangle()
{
    QFETCH(QRect, desktop);
    QFETCH(QRect, expected);
    QCOMPARE(ACopyrightWindow::startRectangle(desktop), expected);
}

void TestStartup::layoutAndFocus()
{
    TrainerSession t({}, TrainerSession::Start::AtStartupWindow);
    ACopyrightWindow& copy = *t.startup;
    QVERIFY(copy.isVisible());
    QVERIFY(!t.main->isVisible());
    QCOMPARE(copy.frameGeometry(), ACopyrightWindow::startRectangle(desktopRect()));
    QCOMPARE(copy.windowTitle(), QString("Lexorin"));
    QCOMPARE(copy.progTitle->text(), QString("Lexorin"));
    QCOMPARE(copy.progTitle->font().pointSize(), 38);
    QCOMPARE(copy.version->text(), QString("for Windows 95 and Windows NT, Version 1.03"));
    QCOMPARE(copy.version->font().pointSize(), 10);
    QCOMPARE(copy.copyMessage->text(), resString(ids::text::notice));
    QVERIFY(copy.copyMessage->wordWrap());
    QCOMPARE(copy.continueButton->text(), resString(ids::text::continueText));
    QCOMPARE(copy.quitAllButton->text(), QString("&Quit Program"));
    QCOMPARE(copy.focusWidget(), static_cast<QWidget*>(copy.continueButton));
    QVERIFY(copy.continueButton->focusPolicy() & Qt::TabFocus);
    QVERIFY(copy.quitAllButton->focusPolicy() & Qt::TabFocus);
    QCOMPARE(copy.buttons->height(), 82);
    // The panes share the height 60 : 10 : 30, top to bottom.
    QVERIFY(copy.progTitle->y() < copy.version->y());
    QVERIFY(copy.version->y() < copy.copyMessage->y());
    QVERIFY(copy.progTitle->height() > copy.copyMessage->height());
    QVERIFY(copy.copyMessage->height() > copy.version->height());
}

void TestStartup::continueShowsMainWindow()
{
    TrainerSession t({"/UAlice"});
    AVocabularyWindow& main = *t.main;
    ACopyrightWindow& copy = *t.startup;
    QVERIFY(!copy.isVisible());
    QVERIFY(main.isVisible());
    QCOMPARE(main.copyrightWindow, &copy);
    QCOMPARE(main.cnrCtl->count(), int(ranges::count));
    QVERIFY(main.menuBar);
    const QRect desk = desktopRect();
    // The desktop but a 25-pixel strip at the bottom (the platform may
    // shift the window to fit its frame on the screen).
    QCOMPARE(main.frameGeometry().size(), desktopFromLowerLeft(0, 25, desk.width(), desk.height()).size());

    // Closing the main window closes the start-up window too.
    main.close();
    QVERIFY(!copy.isVisible());
    QVERIFY(!main.isVisible());
}

void TestStartup::quitProgramEndsAtOnce()
{
    // Run in a child process of this test, which the button must end.
    if (qEnvironmentVariableIsSet("LEXORIN_QUIT_CHILD")) {
        MessageBoxes boxes;
        boxes.onBox = [](const MessageBoxCall&) { qFatal("no question may be asked"); };
        TrainerSession t({"/UAlice"}, TrainerSession::Start::AtStartupWindow);
        QTest::mouseClick(t.startup->quitAllButton, Qt::LeftButton);
        QFAIL("the process went on after Quit Program");
        return;
    }

    // The child ends before its data folder is removed: it makes it in a
    // temporary folder of this test's.
    QTemporaryDir childTemp;
    QVERIFY(childTemp.isValid());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LEXORIN_QUIT_CHILD", "1");
    env.insert("TMPDIR", childTemp.path());
    // Leaving at once leaves the libraries' allocations in place; under the
    // sanitizers that is not a leak of ours.
    const QString asan = env.value("ASAN_OPTIONS");
    env.insert("ASAN_OPTIONS", asan.isEmpty() ? "detect_leaks=0" : asan + ":detect_leaks=0");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"quitProgramEndsAtOnce"});
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QVERIFY2(child.exitCode() == 0, qPrintable(output));
    QVERIFY2(!output.contains("PASS   : TestStartup::quitProgramEndsAtOnce"), qPrintable(output));
    QVERIFY2(!output.contains("FAIL!"), qPrintable(output));

    // Nothing was written: the child's data folder is there, and empty.
    const QDir::Filters all = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    const QFileInfoList made =
        QDir(childTemp.path()).entryInfoList({QCoreApplication::applicationName() + QStringLiteral("-*")}, all);
    QCOMPARE(made.size(), 1);
    QVERIFY2(made[0].isDir(), qPrintable(made[0].filePath()));
    QCOMPARE(QDir(made[0].filePath()).entryList(all), QStringList());
}

void TestStartup::closingMainWindowEndsEventLoop()
{
    MessageBoxes boxes;
    TrainerSession t({"/UAlice"}, TrainerSession::Start::AtStartupWindow);
    AVocabularyWindow& main = *t.main;
    ACopyrightWindow& copy = *t.startup;
    QPointer<QWidget> drill;
    QTimer::singleShot(0, &main, [&] {
        t.pressContinue();
        t.cursorTo(ranges::numberOf(1));
        t.trigger(ids::cmd::guessWord); // a drill stays open
        drill = main.findChild<ADrillWindow*>();
        QVERIFY(drill);
        t.trigger(ids::cmd::exit); // Exit, OK
    });
    // Only a safety net should the loop not end.
    QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!main.isVisible());
    QVERIFY(!copy.isVisible());
    QVERIFY(!drill);
    QCOMPARE(Profile(lexrnsco_ini).elementWithKey(lastUserName, lastUserName), QString("Alice"));
}

// Space presses the button with the focus: the user sees which one, as
// after a Tab key, from the start.
void TestStartup::continueShowsFocusFrame()
{
    TrainerSession t({}, TrainerSession::Start::AtStartupWindow);
    ACopyrightWindow* copy = t.startup;
    copy->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(copy));
    QCOMPARE(copy->focusWidget(), static_cast<QWidget*>(copy->continueButton));
    const QImage focused = copy->continueButton->grab().toImage();
    copy->quitAllButton->setFocus();
    const QImage unfocused = copy->continueButton->grab().toImage();
    QCOMPARE(focused.size(), unfocused.size());
    QVERIFY2(focused != unfocused, "the continue button looks as if it had no focus");
}

// Without a window manager no frame ever comes: once the start-up window
// is hidden nothing of it wakes the program any more. (Run in a child
// process on a platform that gives windows no frames.)
void TestStartup::hiddenWindowDoesNotWakeTheProgram()
{
    if (!qEnvironmentVariableIsSet("LEXORIN_NO_FRAMES_CHILD")) {
        QTemporaryDir dir;
        QFile config(dir.filePath("offscreen.json"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(R"({"windowFrameMargins": false,
                         "screens": [{"name": "plain", "x": 0, "y": 0, "width": 1024, "height": 768}]})");
        config.close();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("LEXORIN_NO_FRAMES_CHILD", "1");
        // Qt reads the platform's options as Latin-1: the config file is
        // named relative to the child's folder, whatever letters its path holds.
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=offscreen.json");
        child.setProcessEnvironment(env);
        child.setWorkingDirectory(dir.path());
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"hiddenWindowDoesNotWakeTheProgram"});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
        QVERIFY2(output.contains("PASS   : TestStartup::hiddenWindowDoesNotWakeTheProgram"), qPrintable(output));
        return;
    }

    TrainerSession t({"/UAlice"}, TrainerSession::Start::AtStartupWindow);
    QTest::qWait(100);
    QVERIFY(frameMargins(t.startup).isNull()); // no frame: still waiting for one
    t.pressContinue();
    QVERIFY(!t.startup->isVisible());
    // The main window waits for its frame while it is shown; without it the
    // start-up window alone is left, hidden.
    t.endMain();

    struct TimerCounter : QObject {
        int wakes = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            wakes += event->type() == QEvent::Timer;
            return false;
        }
    } counter;
    qApp->installEventFilter(&counter);
    QTest::qWait(300);
    qApp->removeEventFilter(&counter);
    QCOMPARE(counter.wakes, 0);
}

// A store that cannot be read at start-up is said in a box centred on the
// screen: the main window it belongs to has no place yet.
void TestStartup::storeErrorCentredOnScreen()
{
    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    qputenv("LEXORIN_DATA_DIR", dir.filePath("plain/lexorin").toUtf8());

    QList<QRect> frames;
    QTimer answer;
    answer.setInterval(20);
    connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                frames << box->frameGeometry();
                box->button(QMessageBox::Ok)->click();
            }
        }
    });
    answer.start();
    TrainerSession t({"/UAlice"});
    answer.stop();
    QVERIFY(!frames.isEmpty());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QRect& frame : frames) {
        QVERIFY2(qAbs(frame.center().x() - area.center().x()) <= 1 && qAbs(frame.center().y() - area.center().y()) <= 1,
                 qPrintable(QStringLiteral("box (%1, %2) %3 x %4 on %5 x %6")
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(area.width())
                                .arg(area.height())));
    }
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
