// The antonym test window and its result window, driven as a user drives
// them: open the test from the main menu, choose answers, press the
// buttons, then check what the windows show and what the stores hold.
#include "acopyrt.h"
#include "aresult.h"
#include "atest.h"
#include "avars.h"
#include "avocab.h"
#include "avocwdw.h"
#include "dynamiclibrary.h"
#include "geometry.h"
#include "helpwindow.h"
#include "lxresources.h"
#include "messagebox.h"
#include "profile.h"
#include "progressindicator.h"
#include "testsupport.h"
#include "trainersession.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <array>

namespace {
// The user name under which most tests open the main window; stored() and snapshot() read this
// user's application unless told otherwise, and hasApplication() always does.
const QString user = QStringLiteral("Tester");

// What a page is given in a scenario.
enum Pick : char { None = '.', Right = 'R', Wrong = 'W', NoAnswer = 'N' };

// Records what a helper's read threw as a failure of the test function,
// which then runs on to its end instead of ending the program.
void failOn(const QString& failure)
{
    // An empty string means the read went through. QTest::qFail only records the failure, so the
    // caller gets back whatever its variable held. The file and line reported are this helper's,
    // not the caller's.
    if (!failure.isEmpty())
        QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
}

// The 15 correct choice indexes of a range, one per page, as the range's module reports them;
// answer() and the verdict checks compare against these.
std::array<std::uint32_t, 15> answerKey(std::uint32_t range)
{
    std::array<std::uint32_t, 15> key {};
    failOn(failureOf([&] {
        // The answer-key entry is found by ordinal in the module that holds the range, so each
        // range index goes to its own module and entry.
        ProcedureAddress<ANSType> fn(ranges::ordinal(range, ranges::Operation::answerKey),
                                     ranges::moduleName(range).c_str());
        // The module fills all 15 entries through the pointer; a read that throws leaves the array
        // as it was initialised.
        fn(range, key.data());
    }));
    return key;
}

QString letter(std::uint32_t key)
{
    // A choice index as the letter the verdict lines show: 0 gives "A", 3 gives "D", and 5, the
    // "(No answer)" index, gives "F".
    return QString(QChar(char16_t(u'A' + key)));
}

// The range object shows the icon of that id (true when the program has
// no icon images to compare).
bool showsIcon(const QListWidgetItem* item, std::uint32_t id)
{
    const QIcon wanted = resIcon(id);
    if (wanted.isNull())
        return true;
    // Both icons are drawn at 16 x 16 so that the two images can be compared pixel for pixel.
    const QImage shown = item->icon().pixmap(16, 16).toImage();
    return !shown.isNull() && shown == wanted.pixmap(16, 16).toImage();
}

QString wordOf(const QString& questionLine)
{
    // Everything after the first space: "1. abolish" gives "abolish". Question lines start with
    // the page number and ". ", as buildsFifteenPages checks, so this is the word the missed store
    // is keyed by.
    return questionLine.section(QLatin1Char(' '), 1);
}

void createUserRecord(const QString& name)
{
    // After this the scores store holds Tests as "0" for the user, as quitClosesAndUnlocks reads
    // it back.
    putRecord(name, {});
}

// A stored integer, or why there is none.
StoredInteger stored(const QString& store, const QString& key, const QString& app = user)
{
    // Comparing the result with a plain int in QCOMPARE checks the value and also that a value was
    // found.
    return storedInteger(store, app, key);
}

bool hasApplication(const QString& store)
{
    bool has = false;
    // The leading :: calls the global function and not this wrapper. A failed read is recorded and
    // counts as "no application".
    failOn(failureOf([&] { has = ::hasApplication(store, user); }));
    return has;
}

// Every key of an application, with its value, to compare before and after.
QMap<QString, QString> snapshot(const QString& store, const QString& app = user)
{
    // A QMap keeps the keys sorted, so two snapshots compare equal whatever order the store lists
    // them in; a failed read gives an empty map.
    QMap<QString, QString> entries;
    failOn(failureOf([&] { entries = entriesOf(store, app); }));
    return entries;
}
} // namespace

// Each test function opens a main window through a TrainerSession, drives its test windows only
// through the helpers below, and then checks the windows and the three stores (scores, levels,
// missed words).
class TestTest : public QObject {
    Q_OBJECT
private slots:
    // A new data folder and an emptied record of message boxes for every test function and every
    // data row.
    void init();
    // Deletes test windows before the session, and then the data folder last.
    void cleanup();

    void buildsFifteenPages_data();
    void buildsFifteenPages();
    void quitClosesAndUnlocks();
    void finishedScoresAndRecords_data();
    void finishedScoresAndRecords();
    void wrongChoiceRaisesMissedCount();
    void tabulateUncheckedNeverCounts();
    void seeAnswerStopsCounting();
    void finishedWaitsForResultWindow();
    void twoWindowsShareLockAndKeepOwnKeys();
    void closingTestClosesItsResult();
    void cheatButtonsFixedAtConstruction_data();
    void cheatButtonsFixedAtConstruction();
    void answerKeyFallbackMatchesNoAnswer();
    void incompleteRecordIsCompleted_data();
    void incompleteRecordIsCompleted();
    void missingModuleIsReported();
    void storeFailureAtFinishedIsReported();
    void resultIsRecordedWholeOrNotAtAll_data();
    void resultIsRecordedWholeOrNotAtAll();
    void resultsAddUpWithAnotherTrainer();

    void mainWindowGoesWithOpenTest();

    void resultWindowShowsCounts_data();
    void resultWindowShowsCounts();
    void resultWindowLeavesMenuAlone();

private:
    void openMain(const QString& name = user);
    // Returns the test window the Test command made, or nullptr if it made none.
    ATestWindow* openTest(int rangeIndex);
    QWidget* page(ATestWindow* w, int i) const;
    QRadioButton* choice(ATestWindow* w, int i, int k) const;
    QString status(ATestWindow* w, int i) const;
    QString questionLine(ATestWindow* w, int i) const;
    void showPage(ATestWindow* w, int i);
    void choose(ATestWindow* w, int i, int k);
    bool press(ATestWindow* w, std::uint32_t id); // on the page on top; false: no such button
    void answer(ATestWindow* w, const QString& picks, const std::array<std::uint32_t, 15>& key);
    AResultWindow* resultOf(ATestWindow* w) const;
    void closeResult(ATestWindow* w);
    void setOption(std::uint32_t id, bool checked);
    bool menuLocked() const;
    bool menuUnlocked() const;

