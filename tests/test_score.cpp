// The score window, opened from the main window's menus.
#include "ascore.h"
#include "messagebox.h"
#include "profile.h"
#include "progressindicator.h"
#include "testsupport.h"
#include "trainersession.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Reads the five labels whose ids run on from scoreFirstLabel; a missing label turns into a
// placeholder naming its id, so the comparison fails readably instead of dereferencing null.
QStringList lines(AScoreWindow* w)
{
    QStringList texts;
    for (std::uint32_t id = ids::win::scoreFirstLabel; id < ids::win::scoreFirstLabel + 5; ++id) {
        auto* label = control<QLabel>(w, id);
        texts << (label ? label->text() : QStringLiteral("<missing %1>").arg(id));
    }
    return texts;
}

// The first gauge (of answered questions) or the second (of attempted ones).
ProgressIndicator* gauge(AScoreWindow* w, std::uint32_t nth)
{
    // Gauge ids also run on from scoreFirstGauge, so nth 0 and 1 select the two gauges.
    return control<ProgressIndicator>(w, ids::win::scoreFirstGauge + nth);
}

} // namespace

class TestScore : public QObject {
    Q_OBJECT

private:
    // Recreated before each test and dropped after it, so records put by one test start from a new
    // data directory in the next.
    std::unique_ptr<FreshDataDir> data;
    // Reset before each test, so isEmpty() checks see only the message boxes raised in that test.
    MessageBoxes boxes;

private slots:
    void init()
    {
        data = std::make_unique<FreshDataDir>();
        boxes.reset();
    }
    void cleanup() { data.reset(); }

    // The arm follows the exact ratio, one pixel less unless it is 0.
    void armPixel_data()
    {
        QTest::addColumn<int>("score");
        QTest::addColumn<int>("divisor");
        QTest::addColumn<int>("barSize");
        QTest::addColumn<int>("pixel");
        // 2 of 3 on 300 pixels is exactly 200, less one gives 199; 20 of 25 is 240, giving 239.
        QTest::newRow("two of three") << 2 << 3 << 300 << 199;
        QTest::newRow("20 of 25") << 20 << 25 << 300 << 239;
        QTest::newRow("20 of 30") << 20 << 30 << 300 << 199;
        QTest::newRow("full") << 15 << 15 << 300 << 299;
        // 1/15 of 10 pixels is under one pixel, so the arm stays at 0 rather than going to -1.
        QTest::newRow("1 of 15 on 10 pixels") << 1 << 15 << 10 << 0;
        QTest::newRow("nothing") << 0 << 1 << 300 << 0;
        // A gauge that has no width yet puts the arm at 0.
        QTest::newRow("no gauge width yet") << 5 << 5 << 0 << 0;
        // A score above the divisor clamps to the last pixel, barSize - 1, and a negative score
        // clamps to 0.
        QTest::newRow("beyond the end") << 40 << 15 << 300 << 299;
        QTest::newRow("negative") << -3 << 15 << 300 << 0;
    }
    void armPixel()
    {
        QFETCH(int, score);
        QFETCH(int, divisor);
        QFETCH(int, barSize);
        QFETCH(int, pixel);
        QCOMPARE(AScoreWindow::armPixel(score, divisor, barSize), pixel);
    }

