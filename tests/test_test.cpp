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
#include "progressindicator.h"
#include "geometry.h"
#include "helpwindow.h"
#include "lxresources.h"
#include "messagebox.h"
#include "profile.h"
#include "testsupport.h"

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
const QString user = QStringLiteral("Tester");
const std::uint32_t lockedItems[] = {5409, 5380, 5384, 5392, 5424, 5472, 5408, 5440};

// What a page is given in a scenario.
enum Pick : char { None = '.', Right = 'R', Wrong = 'W', NoAnswer = 'N' };

std::array<std::uint32_t, 15> answerKey(std::uint32_t range)
{
    std::array<std::uint32_t, 15> key{};
    const char* module = range < 3 ? "LXRNATW1" : "LXRNATW2";
    ProcedureAddress<ANSType> fn(range < 3 ? 1 : 2, module);
    fn(range, key.data());
    return key;
}

QString letter(std::uint32_t key)
{
    return QString(QChar(char16_t(u'A' + key)));
}

// The range object shows the icon of that id (true when the program has
// no icon images to compare).
bool showsIcon(const QListWidgetItem* item, std::uint32_t id)
{
    const QIcon wanted = resIcon(id);
    if (wanted.isNull())
        return true;
    const QImage shown = item->icon().pixmap(16, 16).toImage();
    return !shown.isNull() && shown == wanted.pixmap(16, 16).toImage();
}

QString wordOf(const QString& questionLine)
{
    return questionLine.section(QLatin1Char(' '), 1);
}

void createUserRecord(const QString& name)
{
    Profile scores(QString::fromLatin1(lexrnsco_ini));
    scores.addOrReplaceElementWithKey(QStringLiteral("Tests"), 0, name);
    scores.addOrReplaceElementWithKey(QStringLiteral("Correct"), 0, name);
    scores.addOrReplaceElementWithKey(QStringLiteral("Answered"), 0, name);
    scores.addOrReplaceElementWithKey(QStringLiteral("LastRange"), 4896, name);
    scores.addOrReplaceElementWithKey(QStringLiteral("Cheat"), 0, name);
    scores.addOrReplaceElementWithKey(QStringLiteral("Tabulate"), 1, name);
}

std::int32_t stored(const char* store, const QString& key, const QString& app = user)
{
    Profile p(QString::fromLatin1(store));
    if (!p.containsApplication(app) || !p.containsKeyName(key, app))
        return -1;
    return p.integerWithKey(key, app);
}

bool hasApplication(const char* store, const QString& app = user)
{
    return Profile(QString::fromLatin1(store)).containsApplication(app);
}

// Every key of an application, with its value, to compare before and after.
QMap<QString, QString> snapshot(const char* store, const QString& app = user)
{
    QMap<QString, QString> all;
    Profile p(QString::fromLatin1(store));
    Profile::Cursor c(p, app);
    for (c.setToFirst(); c.isValid(); c.setToNext()) {
        const QString key = p.applicationOrKeyAt(c);
        all.insert(key, p.elementWithKey(key, app));
    }
    return all;
}
} // namespace

class TestTest : public QObject {
    Q_OBJECT
private slots:
    void init();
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
    void resultIsRecordedWholeOrNotAtAll();
    void resultsAddUpWithAnotherTrainer();

    void mainWindowGoesWithOpenTest();

    void resultWindowShowsCounts_data();
    void resultWindowShowsCounts();
    void resultWindowLeavesMenuAlone();

private:
    void openMain(const QString& name = user);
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

    std::unique_ptr<FreshDataDir> data_;
    QPointer<AVocabularyWindow> main_;
    QPointer<ACopyrightWindow> copyright_;
    QList<MessageBoxCall> boxes_;
};

void TestTest::init()
{
    data_ = std::make_unique<FreshDataDir>();
    boxes_.clear();
    setMessageBoxHook([this](const MessageBoxCall& call) {
        boxes_.append(call);
        return MsgResult::Ok;
    });
}

void TestTest::cleanup()
{
    if (main_) {
        // Secondary windows first, as a user closes them.
        for (ATestWindow* w : main_->findChildren<ATestWindow*>())
            delete w;
        delete main_.data();
    }
    delete copyright_.data();
    copyright_ = nullptr;
    setMessageBoxHook(nullptr);
    data_.reset();
}