    // Reset last in cleanup, so the session ends while its folder still exists.
    std::unique_ptr<FreshDataDir> data_;
    // Records each message box the program shows. It is a member kept from one test to the next,
    // so init empties it and each test can count only its own boxes.
    MessageBoxes boxes_;
    std::unique_ptr<TrainerSession> session_;
    // A QPointer reads null once the main window is deleted, for example after
    // session_->endMain(), which lets cleanup skip the child search.
    QPointer<AVocabularyWindow> main_;
};

void TestTest::init()
{
    data_ = std::make_unique<FreshDataDir>();
    // Without this, a box from an earlier test would still count in the next test's boxes_.size()
    // checks.
    boxes_.reset();
}

void TestTest::cleanup()
{
    // The main window may already be gone; its test windows then went with it.
    if (main_) {
        // Secondary windows first, as a user closes them.
        for (ATestWindow* w : main_->findChildren<ATestWindow*>())
            delete w;
    }
    session_.reset();
    data_.reset();
}

void TestTest::openMain(const QString& name)
{
    // As the program starts: the start-up window, then "&Continue".
    session_.reset();
    // The old session was reset on the line before, so two trainers never exist at once while the
    // new one starts.
    session_ = std::make_unique<TrainerSession>(QStringList {QStringLiteral("/U") + name});
    main_ = session_->main;
    // Every test reaches its test windows through this menu item, so its absence is reported here,
    // before any test window is opened.
    QVERIFY(main_->menuItem(ids::cmd::test));
    QCOMPARE(main_->userName, name);
}

ATestWindow* TestTest::openTest(int rangeIndex)
{
    // The windows that exist before the trigger; the new one is the child not in this list.
    const QList<ATestWindow*> before = main_->findChildren<ATestWindow*>();
    main_->cnrCtl->setCurrentRow(rangeIndex);
    // A disabled QAction ignores trigger(), and the lock left by an earlier test window may have
    // disabled the item, so it is enabled first.
    main_->menuItem(ids::cmd::test)->setEnabled(true);
    main_->menuItem(ids::cmd::test)->trigger();
    for (ATestWindow* w : main_->findChildren<ATestWindow*>())
        if (!before.contains(w))
            return w;
    // No new window: the command failed, or the window it made was already deleted.
    return nullptr;
}

QWidget* TestTest::page(ATestWindow* w, int i) const
{
    // Page i has the id testFirstPage + testPageStep * i; its six choices follow at +1 to +6.
    return control<QWidget>(w, ids::win::testFirstPage + ids::win::testPageStep * std::uint32_t(i));
}

QRadioButton* TestTest::choice(ATestWindow* w, int i, int k) const
{
    // Choice k of page i is page i's id + 1 + k: choice 0 is one past the page, and choice 5, "(No
    // answer)", is six past it.
    return control<QRadioButton>(page(w, i), ids::win::testFirstPage + ids::win::testPageStep * std::uint32_t(i) + 1
                                                 + std::uint32_t(k));
}

QString TestTest::status(ATestWindow* w, int i) const
{
    // The verdict line, found by object name; it is empty until the page is scored or an answer is
    // shown.
    return page(w, i)->findChild<QLabel*>(QStringLiteral("statusLine"))->text();
}

QString TestTest::questionLine(ATestWindow* w, int i) const
{
    // The question label is the page's child named "0".
    return page(w, i)->findChild<QLabel*>(QStringLiteral("0"))->text();
}

void TestTest::showPage(ATestWindow* w, int i)
{
    auto* notebook = control<QTabWidget>(w, ids::win::testNotebook);
    QTabBar* tabs = notebook->tabBar();
    // Click the tab as a user would; far tabs may sit behind the scroll buttons.
    if (tabs->tabRect(i).intersects(tabs->rect()) && tabs->isVisible())
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    // When the tab could not be clicked, the page is chosen directly, so callers can rely on page
    // i being on top.
    if (notebook->currentIndex() != i)
        notebook->setCurrentIndex(i);
    QCOMPARE(notebook->currentIndex(), i);
}

void TestTest::choose(ATestWindow* w, int i, int k)
{
    showPage(w, i);
    QRadioButton* button = choice(w, i, k);
    // Clicked near the left edge, halfway down, where the round indicator sits, rather than in the
    // middle of a long label.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    // The click must have checked the button; a click that missed would leave the page unanswered.
    QVERIFY(button->isChecked());
}