    // The lines and the arms for a stored record.
    void scores_data()
    {
        QTest::addColumn<int>("tests");
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("ofAnswered");
        QTest::addColumn<QString>("ofAttempted");
        // Percentages truncate: of answered is 100 × correct / answered, and of attempted is 100 ×
        // correct / (15 × tests), both shown as 0 when the divisor would be 0.
        QTest::newRow("no test yet") << 0 << 0 << 0 << "0"
                                     << "0";
        // 20 of 25 answered is 80%; 20 of 2 × 15 = 30 attempted is 66.7%, shown as 66.
        QTest::newRow("T 2, C 20, A 25") << 2 << 20 << 25 << "80"
                                         << "66";
        QTest::newRow("T 1, C 15, A 15") << 1 << 15 << 15 << "100"
                                         << "100";
        QTest::newRow("T 1, C 1, A 15") << 1 << 1 << 15 << "6"
                                        << "6";
        // 30 of 31 is 96.8%, shown as 96; 30 of 45 attempted is 66.7%, shown as 66.
        QTest::newRow("T 3, C 30, A 31") << 3 << 30 << 31 << "96"
                                         << "66";
        // 15 x T no longer fits 32 bits.
        QTest::newRow("T 200,000,000") << 200'000'000 << 1'500'000'000 << 2'000'000'000 << "75"
                                       << "50";
    }
    void scores()
    {
        QFETCH(int, tests);
        QFETCH(int, correct);
        QFETCH(int, answered);
        QFETCH(QString, ofAnswered);
        QFETCH(QString, ofAttempted);
        // Stores Alice's totals before the session starts, so the window built from the scores
        // command reads them.
        putRecord("Alice", {.tests = tests, .correct = correct, .answered = answered});
        TrainerSession t({"-uAlice"});
        QPointer<AScoreWindow> w = t.open<AScoreWindow>(ids::cmd::scores);
        QVERIFY(w && w->isVisible());
        QCOMPARE(lines(w), (QStringList {
                               "Scores for User: Alice",
                               "Correct Answers: " + QString::number(correct),
                               "Percentage Correct of Answered Questions: " + ofAnswered + "%",
                               "Percentage Correct of Attempted Questions: " + ofAttempted + "%",
                               "Number of Tests Taken: " + QString::number(tests),
                           }));
        ProgressIndicator* ansd = gauge(w, 0);
        ProgressIndicator* attd = gauge(w, 1);
        QVERIFY(ansd && attd);
        // A width over 100 shows the gauges have been laid out before their arm positions are
        // compared.
        const int barSize = ansd->armRange();
        QVERIFY2(barSize > 100, qPrintable(QString::number(barSize)));
        QCOMPARE(attd->armRange(), barSize);
        // The expected arm uses the same divisor as the lines: answered, or 1 when nothing has
        // been answered.
        QCOMPARE(ansd->armPixelOffset(), AScoreWindow::armPixel(correct, answered ? answered : 1, barSize));
        // 15 × tests is formed in 64 bits because 15 × 200,000,000 is larger than an int can hold.
        QCOMPARE(attd->armPixelOffset(), AScoreWindow::armPixel(correct, tests ? 15 * qint64(tests) : 1, barSize));
        if (correct == 0)
            QCOMPARE(ansd->armPixelOffset(), 0);
        // A perfect record of 15 answered per test puts both arms at the last pixel.
        if (correct == answered && answered == 15 * tests && tests > 0) {
            QCOMPARE(ansd->armPixelOffset(), barSize - 1);
            QCOMPARE(attd->armPixelOffset(), barSize - 1);
        }
    }

    void windowLooks()
    {
        putRecord("Alice", {.tests = 2, .correct = 20, .answered = 25});
        TrainerSession t({"-uAlice"});
        // The menu is free before the window opens and locked while it is shown.
        QVERIFY(t.menuUnlocked());
        QPointer<AScoreWindow> w = t.open<AScoreWindow>(ids::cmd::scores);
        QCOMPARE(w->objectName(), QString::number(ids::win::score));
        QCOMPARE(w->windowTitle(), QStringLiteral("Vocabulary User Scores"));
        QVERIFY(!w->windowIcon().isNull());
        // The outer frame size is checked, not just the client area.
        QCOMPARE(w->frameGeometry().size(), QSize(440, 340));
        QVERIFY(control<QWidget>(w, ids::win::scoreClient));
        auto* quit = control<QPushButton>(w, ids::win::scoreQuit);
        QVERIFY(quit);
        QCOMPARE(quit->text(), QStringLiteral("&Quit"));
        QCOMPARE(w->focusWidget(), quit);
        for (std::uint32_t nth : {0u, 1u}) {
            ProgressIndicator* g = gauge(w, nth);
            QVERIFY(g);
            // Eleven ticks labelled 0 to 100 in steps of 10.
            QCOMPARE(g->numberOfTicks(), 11u);
            QCOMPARE(g->shaftBreadth(), 25);
            for (std::uint32_t i = 0; i < 11; ++i)
                QCOMPARE(g->tickText(i), QString::number(10 * i));
        }
        for (std::uint32_t id = ids::win::scoreFirstLabel; id < ids::win::scoreFirstLabel + 5; ++id)
            QCOMPARE(control<QLabel>(w, id)->alignment(), Qt::AlignCenter);
        QVERIFY(t.menuLocked());
        // Saves a picture of the window under that name.
        saveShot(w, QStringLiteral("lexorin-scores"));
    }