void TestTest::openMain(const QString& name)
{
    // As the program starts: the start-up window, then "&Continue".
    delete copyright_.data();
    main_ = new AVocabularyWindow(2062, QStringLiteral("/U") + name);
    copyright_ = new ACopyrightWindow(2050, main_);
    QTest::mouseClick(copyright_->continueButton, Qt::LeftButton);
    QVERIFY(main_->menuItem(5392));
    QCOMPARE(main_->userName, name);
}

ATestWindow* TestTest::openTest(int rangeIndex)
{
    const QList<ATestWindow*> before = main_->findChildren<ATestWindow*>();
    main_->cnrCtl->setCurrentRow(rangeIndex);
    main_->menuItem(5392)->setEnabled(true);
    main_->menuItem(5392)->trigger();
    for (ATestWindow* w : main_->findChildren<ATestWindow*>())
        if (!before.contains(w))
            return w;
    return nullptr;
}

QWidget* TestTest::page(ATestWindow* w, int i) const
{
    return w->findChild<QWidget*>(QString::number(4112 + 16 * i));
}

QRadioButton* TestTest::choice(ATestWindow* w, int i, int k) const
{
    return page(w, i)->findChild<QRadioButton*>(QString::number(4112 + 16 * i + 1 + k));
}

QString TestTest::status(ATestWindow* w, int i) const
{
    return page(w, i)->findChild<QLabel*>(QStringLiteral("statusLine"))->text();
}

QString TestTest::questionLine(ATestWindow* w, int i) const
{
    return page(w, i)->findChild<QLabel*>(QStringLiteral("0"))->text();
}

void TestTest::showPage(ATestWindow* w, int i)
{
    auto* notebook = w->findChild<QTabWidget*>(QStringLiteral("2090"));
    QTabBar* tabs = notebook->tabBar();
    // Click the tab as a user would; far tabs may sit behind the scroll buttons.
    if (tabs->tabRect(i).intersects(tabs->rect()) && tabs->isVisible())
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    if (notebook->currentIndex() != i)
        notebook->setCurrentIndex(i);
    QCOMPARE(notebook->currentIndex(), i);
}

void TestTest::choose(ATestWindow* w, int i, int k)
{
    showPage(w, i);
    QRadioButton* button = choice(w, i, k);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    QVERIFY(button->isChecked());
}