bool TestTest::press(ATestWindow* w, std::uint32_t id)
{
    auto* notebook = control<QTabWidget>(w, ids::win::testNotebook);
    // Only the page on top is searched, so callers show the page they mean first; a button that is
    // absent, such as See Answer without cheat mode, gives false.
    auto* button = control<QPushButton>(notebook->currentWidget(), id);
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

void TestTest::answer(ATestWindow* w, const QString& picks, const std::array<std::uint32_t, 15>& key)
{
    // At most 15 pages, and only as many as picks has letters: "WWR" touches pages 0 to 2 and
    // leaves the rest unanswered.
    for (int i = 0; i < 15 && i < picks.size(); ++i) {
        switch (picks.at(i).toLatin1()) {
        case Right:
            choose(w, i, int(key[std::size_t(i)]));
            break;
        case Wrong:
            // The next of the five word choices: a key of 4 gives 0. The result is never the key
            // and never "(No answer)", which is 5.
            choose(w, i, int((key[std::size_t(i)] + 1) % 5));
            break;
        case NoAnswer:
            choose(w, i, 5);
            break;
        // '.' and any other letter leave the page as it is.
        default:
            break;
        }
    }
}

AResultWindow* TestTest::resultOf(ATestWindow* w) const
{
    // The result window is a child of its test window; nullptr when none is open.
    return w->findChild<AResultWindow*>();
}

void TestTest::closeResult(ATestWindow* w)
{
    QPointer<AResultWindow> result = resultOf(w);
    QVERIFY(result);
    // The Quit button is found by its id, as a user would press it.
    QTest::mouseClick(control<QPushButton>(result, ids::win::resultQuit), Qt::LeftButton);
    // QTRY_VERIFY runs the event loop until the window is deleted, which happens after close
    // returns.
    QTRY_VERIFY(result.isNull());
}

void TestTest::setOption(std::uint32_t id, bool checked)
{
    QAction* item = main_->menuItem(id);
    // Set directly rather than clicked, so the menu is not opened; QAction emits toggled for this,
    // not triggered.
    if (item->isChecked() != checked)
        item->setChecked(checked);
}

bool TestTest::menuLocked() const
{
    // The session's own test of the menu's state.
    return session_->menuLocked();
}

bool TestTest::menuUnlocked() const
{
    // A separate test of the session's, not the negation of menuLocked().
    return session_->menuUnlocked();
}

void TestTest::buildsFifteenPages_data()
{
    QTest::addColumn<int>("range");
    // Rows of the range list in the main window, not range numbers.
    QTest::newRow("abase - adage") << 0;
    QTest::newRow("ally - antecede") << 2;
}

void TestTest::buildsFifteenPages()
{
    QFETCH(int, range);
    createUserRecord(user);
    openMain();
    ATestWindow* w = openTest(range);
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), QStringLiteral("Vocabulary Antonym Test"));
    QCOMPARE(w->objectName(), QString::number(ids::win::test));
    QVERIFY(w->isWindow());
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    // The window is 480 x 370, 160 pixels from the left and centred vertically, placed from the
    // lower left of the desktop.
    const int desk = desktopRect().height();
    // On a 767-pixel desktop y is (767 - 370) / 2 = 198 from the bottom, so the top is 767 - 198 -
    // 370 = 199; the odd pixel goes above the window.
    const int y = (desk - 370) / 2;
    // Translated so that a desktop that does not start at (0, 0) is handled too.
    QCOMPARE(w->frameGeometry(), QRect(160, desk - y - 370, 480, 370).translated(desktopRect().topLeft()));
    // Opening a test locks the main menu, all but Exit.
    QVERIFY(menuLocked());
    QVERIFY(main_->menuItem(ids::cmd::exit)->isEnabled());

    // The test's own help, shown at once.
    auto* help = w->findChild<HelpWindow*>();
    QVERIFY(help);
    QCOMPARE(help->helpTable(), std::uint32_t(ids::help::testTable));
    QCOMPARE(help->libraries(), QStringLiteral("DUROZEVE.HLP"));
    QCOMPARE(help->title(), QStringLiteral("Help for vocabulary program"));
    QCOMPARE(help->shownPanel(), int(ids::panel::testWindow));

    auto* notebook = control<QTabWidget>(w, ids::win::testNotebook);
    QVERIFY(notebook);
    QCOMPARE(notebook->tabPosition(), QTabWidget::South);
    QCOMPARE(notebook->count(), 15);

    // Every page as the module gives its question.
    ProcedureAddress<GETType> get(ranges::ordinal(std::uint32_t(range), ranges::Operation::testQuestion),
                                  ranges::moduleName(std::uint32_t(range)).c_str());
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(notebook->tabText(i), QString::number(i + 1));
        QCOMPARE(notebook->widget(i), page(w, i));
        // One question buffer: the question line at offset 0, and choice k at offset 50 * (k + 1),
        // so choice 0 at 50 and choice 4 at 250. The buffer is zeroed first, so each string ends
        // inside it.
        char q[avocab_question_size] = {};
        get(std::uint32_t(range), std::uint32_t(i), q);
        QCOMPARE(questionLine(w, i), QString::fromLatin1(q));
        QVERIFY(questionLine(w, i).startsWith(QString::number(i + 1) + QStringLiteral(". ")));
        for (int k = 0; k < 5; ++k)
            QCOMPARE(choice(w, i, k)->text(), QString::fromLatin1(q + 50 * (k + 1)));
        QCOMPARE(choice(w, i, 5)->text(), QStringLiteral("(No answer)"));
        auto* group = choice(w, i, 0)->group();
        QVERIFY(group);
        // No choice is checked when a page is built; -1 is QButtonGroup's "none".
        QCOMPARE(group->checkedId(), -1);
        // The six choices have the ids 0 to 5 in order, so a checked id is the choice index that
        // is compared with the key.
        for (int k = 0; k < 6; ++k)
            QCOMPARE(group->id(choice(w, i, k)), k);
        // The page buttons are found by object name, the number of their command id.
        QCOMPARE(page(w, i)->findChild<QPushButton*>(QString::number(ids::cmd::testFinished))->text(),
                 QStringLiteral("&Finished"));
        QCOMPARE(page(w, i)->findChild<QPushButton*>(QString::number(ids::cmd::testQuit))->text(),
                 QStringLiteral("&Quit"));
        QCOMPARE(status(w, i), QString());
    }
    // Building the window raised no message box.
    QVERIFY(boxes_.isEmpty());
}

void TestTest::quitClosesAndUnlocks()
{
    createUserRecord(user);
    openMain();
    QPointer<ATestWindow> w = openTest(0);
    QVERIFY(w);
    // A choice is made, and a page other than the first is on top when Quit is pressed; neither
    // may lead to anything being written.
    choose(w, 0, 1);
    showPage(w, 7);
    QVERIFY(press(w, ids::cmd::testQuit));
    QTRY_VERIFY(w.isNull());
    QVERIFY(menuUnlocked());
    // Nothing recorded by quitting.
    QCOMPARE(snapshot(stores::scores).value(QLatin1String(userrecord::tests)), QStringLiteral("0"));
    QVERIFY(!hasApplication(stores::levels));
    QVERIFY(!hasApplication(stores::missed));
}