    // The first line shows the name whole, however long.
    void longNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("32 characters") << QString(32, QLatin1Char('n'));
        QTest::newRow("33 characters") << QString(32, QLatin1Char('n')) + "X";
        QTest::newRow("80 characters") << QString(79, QLatin1Char('m')) + "Z";
        QTest::newRow("not ASCII") << QStringLiteral("\u00c9milie-\u00df\u4e2d\u6587");
    }
    void longNames()
    {
        QFETCH(QString, name);
        putRecord(name, {.tests = 1, .correct = 15, .answered = 15});
        TrainerSession t({"-u" + name});
        // The main window must keep the name unchanged before the score line is compared with it.
        QCOMPARE(t.main->userName, name);
        QPointer<AScoreWindow> w = t.open<AScoreWindow>(ids::cmd::scores);
        QVERIFY(w);
        QCOMPARE(lines(w).first(), "Scores for User: " + name);
    }

    // Markup in a name is shown as the characters typed.
    void nameShownAsText()
    {
        // Every name from markupNames must appear in the label as the typed characters, with
        // showsLiterally checking that the label does not render it as markup.
        for (const QString& name : markupNames(data->path())) {
            putRecord(name, {.tests = 1, .correct = 15, .answered = 15});
            TrainerSession t({"-u" + name});
            QPointer<AScoreWindow> w = t.open<AScoreWindow>(ids::cmd::scores);
            QVERIFY(w);
            auto* label = control<QLabel>(w, ids::win::scoreFirstLabel);
            QCOMPARE(label->text(), "Scores for User: " + name);
            QVERIFY2(showsLiterally(label), qPrintable(name));
        }
    }

    // The user named in other letter case reads the stored record and is
    // shown as the main window spells it.
    void nameInOtherCase()
    {
        putRecord("Alice", {.tests = 1, .correct = 7, .answered = 10});
        // The record is stored as "Alice" but the session starts as "alice"; the stored count 7 is
        // still found.
        TrainerSession t({"-ualice"});
        QPointer<AScoreWindow> w = t.open<AScoreWindow>(ids::cmd::scores);
        QCOMPARE(lines(w)[0], QStringLiteral("Scores for User: alice"));
        QCOMPARE(lines(w)[1], QStringLiteral("Correct Answers: 7"));
    }

    // No record: no window, no lock, no message.
    void noRecord()
    {
        TrainerSession t;
        // The very first start: User1 has no record until "&Ok".
        QWidget* dialog = control<QWidget>(t.main, ids::win::user);
        QVERIFY(dialog);
        // Cancelling the first-start user dialog leaves no record for any user.
        press(dialog, ids::cmd::cancel);
        settle();
        QVERIFY(t.menuUnlocked());

        t.main->menuItem(ids::cmd::scores)->trigger();
        // Triggering the command must not take the menu lock even before events run.
        QVERIFY(t.menuUnlocked());
        settle();
        QVERIFY(!t.window<AScoreWindow>());
        QVERIFY(boxes.isEmpty());
        // Apart from the main window, no top-level widget may be visible.
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY2(!top->isVisible() || top == t.main, qPrintable(top->objectName()));
        QVERIFY(t.main->menuItem(ids::cmd::user)->isEnabled());
    }

    // A record begun by an option toggle alone holds no test yet.
    void incompleteRecord()
    {
        // Only the cheat key is written to Alice's scores entry, with no test totals.
        putKeys(stores::scores, "Alice", {{userrecord::cheat, 1}});
        TrainerSession t({"-uAlice"});
        QPointer<AScoreWindow> w = t.open<AScoreWindow>(ids::cmd::scores);
        QVERIFY(w);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(lines(w), (QStringList {"Scores for User: Alice", "Correct Answers: 0",
                                         "Percentage Correct of Answered Questions: 0%",
                                         "Percentage Correct of Attempted Questions: 0%", "Number of Tests Taken: 0"}));
    }

    // The reserved last-user record is nobody's scores.
    void lastUserRecord()
    {
        {
            // The block ends the Profile's lifetime before the session reads the store.
            Profile p(stores::scores);
            p.addOrReplaceElementWithKey(QString::fromLatin1(lastUserName), QStringLiteral("Alice"),
                                         QString::fromLatin1(lastUserName));
        }
        TrainerSession t;
        // The user name is set directly on the main window, so no start-up option is involved; the
        // test expects no window, no message and no lock.
        t.main->userName = QStringLiteral("last user");
        t.main->menuItem(ids::cmd::scores)->trigger();
        settle();
        QVERIFY(!t.window<AScoreWindow>());
        QVERIFY(boxes.isEmpty());
        QVERIFY(t.menuUnlocked());
    }

    // The content is fixed when the window is built.
    void snapshot()
    {
        putRecord("Alice", {.tests = 1, .correct = 5, .answered = 10});
        TrainerSession t({"-uAlice"});
        QPointer<AScoreWindow> w = t.open<AScoreWindow>(ids::cmd::scores);
        // Changing the record after the window is built must not change its labels, even once
        // pending events have run.
        putRecord("Alice", {.tests = 2, .correct = 20, .answered = 25});
        QCoreApplication::processEvents();
        QCOMPARE(lines(w)[1], QStringLiteral("Correct Answers: 5"));
    }

    // "&Quit" and the close control release the menu and give the focus back.
    void closeReleasesLock_data()
    {
        QTest::addColumn<bool>("viaQuit");
        QTest::newRow("Quit") << true;
        QTest::newRow("close control") << false;
    }
    void closeReleasesLock()
    {
        QFETCH(bool, viaQuit);
        // An empty record still exists, so the window opens.
        putRecord("Alice", {});
        TrainerSession t({"-uAlice"});
        // The main window is made active first, so regaining activation after the close shows
        // focus is handed back.
        t.main->activateWindow();
        QPointer<AScoreWindow> w = t.open<AScoreWindow>(ids::cmd::scores);
        QVERIFY(t.menuLocked());
        if (viaQuit)
            press(w, ids::win::scoreQuit);
        else
            w->close();
        settle();
        // Both ways of closing must delete the window, not just hide it.
        QVERIFY(w.isNull());
        QVERIFY(t.menuUnlocked());
        // QTRY_VERIFY waits, because activation returns through the window system after the close.
        QTRY_VERIFY(t.main->isActiveWindow());
    }

    void mainWindowGoesFirst()
    {
        putRecord("Alice", {});
        auto t = std::make_unique<TrainerSession>(QStringList {"-uAlice"});
        QPointer<AScoreWindow> w = t->open<AScoreWindow>(ids::cmd::scores);
        QVERIFY(w);
        // Destroying the session must delete the open score window at once, leaving no orphaned
        // window behind.
        t.reset();
        QVERIFY(w.isNull());
    }
};

// The score window is a widget, so a full QApplication is needed.
QTEST_MAIN(TestScore)
#include "test_score.moc"