bool TestTest::press(ATestWindow* w, std::uint32_t id)
{
    auto* notebook = w->findChild<QTabWidget*>(QStringLiteral("2090"));
    auto* button = notebook->currentWidget()->findChild<QPushButton*>(QString::number(id));
    if (!button)
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

void TestTest::answer(ATestWindow* w, const QString& picks, const std::array<std::uint32_t, 15>& key)
{
    for (int i = 0; i < 15 && i < picks.size(); ++i) {
        switch (picks.at(i).toLatin1()) {
        case Right: choose(w, i, int(key[std::size_t(i)])); break;
        case Wrong: choose(w, i, int((key[std::size_t(i)] + 1) % 5)); break;
        case NoAnswer: choose(w, i, 5); break;
        default: break;
        }
    }
}

AResultWindow* TestTest::resultOf(ATestWindow* w) const
{
    return w->findChild<AResultWindow*>();
}

void TestTest::closeResult(ATestWindow* w)
{
    QPointer<AResultWindow> result = resultOf(w);
    QVERIFY(result);
    QTest::mouseClick(result->findChild<QPushButton*>(QStringLiteral("2078")), Qt::LeftButton);
    QTRY_VERIFY(result.isNull());
}

void TestTest::setOption(std::uint32_t id, bool checked)
{
    QAction* item = main_->menuItem(id);
    if (item->isChecked() != checked)
        item->setChecked(checked);
}

bool TestTest::menuLocked() const
{
    for (std::uint32_t id : lockedItems)
        if (main_->menuItem(id)->isEnabled())
            return false;
    return true;
}

bool TestTest::menuUnlocked() const
{
    for (std::uint32_t id : lockedItems)
        if (!main_->menuItem(id)->isEnabled())
            return false;
    return true;
}

void TestTest::buildsFifteenPages_data()
{
    QTest::addColumn<int>("range");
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
    QCOMPARE(w->objectName(), QStringLiteral("2089"));
    QVERIFY(w->isWindow());
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    const int desk = desktopRect().height();
    const int y = (desk - 370) / 2;
    QCOMPARE(w->frameGeometry(), QRect(160, desk - y - 370, 480, 370).translated(desktopRect().topLeft()));
    QVERIFY(menuLocked());
    QVERIFY(main_->menuItem(5376)->isEnabled());

    // The test's own help, shown at once.
    auto* help = w->findChild<HelpWindow*>();
    QVERIFY(help);
    QCOMPARE(help->helpTable(), 6146u);
    QCOMPARE(help->libraries(), QStringLiteral("DUROZEVE.HLP"));
    QCOMPARE(help->title(), QStringLiteral("Help for vocabulary program"));
    QCOMPARE(help->shownPanel(), 180);

    auto* notebook = w->findChild<QTabWidget*>(QStringLiteral("2090"));
    QVERIFY(notebook);
    QCOMPARE(notebook->tabPosition(), QTabWidget::South);
    QCOMPARE(notebook->count(), 15);

    // Every page as the module gives its question.
    ProcedureAddress<GETType> get(3, "LXRNATW1");
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(notebook->tabText(i), QString::number(i + 1));
        QCOMPARE(notebook->widget(i), page(w, i));
        char q[avocab_question_size] = {};
        get(std::uint32_t(range), std::uint32_t(i), q);
        QCOMPARE(questionLine(w, i), QString::fromLatin1(q));
        QVERIFY(questionLine(w, i).startsWith(QString::number(i + 1) + QStringLiteral(". ")));
        for (int k = 0; k < 5; ++k)
            QCOMPARE(choice(w, i, k)->text(), QString::fromLatin1(q + 50 * (k + 1)));
        QCOMPARE(choice(w, i, 5)->text(), QStringLiteral("(No answer)"));
        auto* group = choice(w, i, 0)->group();
        QVERIFY(group);
        QCOMPARE(group->checkedId(), -1);
        for (int k = 0; k < 6; ++k)
            QCOMPARE(group->id(choice(w, i, k)), k);
        QCOMPARE(page(w, i)->findChild<QPushButton*>(QStringLiteral("5632"))->text(), QStringLiteral("&Finished"));
        QCOMPARE(page(w, i)->findChild<QPushButton*>(QStringLiteral("5633"))->text(), QStringLiteral("&Quit"));
        QCOMPARE(status(w, i), QString());
    }
    QVERIFY(boxes_.isEmpty());
}

void TestTest::quitClosesAndUnlocks()
{
    createUserRecord(user);
    openMain();
    QPointer<ATestWindow> w = openTest(0);
    QVERIFY(w);
    choose(w, 0, 1);
    showPage(w, 7);
    QVERIFY(press(w, 5633));
    QTRY_VERIFY(w.isNull());
    QVERIFY(menuUnlocked());
    // Nothing recorded by quitting.
    QCOMPARE(snapshot(lexrnsco_ini).value(QStringLiteral("Tests")), QStringLiteral("0"));
    QVERIFY(!hasApplication(lexrnlvl_ini));
    QVERIFY(!hasApplication(lexrnmst_ini));
}