void TestTest::finishedScoresAndRecords_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("picks"); // one letter per page, see Pick
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("answered");
    // No answer does not count as answered: "RN" gives 1 of 1.
    QTest::newRow("nothing answered") << 0 << QStringLiteral("...............") << 0 << 0;
    QTest::newRow("no answer and a right answer") << 1 << QStringLiteral("RN.............") << 1 << 1;
    QTest::newRow("all right") << 2 << QStringLiteral("RRRRRRRRRRRRRRR") << 15 << 15;
    // Twelve right, two wrong and one page left alone: 12 of 14.
    QTest::newRow("12 of 14") << 1 << QStringLiteral("RRRRRRWRRRRRRW.") << 12 << 14;
    QTest::newRow("all no answer") << 0 << QStringLiteral("NNNNNNNNNNNNNNN") << 0 << 0;
}

void TestTest::finishedScoresAndRecords()
{
    QFETCH(int, range);
    QFETCH(QString, picks);
    QFETCH(int, correct);
    QFETCH(int, answered);
    createUserRecord(user);
    {
        Profile scores(stores::scores);
        scores.addOrReplaceElementWithKey(QLatin1String(userrecord::tests), 3, user);
        scores.addOrReplaceElementWithKey(QLatin1String(userrecord::correct), 20, user);
        scores.addOrReplaceElementWithKey(QLatin1String(userrecord::answered), 30, user);
    }
    openMain();
    const auto key = answerKey(std::uint32_t(range));
    ATestWindow* w = openTest(range);
    QVERIFY(w);
    answer(w, picks, key);
    // Finished is pressed from a page in the middle; every page carries the button.
    showPage(w, 4);
    QVERIFY(press(w, ids::cmd::testFinished));

    // Verdicts with the right letter on every page.
    for (int i = 0; i < 15; ++i) {
        // The two texts differ by more than one word: the incorrect one has two spaces before
        // "correct". Pages that were left alone or given no answer get the incorrect verdict too.
        const QString expected = (picks.at(i) == QLatin1Char(Right) ? QStringLiteral("Correct. correct answer:")
                                                                    : QStringLiteral("Incorrect.  correct answer:"))
                                 + letter(key[std::size_t(i)]);
        QCOMPARE(status(w, i), expected);
    }

    // The result window: lines and arms.
    AResultWindow* result = resultOf(w);
    QVERIFY(result);
    QVERIFY(result->isVisible());
    QCOMPARE(result->findChild<QLabel*>(QString::number(ids::win::resultCorrectLabel))->text(),
             QStringLiteral("Number of Correct Answers: %1").arg(correct));
    QCOMPARE(result->findChild<QLabel*>(QString::number(ids::win::resultAnsweredLabel))->text(),
             QStringLiteral("Number of Answered Questions: %1").arg(answered));
    // The arm of each gauge stands on the tick of its count.
    QCOMPARE(int(result->findChild<ProgressIndicator*>(QString::number(ids::win::resultCorrectGauge))->armTickOffset()),
             correct);
    QCOMPARE(
        int(result->findChild<ProgressIndicator*>(QString::number(ids::win::resultAnsweredGauge))->armTickOffset()),
        answered);

    // Recorded: level 2, the totals, the options and the last range.
    QCOMPARE(stored(stores::levels, rangeKey(std::uint32_t(range))), 2);
    // Three tests before this one: 4.
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::tests)), 4);
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::correct)), 20 + correct);
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::answered)), 30 + answered);
    // LastRange holds the range number, not the list row that was tested.
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::lastRange)),
             std::int32_t(ranges::numberOf(std::uint32_t(range))));
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::cheat)), 0);
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::tabulate)), 1);

    // Missed words: exactly the words of the wrong choices.
    QMap<QString, QString> expectedMissed;
    for (int i = 0; i < 15; ++i)
        if (picks.at(i) == QLatin1Char(Wrong))
            expectedMissed.insert(wordOf(questionLine(w, i)), QStringLiteral("1"));
    QCOMPARE(snapshot(stores::missed), expectedMissed);

    // The tested range shows level 2 at once.
    QVERIFY(showsIcon(main_->cursoredRange(), levelIcon(2)));
    QVERIFY(boxes_.isEmpty());
}

void TestTest::wrongChoiceRaisesMissedCount()
{
    createUserRecord(user);
    openMain();
    const auto key = answerKey(0);
    ATestWindow* w = openTest(0);
    // Read before anything is answered; the first word of range 0 is "abolish".
    const QString first = wordOf(questionLine(w, 0));
    const QString second = wordOf(questionLine(w, 1));
    QCOMPARE(first, QStringLiteral("abolish"));
    {
        Profile missed(stores::missed);
        missed.addOrReplaceElementWithKey(first, 3, user);
        missed.addOrReplaceElementWithKey(QStringLiteral("abase"), 2, user);
    }
    answer(w, QStringLiteral("WWR"), key);
    QVERIFY(press(w, ids::cmd::testFinished));
    // An existing count goes up by one (3 to 4), a new word starts at 1, and a word not in this
    // test keeps its count.
    QCOMPARE(stored(stores::missed, first), 4);
    QCOMPARE(stored(stores::missed, second), 1);
    QCOMPARE(stored(stores::missed, QStringLiteral("abase")), 2);
    QCOMPARE(snapshot(stores::missed).size(), 3);
}

void TestTest::tabulateUncheckedNeverCounts()
{
    createUserRecord(user);
    openMain();
    const auto key = answerKey(1);
    ATestWindow* w = openTest(1);
    // Taken after the window is open and before Tabulate is unchecked.
    const auto scoresBefore = snapshot(stores::scores);
    answer(w, QStringLiteral("RWRWN"), key);
    // Unchecked after the window was built and before Finished; the window still shows everything
    // and writes nothing.
    setOption(ids::cmd::tabulate, false);
    QVERIFY(press(w, ids::cmd::testFinished));

    // Shown as always...
    QVERIFY(resultOf(w));
    QCOMPARE(status(w, 0), QStringLiteral("Correct. correct answer:") + letter(key[0]));
    QCOMPARE(status(w, 1), QStringLiteral("Incorrect.  correct answer:") + letter(key[1]));
    QVERIFY(showsIcon(main_->cursoredRange(), levelIcon(2)));
    // ...but nothing written.
    QCOMPARE(snapshot(stores::scores), scoresBefore);
    QVERIFY(!hasApplication(stores::levels));
    QVERIFY(!hasApplication(stores::missed));

    // Checked again: the window still never counts.
    closeResult(w);
    setOption(ids::cmd::tabulate, true);
    QVERIFY(press(w, ids::cmd::testFinished));
    QVERIFY(resultOf(w));
    QCOMPARE(snapshot(stores::scores), scoresBefore);
    QVERIFY(!hasApplication(stores::levels));
    QVERIFY(!hasApplication(stores::missed));
}

void TestTest::seeAnswerStopsCounting()
{
    createUserRecord(user);
    openMain();
    // Cheat mode on before the window is built, so its pages get See Answer and Clear Answer.
    setOption(ids::cmd::cheat, true);
    const auto key = answerKey(0);
    ATestWindow* w = openTest(0);

    // Unanswered page: "Wrong."; right answer: "Correct."; cleared: empty.
    showPage(w, 3);
    QVERIFY(press(w, ids::cmd::testSeeAnswer));
    QCOMPARE(status(w, 3), QStringLiteral("Wrong. Answer:") + letter(key[3]));
    choose(w, 3, 5);
    QVERIFY(press(w, ids::cmd::testSeeAnswer));
    QCOMPARE(status(w, 3), QStringLiteral("Wrong. Answer:") + letter(key[3]));
    choose(w, 3, int(key[3]));
    QVERIFY(press(w, ids::cmd::testSeeAnswer));
    QCOMPARE(status(w, 3), QStringLiteral("Correct. Answer:") + letter(key[3]));
    QCOMPARE(status(w, 2), QString());
    QVERIFY(press(w, ids::cmd::testClearAnswer));
    QCOMPARE(status(w, 3), QString());

    // Once an answer has been seen, Finished writes nothing, even for answers given afterwards.
    const auto scoresBefore = snapshot(stores::scores);
    answer(w, QStringLiteral("WWW"), key);
    QVERIFY(press(w, ids::cmd::testFinished));
    QVERIFY(resultOf(w));
    QCOMPARE(snapshot(stores::scores), scoresBefore);
    QVERIFY(!hasApplication(stores::levels));
    QVERIFY(!hasApplication(stores::missed));
}

void TestTest::finishedWaitsForResultWindow()
{
    createUserRecord(user);
    openMain();
    const auto key = answerKey(0);
    ATestWindow* w = openTest(0);
    answer(w, QStringLiteral("RRW"), key);
    QVERIFY(press(w, ids::cmd::testFinished));
    QCOMPARE(w->findChildren<AResultWindow*>().size(), 1);
    QPointer<AResultWindow> first = resultOf(w);

    // While it is open: nothing, whatever the answers now.
    choose(w, 5, int(key[5]));
    QVERIFY(press(w, ids::cmd::testFinished));
    QCOMPARE(w->findChildren<AResultWindow*>().size(), 1);
    QCOMPARE(status(w, 5), QStringLiteral("Incorrect.  correct answer:") + letter(key[5]));

    // Once it is gone: scored again, a new result, nothing recorded twice.
    closeResult(w);
    // Scored again: page 5 now counts, 3 correct. The stores keep the first scoring only: 1 test,
    // 2 correct, 3 answered.
    QVERIFY(press(w, ids::cmd::testFinished));
    QCOMPARE(w->findChildren<AResultWindow*>().size(), 1);
    QVERIFY(resultOf(w) != first);
    QCOMPARE(status(w, 5), QStringLiteral("Correct. correct answer:") + letter(key[5]));
    QCOMPARE(resultOf(w)->findChild<QLabel*>(QString::number(ids::win::resultCorrectLabel))->text(),
             QStringLiteral("Number of Correct Answers: 3"));
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::tests)), 1);
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::correct)), 2);
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::answered)), 3);
    QCOMPARE(stored(stores::missed, wordOf(questionLine(w, 2))), 1);
}

void TestTest::twoWindowsShareLockAndKeepOwnKeys()
{
    createUserRecord(user);
    openMain();
    const auto key0 = answerKey(0);
    const auto key1 = answerKey(1);
    // Different keys, so scoring the first window against the second's key would show.
    QVERIFY(key0 != key1);
    ATestWindow* first = openTest(0);
    // Another secondary window going away re-enables the menu.
    main_->unlockMainMenu();
    ATestWindow* second = openTest(1);
    QVERIFY(first && second && first != second);

    // The first window scores against its own range's key, although the
    // second was built after it.
    answer(first, QStringLiteral("RRRRRRRRRRRRRRR"), key0);
    QVERIFY(press(first, ids::cmd::testFinished));
    QVERIFY(resultOf(first));
    QCOMPARE(resultOf(first)->findChild<QLabel*>(QString::number(ids::win::resultCorrectLabel))->text(),
             QStringLiteral("Number of Correct Answers: 15"));

    // One lock for both windows.
    QVERIFY(press(second, ids::cmd::testFinished));
    QVERIFY(!resultOf(second));
    QCOMPARE(status(second, 0), QString());

    closeResult(first);
    answer(second, QStringLiteral("R"), key1);
    QVERIFY(press(second, ids::cmd::testFinished));
    QVERIFY(resultOf(second));
    QCOMPARE(status(second, 0), QStringLiteral("Correct. correct answer:") + letter(key1[0]));
    // Two tests recorded, 15 + 1 correct, and the range of the last one.
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::tests)), 2);
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::correct)), 16);
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::lastRange)), std::int32_t(ranges::numberOf(1)));
}

void TestTest::closingTestClosesItsResult()
{
    createUserRecord(user);
    openMain();
    QPointer<ATestWindow> first = openTest(0);
    main_->unlockMainMenu();
    QPointer<ATestWindow> second = openTest(2);
    QVERIFY(press(first, ids::cmd::testFinished));
    QPointer<AResultWindow> result = resultOf(first);
    QVERIFY(result);

    // Quitting the test also deletes its open result window, which is its child, and unlocks the
    // menu.
    QVERIFY(press(first, ids::cmd::testQuit));
    QTRY_VERIFY(first.isNull());
    QVERIFY(result.isNull());
    QVERIFY(menuUnlocked());

    // The lock went with it.
    QVERIFY(press(second, ids::cmd::testFinished));
    QVERIFY(resultOf(second));
}