void TestTest::finishedScoresAndRecords_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("picks"); // one letter per page, see Pick
    QTest::addColumn<int>("correct");
    QTest::addColumn<int>("answered");
    QTest::newRow("nothing answered") << 0 << QStringLiteral("...............") << 0 << 0;
    QTest::newRow("no answer and a right answer") << 1 << QStringLiteral("RN.............") << 1 << 1;
    QTest::newRow("all right") << 2 << QStringLiteral("RRRRRRRRRRRRRRR") << 15 << 15;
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
        Profile scores(QString::fromLatin1(lexrnsco_ini));
        scores.addOrReplaceElementWithKey(QStringLiteral("Tests"), 3, user);
        scores.addOrReplaceElementWithKey(QStringLiteral("Correct"), 20, user);
        scores.addOrReplaceElementWithKey(QStringLiteral("Answered"), 30, user);
    }
    openMain();
    const auto key = answerKey(std::uint32_t(range));
    ATestWindow* w = openTest(range);
    QVERIFY(w);
    answer(w, picks, key);
    showPage(w, 4);
    QVERIFY(press(w, 5632));

    // Verdicts with the right letter on every page.
    for (int i = 0; i < 15; ++i) {
        const QString expected = (picks.at(i) == QLatin1Char(Right) ? QStringLiteral("Correct. correct answer:")
                                                                    : QStringLiteral("Incorrect.  correct answer:"))
            + letter(key[std::size_t(i)]);
        QCOMPARE(status(w, i), expected);
    }

    // The result window: lines and arms.
    AResultWindow* result = resultOf(w);
    QVERIFY(result);
    QVERIFY(result->isVisible());
    QCOMPARE(result->findChild<QLabel*>(QStringLiteral("2075"))->text(),
             QStringLiteral("Number of Correct Answers: %1").arg(correct));
    QCOMPARE(result->findChild<QLabel*>(QStringLiteral("2076"))->text(),
             QStringLiteral("Number of Answered Questions: %1").arg(answered));
    QCOMPARE(int(result->findChild<ProgressIndicator*>(QStringLiteral("2073"))->armTickOffset()), correct);
    QCOMPARE(int(result->findChild<ProgressIndicator*>(QStringLiteral("2074"))->armTickOffset()), answered);

    // Recorded: level 2, the totals, the options and the last range.
    QCOMPARE(stored(lexrnlvl_ini, QString::number(4896 + range)), 2);
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("Tests")), 4);
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("Correct")), 20 + correct);
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("Answered")), 30 + answered);
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("LastRange")), 4896 + range);
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("Cheat")), 0);
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("Tabulate")), 1);

    // Missed words: exactly the words of the wrong choices.
    QMap<QString, QString> expectedMissed;
    for (int i = 0; i < 15; ++i)
        if (picks.at(i) == QLatin1Char(Wrong))
            expectedMissed.insert(wordOf(questionLine(w, i)), QStringLiteral("1"));
    QCOMPARE(snapshot(lexrnmst_ini), expectedMissed);

    // The tested range shows level 2 at once.
    QVERIFY(showsIcon(main_->cursoredRange(), 2307));
    QVERIFY(boxes_.isEmpty());
}

void TestTest::wrongChoiceRaisesMissedCount()
{
    createUserRecord(user);
    openMain();
    const auto key = answerKey(0);
    ATestWindow* w = openTest(0);
    const QString first = wordOf(questionLine(w, 0));
    const QString second = wordOf(questionLine(w, 1));
    QCOMPARE(first, QStringLiteral("abolish"));
    {
        Profile missed(QString::fromLatin1(lexrnmst_ini));
        missed.addOrReplaceElementWithKey(first, 3, user);
        missed.addOrReplaceElementWithKey(QStringLiteral("abase"), 2, user);
    }
    answer(w, QStringLiteral("WWR"), key);
    QVERIFY(press(w, 5632));
    QCOMPARE(stored(lexrnmst_ini, first), 4);
    QCOMPARE(stored(lexrnmst_ini, second), 1);
    QCOMPARE(stored(lexrnmst_ini, QStringLiteral("abase")), 2);
    QCOMPARE(snapshot(lexrnmst_ini).size(), 3);
}

void TestTest::tabulateUncheckedNeverCounts()
{
    createUserRecord(user);
    openMain();
    const auto key = answerKey(1);
    ATestWindow* w = openTest(1);
    const auto scoresBefore = snapshot(lexrnsco_ini);
    answer(w, QStringLiteral("RWRWN"), key);
    setOption(5411, false);
    QVERIFY(press(w, 5632));

    // Shown as always...
    QVERIFY(resultOf(w));
    QCOMPARE(status(w, 0), QStringLiteral("Correct. correct answer:") + letter(key[0]));
    QCOMPARE(status(w, 1), QStringLiteral("Incorrect.  correct answer:") + letter(key[1]));
    QVERIFY(showsIcon(main_->cursoredRange(), 2307));
    // ...but nothing written.
    QCOMPARE(snapshot(lexrnsco_ini), scoresBefore);
    QVERIFY(!hasApplication(lexrnlvl_ini));
    QVERIFY(!hasApplication(lexrnmst_ini));

    // Checked again: the window still never counts.
    closeResult(w);
    setOption(5411, true);
    QVERIFY(press(w, 5632));
    QVERIFY(resultOf(w));
    QCOMPARE(snapshot(lexrnsco_ini), scoresBefore);
    QVERIFY(!hasApplication(lexrnlvl_ini));
    QVERIFY(!hasApplication(lexrnmst_ini));
}

void TestTest::seeAnswerStopsCounting()
{
    createUserRecord(user);
    openMain();
    setOption(5410, true);
    const auto key = answerKey(0);
    ATestWindow* w = openTest(0);

    // Unanswered page: "Wrong."; right answer: "Correct."; cleared: empty.
    showPage(w, 3);
    QVERIFY(press(w, 5634));
    QCOMPARE(status(w, 3), QStringLiteral("Wrong. Answer:") + letter(key[3]));
    choose(w, 3, 5);
    QVERIFY(press(w, 5634));
    QCOMPARE(status(w, 3), QStringLiteral("Wrong. Answer:") + letter(key[3]));
    choose(w, 3, int(key[3]));
    QVERIFY(press(w, 5634));
    QCOMPARE(status(w, 3), QStringLiteral("Correct. Answer:") + letter(key[3]));
    QCOMPARE(status(w, 2), QString());
    QVERIFY(press(w, 5635));
    QCOMPARE(status(w, 3), QString());

    const auto scoresBefore = snapshot(lexrnsco_ini);
    answer(w, QStringLiteral("WWW"), key);
    QVERIFY(press(w, 5632));
    QVERIFY(resultOf(w));
    QCOMPARE(snapshot(lexrnsco_ini), scoresBefore);
    QVERIFY(!hasApplication(lexrnlvl_ini));
    QVERIFY(!hasApplication(lexrnmst_ini));
}

void TestTest::finishedWaitsForResultWindow()
{
    createUserRecord(user);
    openMain();
    const auto key = answerKey(0);
    ATestWindow* w = openTest(0);
    answer(w, QStringLiteral("RRW"), key);
    QVERIFY(press(w, 5632));
    QCOMPARE(w->findChildren<AResultWindow*>().size(), 1);
    QPointer<AResultWindow> first = resultOf(w);

    // While it is open: nothing, whatever the answers now.
    choose(w, 5, int(key[5]));
    QVERIFY(press(w, 5632));
    QCOMPARE(w->findChildren<AResultWindow*>().size(), 1);
    QCOMPARE(status(w, 5), QStringLiteral("Incorrect.  correct answer:") + letter(key[5]));

    // Once it is gone: scored again, a new result, nothing recorded twice.
    closeResult(w);
    QVERIFY(press(w, 5632));
    QCOMPARE(w->findChildren<AResultWindow*>().size(), 1);
    QVERIFY(resultOf(w) != first);
    QCOMPARE(status(w, 5), QStringLiteral("Correct. correct answer:") + letter(key[5]));
    QCOMPARE(resultOf(w)->findChild<QLabel*>(QStringLiteral("2075"))->text(),
             QStringLiteral("Number of Correct Answers: 3"));
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("Tests")), 1);
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("Correct")), 2);
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("Answered")), 3);
    QCOMPARE(stored(lexrnmst_ini, wordOf(questionLine(w, 2))), 1);
}