void TestTest::cheatButtonsFixedAtConstruction_data()
{
    QTest::addColumn<bool>("cheat");
    QTest::newRow("without cheat mode") << false;
    QTest::newRow("with cheat mode") << true;
}

void TestTest::cheatButtonsFixedAtConstruction()
{
    QFETCH(bool, cheat);
    createUserRecord(user);
    openMain();
    setOption(ids::cmd::cheat, cheat);
    ATestWindow* w = openTest(0);
    // Changed after construction: the open window keeps the buttons it was built with.
    setOption(ids::cmd::cheat, !cheat);
    for (int i = 0; i < 15; ++i) {
        auto* see = page(w, i)->findChild<QPushButton*>(QString::number(ids::cmd::testSeeAnswer));
        auto* clear = page(w, i)->findChild<QPushButton*>(QString::number(ids::cmd::testClearAnswer));
        QCOMPARE(see != nullptr, cheat);
        QCOMPARE(clear != nullptr, cheat);
        if (cheat) {
            QCOMPARE(see->text(), QStringLiteral("&See Answer"));
            QCOMPARE(clear->text(), QStringLiteral("&Clear Answer"));
        }
    }
    main_->unlockMainMenu();
    ATestWindow* later = openTest(1);
    // A window built later follows the new option.
    QCOMPARE(page(later, 0)->findChild<QPushButton*>(QString::number(ids::cmd::testSeeAnswer)) != nullptr, !cheat);
}

void TestTest::answerKeyFallbackMatchesNoAnswer()
{
    // The second module holds range indexes 3 to 52 only.
    if (DynamicLibrary::findModule("LXRNATW2").empty())
        QSKIP("the second word database module is not built");
    createUserRecord(user);
    openMain();
    // Range index 53 lies outside the module's ranges, so no question has a word.
    auto* w = new ATestWindow(main_, 53, nullptr, 15);
    QVERIFY(w->isVisible());
    // No question text for such a range.
    QCOMPARE(questionLine(w, 0), QString());
    choose(w, 0, 5);
    choose(w, 1, 0); // a choice with no word behind it
    QVERIFY(press(w, ids::cmd::testFinished));
    // Every page's key falls back to 5, the "(No answer)" index, so "(No answer)" on page 0 is
    // scored correct and every other page incorrect, with "F" as the letter.
    QCOMPARE(status(w, 0), QStringLiteral("Correct. correct answer:F"));
    QCOMPARE(status(w, 1), QStringLiteral("Incorrect.  correct answer:F"));
    QCOMPARE(status(w, 2), QStringLiteral("Incorrect.  correct answer:F"));
    QCOMPARE(resultOf(w)->findChild<QLabel*>(QString::number(ids::win::resultCorrectLabel))->text(),
             QStringLiteral("Number of Correct Answers: 1"));
    QCOMPARE(resultOf(w)->findChild<QLabel*>(QString::number(ids::win::resultAnsweredLabel))->text(),
             QStringLiteral("Number of Answered Questions: 1"));
    // The wrong choice on page 1 adds no missed word.
    QVERIFY(!hasApplication(stores::missed));
    QVERIFY(boxes_.isEmpty());
}

void TestTest::incompleteRecordIsCompleted_data()
{
    QTest::addColumn<bool>("withOption");
    QTest::newRow("no record at all") << false;
    QTest::newRow("only an option written") << true;
}

void TestTest::incompleteRecordIsCompleted()
{
    QFETCH(bool, withOption);
    // The default user, who has no record of its own here.
    const QString name = QString::fromLatin1(defaultUserName);
    if (withOption) {
        // Only Cheat is in the record before the test.
        Profile scores(stores::scores);
        scores.addOrReplaceElementWithKey(QLatin1String(userrecord::cheat), 0, name);
    }
    openMain(name);
    const auto key = answerKey(2);
    ATestWindow* w = openTest(2);
    QVERIFY(w);
    answer(w, QStringLiteral("RRW"), key);
    QVERIFY(press(w, ids::cmd::testFinished));
    QVERIFY(resultOf(w));
    QVERIFY(boxes_.isEmpty());

    // After one test the user has a whole record: the totals, the last range and both options.
    const auto record = snapshot(stores::scores, name);
    QCOMPARE(record.value(QLatin1String(userrecord::tests)), QStringLiteral("1"));
    QCOMPARE(record.value(QLatin1String(userrecord::correct)), QStringLiteral("2"));
    QCOMPARE(record.value(QLatin1String(userrecord::answered)), QStringLiteral("3"));
    // LastRange is written as the range's key, the same key the level is stored under.
    QCOMPARE(record.value(QLatin1String(userrecord::lastRange)), rangeKey(2));
    QCOMPARE(record.value(QLatin1String(userrecord::cheat)), QStringLiteral("0"));
    QCOMPARE(record.value(QLatin1String(userrecord::tabulate)), QStringLiteral("1"));
    QCOMPARE(stored(stores::levels, rangeKey(2), name), 2);
}

void TestTest::missingModuleIsReported()
{
    createUserRecord(user);
    openMain();
    QTemporaryDir empty;
    const QByteArray saved = qgetenv("LEXORIN_MODULE_PATH");
    // The module path is pointed at an empty folder only while the test is opened; the original
    // value is put back before anything that might skip.
    qputenv("LEXORIN_MODULE_PATH", empty.path().toUtf8());
    // Where the module is still found, the test window would open normally, so the case cannot be
    // checked here.
    const bool found = !DynamicLibrary::findModule("LXRNATW1").empty();
    QPointer<ATestWindow> w;
    if (!found)
        w = openTest(0);
    qputenv("LEXORIN_MODULE_PATH", saved);
    if (found)
        QSKIP("the module is found beside the test program");

    // A single box, naming the module in either of the two forms of its name.
    QCOMPARE(boxes_.size(), 1);
    QVERIFY2(boxes_.first().text.contains(QStringLiteral("LXRNATW1"), Qt::CaseInsensitive)
                 || boxes_.first().text.contains(QStringLiteral("liblxrnatw1")),
             qPrintable(boxes_.first().text));
    // The window that could not read its module closes itself and frees the menu.
    QTRY_VERIFY(w.isNull());
    QVERIFY(menuUnlocked());
    // The program goes on: the next test opens.
    QVERIFY(openTest(0));
}