void TestTest::twoWindowsShareLockAndKeepOwnKeys()
{
    createUserRecord(user);
    openMain();
    const auto key0 = answerKey(0);
    const auto key1 = answerKey(1);
    QVERIFY(key0 != key1);
    ATestWindow* first = openTest(0);
    // Another secondary window going away re-enables the menu.
    main_->unlockMainMenu();
    ATestWindow* second = openTest(1);
    QVERIFY(first && second && first != second);

    // The first window scores against its own range's key, although the
    // second was built after it.
    answer(first, QStringLiteral("RRRRRRRRRRRRRRR"), key0);
    QVERIFY(press(first, 5632));
    QVERIFY(resultOf(first));
    QCOMPARE(resultOf(first)->findChild<QLabel*>(QStringLiteral("2075"))->text(),
             QStringLiteral("Number of Correct Answers: 15"));

    // One lock for both windows.
    QVERIFY(press(second, 5632));
    QVERIFY(!resultOf(second));
    QCOMPARE(status(second, 0), QString());

    closeResult(first);
    answer(second, QStringLiteral("R"), key1);
    QVERIFY(press(second, 5632));
    QVERIFY(resultOf(second));
    QCOMPARE(status(second, 0), QStringLiteral("Correct. correct answer:") + letter(key1[0]));
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("Tests")), 2);
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("Correct")), 16);
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("LastRange")), 4897);
}

void TestTest::closingTestClosesItsResult()
{
    createUserRecord(user);
    openMain();
    QPointer<ATestWindow> first = openTest(0);
    main_->unlockMainMenu();
    QPointer<ATestWindow> second = openTest(2);
    QVERIFY(press(first, 5632));
    QPointer<AResultWindow> result = resultOf(first);
    QVERIFY(result);

    QVERIFY(press(first, 5633));
    QTRY_VERIFY(first.isNull());
    QVERIFY(result.isNull());
    QVERIFY(menuUnlocked());

    // The lock went with it.
    QVERIFY(press(second, 5632));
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
    setOption(5410, cheat);
    ATestWindow* w = openTest(0);
    setOption(5410, !cheat);
    for (int i = 0; i < 15; ++i) {
        auto* see = page(w, i)->findChild<QPushButton*>(QStringLiteral("5634"));
        auto* clear = page(w, i)->findChild<QPushButton*>(QStringLiteral("5635"));
        QCOMPARE(see != nullptr, cheat);
        QCOMPARE(clear != nullptr, cheat);
        if (cheat) {
            QCOMPARE(see->text(), QStringLiteral("&See Answer"));
            QCOMPARE(clear->text(), QStringLiteral("&Clear Answer"));
        }
    }
    main_->unlockMainMenu();
    ATestWindow* later = openTest(1);
    QCOMPARE(page(later, 0)->findChild<QPushButton*>(QStringLiteral("5634")) != nullptr, !cheat);
}

void TestTest::answerKeyFallbackMatchesNoAnswer()
{
    // The second module holds range indexes 3 to 52 only.
    if (DynamicLibrary::findModule("LXRNATW2").empty())
        QSKIP("the second word database module is not built");
    createUserRecord(user);
    openMain();
    auto* w = new ATestWindow(main_, 53, nullptr, 15);
    QVERIFY(w->isVisible());
    QCOMPARE(questionLine(w, 0), QString());
    choose(w, 0, 5);
    choose(w, 1, 0); // a choice with no word behind it
    QVERIFY(press(w, 5632));
    QCOMPARE(status(w, 0), QStringLiteral("Correct. correct answer:F"));
    QCOMPARE(status(w, 1), QStringLiteral("Incorrect.  correct answer:F"));
    QCOMPARE(status(w, 2), QStringLiteral("Incorrect.  correct answer:F"));
    QCOMPARE(resultOf(w)->findChild<QLabel*>(QStringLiteral("2075"))->text(),
             QStringLiteral("Number of Correct Answers: 1"));
    QCOMPARE(resultOf(w)->findChild<QLabel*>(QStringLiteral("2076"))->text(),
             QStringLiteral("Number of Answered Questions: 1"));
    QVERIFY(!hasApplication(lexrnmst_ini));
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
    const QString name = QString::fromLatin1(defaultUserName);
    if (withOption) {
        Profile scores(QString::fromLatin1(lexrnsco_ini));
        scores.addOrReplaceElementWithKey(QStringLiteral("Cheat"), 0, name);
    }
    openMain(name);
    const auto key = answerKey(2);
    ATestWindow* w = openTest(2);
    QVERIFY(w);
    answer(w, QStringLiteral("RRW"), key);
    QVERIFY(press(w, 5632));
    QVERIFY(resultOf(w));
    QVERIFY(boxes_.isEmpty());

    const auto record = snapshot(lexrnsco_ini, name);
    QCOMPARE(record.value(QStringLiteral("Tests")), QStringLiteral("1"));
    QCOMPARE(record.value(QStringLiteral("Correct")), QStringLiteral("2"));
    QCOMPARE(record.value(QStringLiteral("Answered")), QStringLiteral("3"));
    QCOMPARE(record.value(QStringLiteral("LastRange")), QStringLiteral("4898"));
    QCOMPARE(record.value(QStringLiteral("Cheat")), QStringLiteral("0"));
    QCOMPARE(record.value(QStringLiteral("Tabulate")), QStringLiteral("1"));
    QCOMPARE(stored(lexrnlvl_ini, QStringLiteral("4898"), name), 2);
}