void TestTest::storeFailureAtFinishedIsReported()
{
    createUserRecord(user);
    openMain();
    const auto key = answerKey(0);
    QPointer<ATestWindow> w = openTest(0);
    QPointer<ATestWindow> other;
    answer(w, QStringLiteral("W"), key);

    // The data directory cannot be created below a plain file.
    const QString blocker = data_->path() + QStringLiteral("/blocker");
    {
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QByteArray saved = qgetenv("LEXORIN_DATA_DIR");
    // Set only around the press, so the stores cannot be reached when Finished writes.
    qputenv("LEXORIN_DATA_DIR", (blocker + QStringLiteral("/data")).toUtf8());
    QVERIFY(press(w, ids::cmd::testFinished));
    qputenv("LEXORIN_DATA_DIR", saved);

    QCOMPARE(boxes_.size(), 1);
    // The box names the missed-words store; the single wrong pick gives a word to write.
    QVERIFY2(boxes_.first().text.contains(QStringLiteral("LXRNWMST.INI")), qPrintable(boxes_.first().text));
    QTRY_VERIFY(w.isNull());
    QVERIFY(menuUnlocked());
    // The lock is free again for the next test.
    other = openTest(1);
    QVERIFY(press(other, ids::cmd::testFinished));
    QVERIFY(resultOf(other));
}

// A write failing anywhere in the result leaves none of it: retaking the
// test then counts each missed word once. Every key that "&Finished"
// writes fails in turn, the whole user record among them for a user who
// has none yet (the default user whose first user dialog is still open).
void TestTest::resultIsRecordedWholeOrNotAtAll_data()
{
    // A condition on the row to be written; writes matching it fail.
    QTest::addColumn<QString>("failing"); // condition on the new row of entry
    QTest::addColumn<bool>("hasRecord");
    const QList<std::pair<const char*, QString>> writes = {
        // Not the first missed word: one is written by then.
        {"second missed word", "NEW.store_folded = 'lxrnwmst.ini' AND NEW.key_folded <> 'abolish'"},
        {"level", "NEW.store_folded = 'lxrnwlvl.ini' AND NEW.key_folded = '4896'"},
        {"Cheat", "NEW.store_folded = 'lxrnwsco.ini' AND NEW.key_folded = 'cheat'"},
        {"Tabulate", "NEW.store_folded = 'lxrnwsco.ini' AND NEW.key_folded = 'tabulate'"},
        {"Tests", "NEW.store_folded = 'lxrnwsco.ini' AND NEW.key_folded = 'tests'"},
        {"Correct", "NEW.store_folded = 'lxrnwsco.ini' AND NEW.key_folded = 'correct'"},
        {"Answered", "NEW.store_folded = 'lxrnwsco.ini' AND NEW.key_folded = 'answered'"},
        {"LastRange", "NEW.store_folded = 'lxrnwsco.ini' AND NEW.key_folded = 'lastrange'"},
    };
    // Each write is made to fail once for a user with a record and once for a user with none.
    for (const auto& [name, condition] : writes) {
        QTest::addRow("%s", name) << condition << true;
        QTest::addRow("%s, no user record yet", name) << condition << false;
    }
}

void TestTest::resultIsRecordedWholeOrNotAtAll()
{
    QFETCH(QString, failing);
    QFETCH(bool, hasRecord);
    // "User1" has no record, so the whole record is written at Finished and can fail with the
    // rest.
    const QString name = hasRecord ? user : QStringLiteral("User1");
    if (hasRecord)
        createUserRecord(name);
    openMain(name);
    const auto key = answerKey(0);
    // Taken before failing writes start, so it is what the failed result must leave behind.
    const auto scoresBefore = snapshot(stores::scores, name);
    FailingWrites failure(failing);
    QPointer<ATestWindow> w = openTest(0);
    QCOMPARE(wordOf(questionLine(w, 0)), QStringLiteral("abolish"));
    answer(w, QStringLiteral("WWR"), key);
    QVERIFY(press(w, ids::cmd::testFinished));
    QCOMPARE(boxes_.size(), 1);
    QVERIFY2(boxes_.first().text.contains(QStringLiteral("disk full (simulated)")), qPrintable(boxes_.first().text));
    QTRY_VERIFY(w.isNull());
    // Neither the first missed word, nor the level, nor any total is left by the failed result.
    QCOMPARE(snapshot(stores::missed, name), (QMap<QString, QString> {}));
    QCOMPARE(snapshot(stores::levels, name), (QMap<QString, QString> {}));
    QCOMPARE(snapshot(stores::scores, name), scoresBefore);

    // Writes go through again; the retake must count each missed word once, not twice.
    failure.stop();
    w = openTest(0);
    answer(w, QStringLiteral("WWR"), key);
    QVERIFY(press(w, ids::cmd::testFinished));
    // Still the one box from the failed attempt.
    QCOMPARE(boxes_.size(), 1);
    QCOMPARE(snapshot(stores::missed, name),
             (QMap<QString, QString> {{wordOf(questionLine(w, 0)), "1"}, {wordOf(questionLine(w, 1)), "1"}}));
    QCOMPARE(stored(stores::levels, rangeKey(0), name), 2);
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::tests), name), 1);
    QCOMPARE(stored(stores::scores, QLatin1String(userrecord::lastRange), name), 4896);
    // Six keys: the totals, LastRange, Cheat and Tabulate.
    QCOMPARE(snapshot(stores::scores, name).size(), 6);
}