void TestTest::missingModuleIsReported()
{
    createUserRecord(user);
    openMain();
    QTemporaryDir empty;
    const QByteArray saved = qgetenv("LEXORIN_MODULE_PATH");
    qputenv("LEXORIN_MODULE_PATH", empty.path().toUtf8());
    const bool found = !DynamicLibrary::findModule("LXRNATW1").empty();
    QPointer<ATestWindow> w;
    if (!found)
        w = openTest(0);
    qputenv("LEXORIN_MODULE_PATH", saved);
    if (found)
        QSKIP("the module is found beside the test program");

    QCOMPARE(boxes_.size(), 1);
    QVERIFY2(boxes_.first().text.contains(QStringLiteral("LXRNATW1"), Qt::CaseInsensitive)
                 || boxes_.first().text.contains(QStringLiteral("liblxrnatw1")),
             qPrintable(boxes_.first().text));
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
    qputenv("LEXORIN_DATA_DIR", (blocker + QStringLiteral("/data")).toUtf8());
    QVERIFY(press(w, 5632));
    qputenv("LEXORIN_DATA_DIR", saved);

    QCOMPARE(boxes_.size(), 1);
    QVERIFY2(boxes_.first().text.contains(QStringLiteral("LXRNWMST.INI")), qPrintable(boxes_.first().text));
    QTRY_VERIFY(w.isNull());
    QVERIFY(menuUnlocked());
    // The lock is free again for the next test.
    other = openTest(1);
    QVERIFY(press(other, 5632));
    QVERIFY(resultOf(other));
}

// A write failing halfway through the result leaves none of it: retaking
// the test then counts each missed word once.
void TestTest::resultIsRecordedWholeOrNotAtAll()
{
    createUserRecord(user);
    openMain();
    const auto key = answerKey(0);
    const auto scoresBefore = snapshot(lexrnsco_ini);
    failWritesWhere(Profile::databasePath(), QStringLiteral("NEW.key_folded = 'tests'"));
    QPointer<ATestWindow> w = openTest(0);
    answer(w, QStringLiteral("WWR"), key);
    QVERIFY(press(w, 5632));
    QCOMPARE(boxes_.size(), 1);
    QVERIFY2(boxes_.first().text.contains(QStringLiteral("disk full")), qPrintable(boxes_.first().text));
    QTRY_VERIFY(w.isNull());
    QVERIFY(!hasApplication(lexrnmst_ini));
    QVERIFY(!hasApplication(lexrnlvl_ini));
    QCOMPARE(snapshot(lexrnsco_ini), scoresBefore);

    stopFailingWrites(Profile::databasePath());
    w = openTest(0);
    answer(w, QStringLiteral("WWR"), key);
    QVERIFY(press(w, 5632));
    QCOMPARE(snapshot(lexrnmst_ini),
             (QMap<QString, QString>{{wordOf(questionLine(w, 0)), "1"}, {wordOf(questionLine(w, 1)), "1"}}));
    QCOMPARE(stored(lexrnlvl_ini, QStringLiteral("4896")), 2);
    QCOMPARE(stored(lexrnsco_ini, QStringLiteral("Tests")), 1);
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
        QPointer<ATestWindow> w = openTest(0);
        for (int i = 0; i < 15; ++i)
            words << wordOf(questionLine(w, i));
        delete w.data();
    }

    QProcess other;
    other.start(profileChildProgram(), QStringList{"add", QString::fromLatin1(lexrnmst_ini), user} + words);
    QVERIFY2(other.waitForReadyRead(30000), other.readAllStandardError().constData());
    for (int t = 0; t < tests; ++t) {
        QPointer<ATestWindow> w = openTest(0);
        answer(w, QStringLiteral("WWWWWWWWWWWWWWW"), key);
        QVERIFY(press(w, 5632));
        closeResult(w);
        delete w.data();
    }
    QVERIFY(boxes_.isEmpty());
    other.closeWriteChannel();
    QVERIFY(other.waitForFinished(60000));
    QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
    const QList<QByteArray> rounds = other.readAllStandardOutput().trimmed().split('\n');
    const int theirs = rounds.last().toInt();

    int total = 0;
    for (const QString& count : snapshot(lexrnmst_ini))
        total += count.toInt();
    QCOMPARE(total, 15 * theirs + 15 * tests);
}