// Another trainer of the same user counts missed words at the same time:
// every count of both arrives.
void TestTest::resultsAddUpWithAnotherTrainer()
{
    constexpr int tests = 6;
    createUserRecord(user);
    openMain();
    const auto key = answerKey(0);
    QStringList words;
    {
        // A first window is used only to read the 15 words of range 0; it is deleted at once.
        QPointer<ATestWindow> w = openTest(0);
        for (int i = 0; i < 15; ++i)
            words << wordOf(questionLine(w, i));
        delete w.data();
    }

    QProcess other;
    // The other trainer adds to the counts of the same 15 words, for the same user, while the
    // tests below write.
    other.start(profileChildProgram(), QStringList {"add", stores::missed, user} + words);
    // Its first output shows that it is running before the tests start.
    QVERIFY2(other.waitForReadyRead(30000), other.readAllStandardError().constData());
    for (int t = 0; t < tests; ++t) {
        QPointer<ATestWindow> w = openTest(0);
        // All wrong: each test adds 1 to each of the 15 words.
        answer(w, QStringLiteral("WWWWWWWWWWWWWWW"), key);
        QVERIFY(press(w, ids::cmd::testFinished));
        closeResult(w);
        delete w.data();
    }
    QVERIFY(boxes_.isEmpty());
    // Closing its input lets it end; its last output line is the number of rounds it made.
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(60000));
    QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
    const QList<QByteArray> rounds = other.readAllStandardOutput().trimmed().split('\n');
    const int theirs = rounds.last().toInt();

    int total = 0;
    for (const QString& count : snapshot(stores::missed))
        total += count.toInt();
    // Each round of theirs and each test adds 15: with 40 rounds, 15 x 40 + 15 x 6 = 690. Any lost
    // count would make the total smaller.
    QCOMPARE(total, 15 * theirs + 15 * tests);
}

void TestTest::mainWindowGoesWithOpenTest()
{
    createUserRecord(user);
    openMain();
    QPointer<ATestWindow> w = openTest(0);
    QVERIFY(press(w, ids::cmd::testFinished));
    QPointer<AResultWindow> result = resultOf(w);
    QVERIFY(result);
    // Ending the main window takes its test window and that window's result with it.
    session_->endMain();
    QVERIFY(w.isNull());
    QVERIFY(result.isNull());

    // A new main window's test scores again: the lock went too.
    openMain();
    // A test in the new main window scores, so no lock was left behind.
    QPointer<ATestWindow> again = openTest(1);
    QVERIFY(press(again, ids::cmd::testFinished));
    QVERIFY(resultOf(again));
}

void TestTest::resultWindowShowsCounts_data()
{
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("answered");
    QTest::newRow("0 of 0") << 0 << 0;
    QTest::newRow("12 of 14") << 12 << 14;
    QTest::newRow("15 of 15") << 15 << 15;
}

void TestTest::resultWindowShowsCounts()
{
    QFETCH(int, correct);
    QFETCH(int, answered);
    QWidget owner;
    // Built on its own, with the counts given directly, under a plain owner widget.
    QPointer<AResultWindow> w = new AResultWindow(&owner, std::uint32_t(correct), std::uint32_t(answered));
    QVERIFY(w->isVisible());
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), &owner);
    QCOMPARE(w->windowTitle(), QStringLiteral("Vocabulary User Results"));
    QCOMPARE(w->frameGeometry().size(), QSize(400, 300));
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));

    const struct {
        std::uint32_t label;
        std::uint32_t gauge;
        QString text;
        int value;
    } lines[] = {{ids::win::resultCorrectLabel, ids::win::resultCorrectGauge,
                  QStringLiteral("Number of Correct Answers: "), correct},
                 {ids::win::resultAnsweredLabel, ids::win::resultAnsweredGauge,
                  QStringLiteral("Number of Answered Questions: "), answered}};
    for (const auto& line : lines) {
        auto* label = control<QLabel>(w, line.label);
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->text(), line.text + QString::number(line.value));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        auto* gauge = control<ProgressIndicator>(w, line.gauge);
        QVERIFY(gauge && gauge->isVisible());
        // Sixteen ticks, labelled 0 to 15, one for each possible count.
        QCOMPARE(gauge->numberOfTicks(), 16u);
        QCOMPARE(gauge->shaftBreadth(), 25);
        for (std::uint32_t i = 0; i < 16; ++i)
            QCOMPARE(gauge->tickText(i), QString::number(i));
        QCOMPARE(int(gauge->armTickOffset()), line.value);
        // The arm's pixel is the pixel of the tick of its count.
        QCOMPARE(gauge->armPixelOffset(), gauge->tickPixel(std::uint32_t(line.value)));
        // The gauge sits under its line, inside the window.
        QVERIFY(gauge->geometry().top() >= label->geometry().bottom());
        QVERIFY(w->rect().contains(gauge->mapTo(w, gauge->rect().bottomRight())));
    }
    // The arms show the counts on the same scale.
    auto* c = w->findChild<ProgressIndicator*>(QString::number(ids::win::resultCorrectGauge));
    auto* a = w->findChild<ProgressIndicator*>(QString::number(ids::win::resultAnsweredGauge));
    // Both gauges share one scale, so correct is never drawn beyond answered.
    QCOMPARE(c->armRange(), a->armRange());
    QVERIFY(c->armPixelOffset() <= a->armPixelOffset());

    auto* quit = control<QPushButton>(w, ids::win::resultQuit);
    QCOMPARE(quit->text(), QStringLiteral("&Quit"));
    // Only the Quit id is a command of the window.
    QVERIFY(!w->command(ids::win::resultQuit - 1)); // an id beside Quit is no command
    QVERIFY(w->isVisible());
    QTest::mouseClick(quit, Qt::LeftButton);
    QTRY_VERIFY(w.isNull());
}

void TestTest::resultWindowLeavesMenuAlone()
{
    createUserRecord(user);
    openMain();
    QPointer<ATestWindow> w = openTest(0);
    QVERIFY(menuLocked());
    // Neither opening nor closing the result window changes the lock; the test window stays open.
    QVERIFY(press(w, ids::cmd::testFinished));
    QVERIFY(resultOf(w));
    QVERIFY(menuLocked());
    closeResult(w);
    QVERIFY(menuLocked());
    QVERIFY(w);
}

// A full QApplication, since the tests show windows, click widgets and spin the event loop.
QTEST_MAIN(TestTest)
#include "test_test.moc"