void TestTest::mainWindowGoesWithOpenTest()
{
    createUserRecord(user);
    openMain();
    QPointer<ATestWindow> w = openTest(0);
    QVERIFY(press(w, 5632));
    QPointer<AResultWindow> result = resultOf(w);
    QVERIFY(result);
    delete main_.data();
    QVERIFY(w.isNull());
    QVERIFY(result.isNull());

    // A new main window's test scores again: the lock went too.
    openMain();
    QPointer<ATestWindow> again = openTest(1);
    QVERIFY(press(again, 5632));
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
    QPointer<AResultWindow> w = new AResultWindow(&owner, std::uint32_t(correct), std::uint32_t(answered));
    QVERIFY(w->isVisible());
    QVERIFY(w->isWindow());
    QCOMPARE(w->parentWidget(), &owner);
    QCOMPARE(w->windowTitle(), QStringLiteral("Vocabulary User Results"));
    QCOMPARE(w->frameGeometry().size(), QSize(400, 300));
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));

    const struct {
        const char* label;
        const char* gauge;
        QString text;
        int value;
    } lines[] = {{"2075", "2073", QStringLiteral("Number of Correct Answers: "), correct},
                 {"2076", "2074", QStringLiteral("Number of Answered Questions: "), answered}};
    for (const auto& line : lines) {
        auto* label = w->findChild<QLabel*>(QLatin1String(line.label));
        QVERIFY(label && label->isVisible());
        QCOMPARE(label->text(), line.text + QString::number(line.value));
        QCOMPARE(label->alignment(), Qt::AlignCenter);
        auto* gauge = w->findChild<ProgressIndicator*>(QLatin1String(line.gauge));
        QVERIFY(gauge && gauge->isVisible());
        QCOMPARE(gauge->numberOfTicks(), 16u);
        QCOMPARE(gauge->shaftBreadth(), 25);
        for (std::uint32_t i = 0; i < 16; ++i)
            QCOMPARE(gauge->tickText(i), QString::number(i));
        QCOMPARE(int(gauge->armTickOffset()), line.value);
        QCOMPARE(gauge->armPixelOffset(), gauge->tickPixel(std::uint32_t(line.value)));
        // The gauge sits under its line, inside the window.
        QVERIFY(gauge->geometry().top() >= label->geometry().bottom());
        QVERIFY(w->rect().contains(gauge->mapTo(w, gauge->rect().bottomRight())));
    }
    // The arms show the counts on the same scale.
    auto* c = w->findChild<ProgressIndicator*>(QStringLiteral("2073"));
    auto* a = w->findChild<ProgressIndicator*>(QStringLiteral("2074"));
    QCOMPARE(c->armRange(), a->armRange());
    QVERIFY(c->armPixelOffset() <= a->armPixelOffset());

    auto* quit = w->findChild<QPushButton*>(QStringLiteral("2078"));
    QCOMPARE(quit->text(), QStringLiteral("&Quit"));
    QVERIFY(!w->command(2077));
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
    QVERIFY(press(w, 5632));
    QVERIFY(resultOf(w));
    QVERIFY(menuLocked());
    closeResult(w);
    QVERIFY(menuLocked());
    QVERIFY(w);
}

QTEST_MAIN(TestTest)
#include "test_test.moc"
