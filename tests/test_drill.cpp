// Drill window: questions in both directions, the exact comparison, the
// question order with its repetition of missed words, and what the
// judgements leave in the stores.
#include "adrill.h"
#include "areview.h"
#include "avars.h"
#include "avocwdw.h"
#include "dynamiclibrary.h"
#include "lxresources.h"
#include "messagebox.h"
#include "profile.h"
#include "testsupport.h"
#include "trainersession.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The one user of every test; init stores its record and starts the trainer for it.
const QString user = QStringLiteral("Tester");
const QString& missedStore = stores::missed;
const QString& levelStore = stores::levels;
// The text of the box shown when a range is mastered. congratulations() counts only the boxes with
// exactly this text.
const char congratulation[] = "Congratulations! You have mastered this section. Quit and try the Test.";

// Draw generators for the tests: the draws must be known in advance.
int counter = 0;
// init resets counter to 0. With these draws, question k of a pass is word k - 1 of the range:
// construction sets the counter to 7 and expects word 7 first, and missedWordsRepeated expects
// word 14 as question 15.
int countingDraw()
{
    return counter++;
} // word 0, 1, 2, ... in order
// Reset to 1 in init, so every test that uses lcgDraw sees the same sequence.
unsigned lcgState = 1;
int lcgDraw() // a fixed pseudo-random sequence
{
    // Worked example: from state 1 the state becomes 1103527590, and bits 16 to 30 of that give
    // 16838 as the first draw. Results always lie from 0 to 32767.
    lcgState = lcgState * 1103515245u + 12345u;
    return static_cast<int>((lcgState >> 16) & 0x7fff);
}

// One word of the word database with its definition.
struct Entry {
    QString word;
    QString definition;
};

// What the word database holds, read the way the trainer binds it. A
// module that cannot be bound fails the test function, not the program.
Entry lookup(std::uint32_t range, std::uint32_t index)
{
    // Zeroed buffers of the database's own sizes. On failure the function returns an empty Entry
    // instead.
    char word[avocab_word_size] = {};
    char defn[avocab_defn_size] = {};
    try {
        // The function is found by ordinal in the module of the range's own, so ranges of
        // different modules load different libraries. A failure to load or resolve arrives as a
        // std::exception.
        ProcedureAddress<LOOKUPType> fn(ranges::ordinal(range, ranges::Operation::wordByIndex),
                                        ranges::moduleName(range).c_str());
        // The ProcedureAddress converts to the function-pointer type, which is called with the
        // range index and the word index.
        static_cast<LOOKUPType>(fn)(range, index, word, defn);
    } catch (const std::exception& e) {
        QTest::qFail(e.what(), __FILE__, __LINE__);
        return {};
    }
    return {QString::fromUtf8(word), QString::fromUtf8(defn)};
}

// A control of the window. A missing one fails the test function and
// gives a hidden stand-in, so that the function runs on to its end
// instead of ending the program.
template <class T>
T* child(QWidget* window, std::uint32_t id)
{
    // control looks the widget up among the window's children by its id.
    if (T* w = control<T>(window, id))
        return w;
    QTest::qFail(qPrintable(QStringLiteral("no control %1").arg(id)), __FILE__, __LINE__);
    // Parented to the window, this widget is destroyed together with it, and being hidden it takes
    // no part in what the test sees.
    auto* standIn = new T(window);
    standIn->hide();
    return standIn;
}

} // namespace

// Each test function gets a fresh data directory, a fresh trainer session for the user and draws
// from countingDraw. cleanup ends the session before the data directory goes.
class TestDrill : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FreshDataDir> data;
    // Collects the message boxes the code under test shows, with owner, severity, title and text.
    // It is reset in init.
    MessageBoxes boxes;
    std::unique_ptr<TrainerSession> session;
    // A QPointer, so it reads null once the session has destroyed the main window.
    QPointer<AVocabularyWindow> main;

    // The drill's id is firstDrill plus the range index, and its parent is the main window, so
    // ending the main window takes the drill with it. isWord 1 shows the definition and asks for
    // the word; 0 works the other way.
    ADrillWindow* open(int isWord, std::uint32_t range = 0)
    {
        return new ADrillWindow(ids::win::firstDrill + range, main, isWord, range);
    }
    // Each control is looked up again at every call.
    QLabel* prompt(ADrillWindow* w) { return child<QLabel>(w, ids::win::drillPrompt); }
    QLabel* answer(ADrillWindow* w) { return child<QLabel>(w, ids::win::drillAnswer); }
    QLineEdit* entry(ADrillWindow* w) { return child<QLineEdit>(w, ids::win::drillEntry); }
    QPushButton* button(ADrillWindow* w, std::uint32_t id) { return child<QPushButton>(w, id); }
    // A click on a disabled button does nothing, which is why judge reveals the answer first.
    void click(ADrillWindow* w, std::uint32_t id) { QTest::mouseClick(button(w, id), Qt::LeftButton); }
    // Judging needs the answer revealed first, as a user does it.
    void judge(ADrillWindow* w, std::uint32_t id)
    {
        // The judgement buttons stay disabled until Ok reveals the answer.
        click(w, ids::cmd::drillOk);
        click(w, id);
    }
    int congratulations() const { return boxes.count(QLatin1String(congratulation)); }
    bool menuLocked() const { return session->menuLocked(); }
    bool menuUnlocked() const { return session->menuUnlocked(); }
    // Range object of range index r and whether it shows icon id.
    AVocabularyRange* rangeObject(std::uint32_t r)
    {
        // A linear search for the item whose range number belongs to index r; it returns null when
        // none matches.
        for (int i = 0; i < main->cnrCtl->count(); ++i) {
            auto* item = static_cast<AVocabularyRange*>(main->cnrCtl->item(i));
            if (item->rangeNumber == ranges::numberOf(r))
                return item;
        }
        return nullptr;
    }
    static bool shows(AVocabularyRange* item, std::uint32_t icon)
    {
        // QIcon has no equality, so both icons are rendered at 16 by 16 pixels and the images are
        // compared.
        return item->icon().pixmap(16, 16).toImage() == resIcon(icon).pixmap(16, 16).toImage();
    }
    // Stores count as the word's missed count for the user.
    static void storeMissed(const QString& word, std::int32_t count) { putKeys(missedStore, user, {{word, count}}); }
    // Whether the user's application (or a key of it) is stored; a store
    // that fails fails the test function.
    static bool holds(const QString& store, const QString& key = {})
    {
        // A default key is a null QString and asks for the whole application. An empty but
        // non-null key would ask for a key instead.
        bool held = false;
        const QString failure
            = failureOf([&] { held = key.isNull() ? hasApplication(store, user) : hasKey(store, user, key); });
        if (!failure.isEmpty())
            QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
        return held;
    }
    static bool hasMissed(const QString& word) { return holds(missedStore, word); }
    // A missing key or a refused file fails the check that reads it.
    static StoredInteger missedCount(const QString& word) { return storedInteger(missedStore, user, word); }
    static bool hasLevel(std::uint32_t range) { return holds(levelStore, rangeKey(range)); }
    static StoredInteger level(std::uint32_t range) { return storedInteger(levelStore, user, rangeKey(range)); }
    // Ignores questions until n have been asked in all; returns the words asked.
    QStringList ignoreUntil(ADrillWindow* w, int n, QStringList asked = {})
    {
        // Each round reveals and ignores the current question, then records the word asked next.
        // The caller seeds the list with the first question, so n = 15 runs 14 rounds and ends
        // with the 15th question.
        while (asked.size() < n) {
            click(w, ids::cmd::drillOk);
            click(w, ids::cmd::drillIgnore);
            asked << w->currentWordText();
        }
        return asked;
    }

private slots:
    void init()
    {
        data = std::make_unique<FreshDataDir>();
        boxes.reset();
        counter = 0;
        lcgState = 1;
        // Counting draws by default; single tests switch to lcgDraw.
        ADrillWindow::randomSource = &countingDraw;
        // A user record, so the main window opens no user dialog.
        putRecord(user, {});
        // "-u" followed by the name picks the user on the command line, as the check on userName
        // confirms.
        session = std::make_unique<TrainerSession>(QStringList {QStringLiteral("-u") + user});
        main = session->main;
        QCOMPARE(main->userName, user);
        // Range 0 is under the cursor by default; most tests drill that range.
        main->cnrCtl->setCurrentItem(rangeObject(0));
    }

    void cleanup()
    {
        // Destroying the session closes the main window and its drills. settle then lets deferred
        // deletions run before the data directory is removed.
        session.reset();
        settle();
        // Code that draws through randomSource afterwards gets std::rand again.
        ADrillWindow::randomSource = &std::rand;
        data.reset();
    }

    // -- the window as built ------------------------------------------------

    void construction_data()
    {
        QTest::addColumn<int>("isWord");
        QTest::addColumn<int>("range");
        QTest::addColumn<QString>("title");
        // Ranges 2 and 3 lie on either side of the border between the first two modules, so both
        // modules are bound. Each title is the range's first and last word.
        QTest::newRow("word, first range") << 1 << 0 << "abase - adage";
        QTest::newRow("definition, first range") << 0 << 0 << "abase - adage";
        QTest::newRow("word, last range of module 1") << 1 << 2 << "ally - antecede";
        QTest::newRow("definition, first range of module 2") << 0 << 3 << "antecedent - arraignment";
        QTest::newRow("word, last range") << 1 << 52 << "vindicate - zephyr";
    }
    void construction()
    {
        QFETCH(int, isWord);
        QFETCH(int, range);
        QFETCH(QString, title);
        // The first draw is then 7, so the first question is word 7 of the range.
        counter = 7;
        ADrillWindow* w = open(isWord, range);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), title);
        QCOMPARE(w->objectName(), QString::number(ids::win::firstDrill + range));
        QVERIFY(!w->windowIcon().isNull());
        const Entry e = lookup(range, 7);
        QCOMPARE(w->currentWordText(), e.word);
        QCOMPARE(child<QLabel>(w, ids::win::drillHello)->text(),
                 isWord ? QString("the definition:") : QString("the word:"));
        QCOMPARE(prompt(w)->text(), isWord ? e.definition : e.word);
        QCOMPARE(child<QLabel>(w, ids::win::drillYourAnswer)->text(),
                 isWord ? QString("enter the word:") : QString("enter the definition:"));
        QVERIFY(entry(w)->text().isEmpty());
        // Answers are cut at 79 characters.
        QCOMPARE(entry(w)->maxLength(), 79);
        QVERIFY(answer(w)->text().isEmpty());
        QStringList labels;
        // The six command ids run consecutively from Ok to Ignore, in the order of the labels
        // expected.
        for (std::uint32_t id = ids::cmd::drillOk; id <= ids::cmd::drillIgnore; ++id)
            labels << button(w, id)->text();
        QCOMPARE(labels, (QStringList {"&Ok", "&Quit", "&Help", "&Correct", "&Incorrect", "i&Gnore"}));
        QVERIFY(button(w, ids::cmd::drillOk)->isEnabled() && button(w, ids::cmd::drillQuit)->isEnabled()
                && button(w, ids::cmd::drillHelp)->isEnabled());
        QVERIFY(!button(w, ids::cmd::drillCorrect)->isEnabled() && !button(w, ids::cmd::drillIncorrect)->isEnabled()
                && !button(w, ids::cmd::drillIgnore)->isEnabled());
        QCOMPARE(w->focusWidget(), entry(w));
        // An open drill locks the menu bar, except for Exit.
        QVERIFY(menuLocked());
        QVERIFY(main->menuItem(ids::cmd::exit)->isEnabled());
        QVERIFY(boxes.isEmpty());
        // The first draw counts as the first of the pass.
        QCOMPARE(w->pickedInPass(), 1u);
    }

    void openedFromMenu_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("popUp");
        QTest::addColumn<QString>("hello");
        QTest::newRow("Guess Word, menu bar") << int(ids::cmd::guessWord) << false << "the definition:";
        QTest::newRow("Guess Definition, menu bar") << int(ids::cmd::guessDefinition) << false << "the word:";
        QTest::newRow("Guess Word, pop-up menu") << int(ids::cmd::guessWord) << true << "the definition:";
        QTest::newRow("Guess Definition, pop-up menu") << int(ids::cmd::guessDefinition) << true << "the word:";
    }
    void openedFromMenu()
    {
        QFETCH(int, command);
        QFETCH(bool, popUp);
        QFETCH(QString, hello);
        main->show();
        // Range 52 is the last range, so the new drill's id is lastDrill.
        AVocabularyRange* range = rangeObject(52);
        main->cnrCtl->setCurrentItem(range);
        if (popUp) {
            // A drill already open locks the menu bar; the pop-up still opens another.
            open(1, 0);
            QVERIFY(menuLocked());
            // The item must be scrolled into view, so that the centre of its rectangle is a point
            // inside the list.
            main->cnrCtl->scrollToItem(range);
            const QPoint at = main->cnrCtl->visualItemRect(range).center();
            QVERIFY(main->rMenuHandler.makePopUpMenu(at));
            auto* menu = control<QMenu>(main->cnrCtl, ids::win::rangeMenu);
            QVERIFY(menu);
            QAction* item = control<QAction>(menu, std::uint32_t(command));
            QVERIFY(item && item->isEnabled());
            item->trigger();
        } else {
            main->menuItem(command)->trigger();
        }
        ADrillWindow* w = nullptr;
        // In the pop-up case both drills are children of main; the one carrying the last range's
        // id is the new one.
        for (ADrillWindow* d : main->findChildren<ADrillWindow*>())
            if (d->objectName() == QString::number(ids::win::lastDrill))
                w = d;
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QString("vindicate - zephyr"));
        QCOMPARE(child<QLabel>(w, ids::win::drillHello)->text(), hello);
        QVERIFY(menuLocked());
    }

    void helpShowsGeneralHelp()
    {
        ADrillWindow* w = open(1);
        // Help opens a help window, not a message box, and the drill stays open.
        click(w, ids::cmd::drillHelp);
        QVERIFY(boxes.isEmpty());
        QVERIFY(w->isVisible());
        AHelpWindow* help = w->helpWindow();
        QVERIFY(help);
        QCOMPARE(help->helpTable(), std::uint32_t(ids::help::drillTable));
        QCOMPARE(help->libraries(), QString("DUROZEVE.HLP"));
        QCOMPARE(help->shownPanel(), int(ids::panel::drill));
        QCOMPARE(help->viewer()->windowTitle(), QString("Help for vocabulary program"));
        // The keys a drill is judged with, Space among them.
        const QString text = help->shownText();
        for (const char* words : {"Press Ok or Enter", "press Space", "Correct or Incorrect as suggested"})
            QVERIFY2(text.contains(QLatin1String(words)), words);
    }

    // Space judges with the button the reveal gave the focus, as the help says.
    void spaceJudgesWithFocusedButton_data()
    {
        QTest::addColumn<bool>("match");
        QTest::newRow("match: Correct") << true;
        QTest::newRow("mismatch: Incorrect") << false;
    }
    void spaceJudgesWithFocusedButton()
    {
        QFETCH(bool, match);
        ADrillWindow* w = open(1);
        const Entry e = lookup(0, 0);
        // Return in the entry reveals the answer, and the focus goes to the judgement that the
        // comparison suggests.
        QTest::keyClicks(entry(w), match ? e.word : QStringLiteral("wrong"));
        QTest::keyClick(entry(w), Qt::Key_Return);
        QWidget* focused = w->focusWidget();
        QCOMPARE(focused, button(w, match ? ids::cmd::drillCorrect : ids::cmd::drillIncorrect));
        // In Qt, Space clicks a focused push button, so the suggested judgement is made.
        QTest::keyClick(focused, Qt::Key_Space);
        QCOMPARE(w->correctRun(), match ? 1u : 0u);
        QCOMPARE(hasMissed(e.word), !match);
        // After a judgement the answer label is empty and the focus is back in the entry, ready
        // for the next question.
        QVERIFY(answer(w)->text().isEmpty());
        QCOMPARE(w->focusWidget(), entry(w));
    }

    // The suggested judgement can be seen: the button that gets the focus
    // at the reveal shows the focus frame, as after a Tab key.
    void suggestionShowsFocusFrame_data() { spaceJudgesWithFocusedButton_data(); }
    void suggestionShowsFocusFrame()
    {
        QFETCH(bool, match);
        ADrillWindow* w = open(1);
        // The focus frame is drawn only in an active window.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const Entry e = lookup(0, 0);
        QTest::keyClicks(entry(w), match ? e.word : QStringLiteral("wrong"));
        click(w, ids::cmd::drillOk);
        QPushButton* suggested = button(w, match ? ids::cmd::drillCorrect : ids::cmd::drillIncorrect);
        QCOMPARE(w->focusWidget(), suggested);
        // The button is grabbed once with the focus and once after the focus moves to the entry;
        // the two images must differ.
        const QImage focused = suggested->grab().toImage();
        entry(w)->setFocus();
        const QImage unfocused = suggested->grab().toImage();
        QCOMPARE(focused.size(), unfocused.size());
        QVERIFY2(focused != unfocused, "the suggested button looks as if it had no focus");
    }

    // -- reveal and comparison ----------------------------------------------

    void exactMatch_data()
    {
        QTest::addColumn<int>("isWord");
        QTest::addColumn<int>("how");       // 0 "&Ok", 1 Return, 2 keypad Enter
        QTest::addColumn<QString>("typed"); // %w the word, %d the definition
        QTest::addColumn<bool>("match");
        // Only the exact text matches. A capital letter, a blank before or after, a missing full
        // stop and the word typed where the definition is asked all count as mismatches.
        QTest::newRow("the word") << 1 << 0 << "%w" << true;
        QTest::newRow("the word, Return") << 1 << 1 << "%w" << true;
        QTest::newRow("the word, keypad Enter") << 1 << 2 << "%w" << true;
        QTest::newRow("capital letter") << 1 << 0 << "%W" << false;
        QTest::newRow("trailing blank") << 1 << 1 << "%w " << false;
        QTest::newRow("leading blank") << 1 << 0 << " %w" << false;
        QTest::newRow("empty answer") << 1 << 0 << "" << false;
        QTest::newRow("empty answer, definition") << 0 << 2 << "" << false;
        QTest::newRow("whole definition") << 0 << 0 << "%d" << true;
        QTest::newRow("whole definition, Return") << 0 << 1 << "%d" << true;
        QTest::newRow("definition without its full stop") << 0 << 0 << "%-" << false;
        QTest::newRow("the word in the definition direction") << 0 << 0 << "%w" << false;
    }
    void exactMatch()
    {
        QFETCH(int, isWord);
        QFETCH(int, how);
        QFETCH(QString, typed);
        QFETCH(bool, match);
        ADrillWindow* w = open(isWord);
        const Entry e = lookup(0, 0);
        QVERIFY(e.definition.endsWith('.'));
        QString text = typed;
        // %w is replaced before %W but cannot touch it, since the letters differ in case. %- is
        // the definition without its last character, the full stop checked above.
        text.replace("%w", e.word)
            .replace("%W", e.word.left(1).toUpper() + e.word.mid(1))
            .replace("%d", e.definition)
            .replace("%-", e.definition.chopped(1));
        QTest::keyClicks(entry(w), text);
        // The entry kept the whole text, so the 79-character limit cut none of it.
        QCOMPARE(entry(w)->text(), text);
        if (how == 0)
            click(w, ids::cmd::drillOk);
        else if (how == 1)
            QTest::keyClick(entry(w), Qt::Key_Return);
        else
            QTest::keyClick(entry(w), Qt::Key_Enter, Qt::KeypadModifier);

        // After the reveal the answer shows, the typed text stays, Ok is disabled and the three
        // judgement buttons are enabled.
        QCOMPARE(answer(w)->text(), isWord ? e.word : e.definition);
        QCOMPARE(entry(w)->text(), text);
        QVERIFY(!button(w, ids::cmd::drillOk)->isEnabled());
        QVERIFY(button(w, ids::cmd::drillCorrect)->isEnabled() && button(w, ids::cmd::drillIncorrect)->isEnabled()
                && button(w, ids::cmd::drillIgnore)->isEnabled());
        // The comparison only decides where the focus goes: to Correct on a match and to Incorrect
        // otherwise.
        QCOMPARE(w->focusWidget(), button(w, match ? ids::cmd::drillCorrect : ids::cmd::drillIncorrect));
        // Only the pressed button counts: "&Correct" on a mismatch is correct.
        click(w, ids::cmd::drillCorrect);
        // A run of one, and no missed word stored.
        QCOMPARE(w->correctRun(), 1u);
        QVERIFY(!hasMissed(e.word));
        QVERIFY(answer(w)->text().isEmpty());
        QVERIFY(entry(w)->text().isEmpty());
        QCOMPARE(w->focusWidget(), entry(w));
        QVERIFY(boxes.isEmpty());
    }

    void returnAgainAfterReveal()
    {
        ADrillWindow* w = open(1);
        const Entry e = lookup(0, 0);
        QTest::keyClicks(entry(w), "wrong");
        // A wrong answer comes first, so the focus goes to Incorrect.
        QTest::keyClick(entry(w), Qt::Key_Return);
        QCOMPARE(w->focusWidget(), button(w, ids::cmd::drillIncorrect));
        // Back into the answer field, mend the answer, Return again.
        QTest::mouseClick(entry(w), Qt::LeftButton);
        entry(w)->clear();
        QTest::keyClicks(entry(w), e.word);
        // Return in the entry compares again after the reveal, and the focus moves to Correct for
        // the mended answer.
        QTest::keyClick(entry(w), Qt::Key_Return);
        QCOMPARE(answer(w)->text(), e.word);
        QCOMPARE(w->focusWidget(), button(w, ids::cmd::drillCorrect));
        // Return on a button is no answer: it belongs to the answer field alone.
        click(w, ids::cmd::drillIgnore);
        button(w, ids::cmd::drillQuit)->setFocus();
        QTest::keyClick(button(w, ids::cmd::drillQuit), Qt::Key_Return);
        // Return on the Quit button neither reveals an answer nor closes the window.
        QVERIFY(answer(w)->text().isEmpty());
        QVERIFY(button(w, ids::cmd::drillOk)->isEnabled());
        QVERIFY(w->isVisible());
    }

    // -- question order -----------------------------------------------------

    void passHasNoRepeat()
    {
        ADrillWindow::randomSource = &lcgDraw;
        ADrillWindow* w = open(0);
        QStringList asked {w->currentWordText()};
        // 150 questions make two passes over the range's 75 words.
        asked = ignoreUntil(w, 150, asked);
        QSet<QString> all;
        for (std::uint32_t i = 0; i < ranges::wordsPerRange; ++i)
            all << lookup(0, i).word;
        const QStringList first = asked.mid(0, 75), second = asked.mid(75, 75);
        // 75 questions that hold all 75 words mean that no word was repeated within a pass.
        QCOMPARE(QSet<QString>(first.begin(), first.end()), all);
        QCOMPARE(QSet<QString>(second.begin(), second.end()), all);
        // After the second pass the count stands at 75, one full pass. No missed words were
        // stored, so no repetition came.
        QCOMPARE(w->pickedInPass(), 75u);
        QVERIFY(!w->isRepeatingMistakes());
    }

    void missedWordsRepeated_data()
    {
        QTest::addColumn<int>("isWord");
        QTest::newRow("word") << 1;
        QTest::newRow("definition") << 0;
    }
    void missedWordsRepeated()
    {
        QFETCH(int, isWord);
        // Three words of the range, stored out of order, and keys that lie
        // outside its bounds or are too long for a word.
        const QString a = lookup(0, 3).word, b = lookup(0, 40).word, c = lookup(0, 74).word;
        // The words are stored as c, a, b, so the order a, b, c asked below follows the range, not
        // the storing.
        storeMissed(c, 1);
        storeMissed(a, 2);
        storeMissed(b, 5);
        // A word of range 1, a key 30 letters longer than a word of the range, and "aaa", which
        // sorts before the range's first word, abase. None of these is asked.
        storeMissed(lookup(1, 10).word, 1);
        storeMissed(a + QString(30, 'a'), 1);
        storeMissed(QStringLiteral("aaa"), 1);
        ADrillWindow* w = open(isWord);
        // 15 questions of counting draws, the last being word 14; repetition has not begun yet.
        const QStringList asked = ignoreUntil(w, 15, {w->currentWordText()});
        QCOMPARE(asked.last(), lookup(0, 14).word);
        QVERIFY(!w->isRepeatingMistakes());

        // After the 15th question the three missed words come, each once, while pickedInPass stays
        // at 15, because repetitions are not draws.
        for (const QString& missed : {a, b, c}) {
            click(w, ids::cmd::drillOk);
            click(w, ids::cmd::drillIgnore);
            QVERIFY(w->isRepeatingMistakes());
            QCOMPARE(w->currentWordText(), missed);
            QString defn;
            for (std::uint32_t i = 0; i < ranges::wordsPerRange; ++i)
                if (lookup(0, i).word == missed)
                    defn = lookup(0, i).definition;
            // The prompt follows the direction: the definition when the word is asked, the word
            // otherwise.
            QCOMPARE(prompt(w)->text(), isWord ? defn : missed);
            QCOMPARE(w->pickedInPass(), 15u);
        }
        // After the last repetition, drawing resumes with word 15 as the 16th draw of the pass.
        click(w, ids::cmd::drillOk);
        click(w, ids::cmd::drillIgnore);
        QVERIFY(!w->isRepeatingMistakes());
        QCOMPARE(w->currentWordText(), lookup(0, 15).word);
        QCOMPARE(w->pickedInPass(), 16u);
        // Nothing of the walk was written.
        QCOMPARE(missedCount(a), 2);
        QCOMPARE(missedCount(b), 5);
    }

    void judgements_data()
    {
        QTest::addColumn<bool>("repeated");
        QTest::addColumn<int>("stored"); // 0: not in the store
        QTest::addColumn<int>("judgement");
        QTest::addColumn<int>("expected"); // 0: gone from the store
        QTest::addColumn<int>("run");
        // For drawn words, Correct lowers the count by one and removes the word at 1, Incorrect
        // raises it by one, and Ignore keeps it. Correct makes the run 1; the other two leave it
        // at 0.
        QTest::newRow("drawn, new, Correct") << false << 0 << int(ids::cmd::drillCorrect) << 0 << 1;
        QTest::newRow("drawn, 2, Correct") << false << 2 << int(ids::cmd::drillCorrect) << 1 << 1;
        QTest::newRow("drawn, 1, Correct") << false << 1 << int(ids::cmd::drillCorrect) << 0 << 1;
        QTest::newRow("drawn, new, Incorrect") << false << 0 << int(ids::cmd::drillIncorrect) << 1 << 0;
        QTest::newRow("drawn, 2, Incorrect") << false << 2 << int(ids::cmd::drillIncorrect) << 3 << 0;
        QTest::newRow("drawn, 2, Ignore") << false << 2 << int(ids::cmd::drillIgnore) << 2 << 0;
        // Repeated words are counted the same way, but Correct does not lengthen the run: it stays
        // at the 14 built before, as it does with Ignore, while Incorrect resets it to 0.
        QTest::newRow("repeated, 1, Correct") << true << 1 << int(ids::cmd::drillCorrect) << 0 << 14;
        QTest::newRow("repeated, 3, Correct") << true << 3 << int(ids::cmd::drillCorrect) << 2 << 14;
        QTest::newRow("repeated, 1, Incorrect") << true << 1 << int(ids::cmd::drillIncorrect) << 2 << 0;
        QTest::newRow("repeated, 1, Ignore") << true << 1 << int(ids::cmd::drillIgnore) << 1 << 14;
    }
    void judgements()
    {
        QFETCH(bool, repeated);
        QFETCH(int, stored);
        QFETCH(int, judgement);
        QFETCH(int, expected);
        QFETCH(int, run);
        // Word 0 is the first counting draw. Word 40 is not among the first 15, so it is asked
        // only as a missed word.
        const QString word = lookup(0, repeated ? 40 : 0).word;
        if (stored)
            storeMissed(word, stored);
        ADrillWindow* w = open(1);
        // Ignoring the 15th question keeps the run at 14 while still ending the 15 draws that come
        // before the repetition.
        if (repeated) {
            // 14 correct draws, an ignored 15th, then the missed word.
            for (int i = 0; i < 14; ++i)
                judge(w, ids::cmd::drillCorrect);
            judge(w, ids::cmd::drillIgnore);
            QVERIFY(w->isRepeatingMistakes());
        }
        QCOMPARE(w->currentWordText(), word);
        judge(w, judgement);
        if (expected)
            QCOMPARE(missedCount(word), expected);
        else
            QVERIFY(!hasMissed(word));
        // The last key of the user takes the application with it.
        if (!expected)
            QVERIFY(!holds(missedStore));
        QCOMPARE(w->correctRun(), std::uint32_t(run));
        // Only Incorrect writes a level: 0 for the drill's range, shown on range 0's icon.
        if (judgement == ids::cmd::drillIncorrect) {
            QCOMPARE(level(0), 0);
            QVERIFY(shows(rangeObject(0), levelIcon(0)));
        } else {
            QVERIFY(!hasLevel(0));
        }
        // The only missed word has been asked, so drawing resumes.
        QVERIFY(!w->isRepeatingMistakes()); // the one missed word was asked
        QVERIFY(boxes.isEmpty());
    }

    void masteryAfterRun_data()
    {
        QTest::addColumn<bool>("cursored");
        QTest::newRow("range object under the cursor") << true;
        QTest::newRow("no range object under the cursor") << false;
    }
    void masteryAfterRun()
    {
        QFETCH(bool, cursored);
        // lcgDraw, so the draws are not in order.
        ADrillWindow::randomSource = &lcgDraw;
        // Missed words that stay in the store, so repetitions come along.
        storeMissed(lookup(0, 20).word, 1000);
        // Counts of 1000 cannot reach zero in 150 Corrects, so both words stay missed and keep
        // coming back as repetitions.
        storeMissed(lookup(0, 50).word, 1000);
        {
            // Level 2 is stored, so mastering the range lowers it to 1.
            putLevel(user, ranges::firstNumber, 2);
        }
        if (!cursored)
            main->cnrCtl->setCurrentItem(nullptr);
        ADrillWindow* w = open(1);
        const std::uint32_t keptIcon = rangeObject(0)->iconId;

        int correctDraws = 0, repeats = 0, ignores = 0, questions = 0;
        QMap<QString, int> counts {{lookup(0, 20).word, 1000}, {lookup(0, 50).word, 1000}};
        // Repetitions are judged Correct. Every seventh question that is not a repetition is
        // ignored, and every other draw is judged Correct. Only the drawn Corrects count in
        // correctDraws.
        auto answerOne = [&] {
            ++questions;
            const QString word = w->currentWordText();
            if (w->isRepeatingMistakes()) {
                ++repeats;
                judge(w, ids::cmd::drillCorrect);
            } else if (questions % 7 == 0) {
                ++ignores;
                judge(w, ids::cmd::drillIgnore);
                return;
            } else {
                ++correctDraws;
                judge(w, ids::cmd::drillCorrect);
            }
            // Correct lowers a tracked word's count whether the word was drawn or repeated; Ignore
            // has already returned.
            if (counts.contains(word))
                --counts[word];
        };
        while (correctDraws < 74)
            answerOne();
        // A run of 74: the repetitions and ignores neither added to it nor broke it.
        QCOMPARE(w->correctRun(), 74u);
        QCOMPARE(level(0), 2);
        QCOMPARE(congratulations(), 0);
        QVERIFY(repeats > 0 && ignores > 0);
        // The 75th correct draw masters the range.
        while (correctDraws < 75)
            answerOne();
        QCOMPARE(level(0), 1);
        QCOMPARE(congratulations(), 1);
        // The box belongs to the drill and carries the range as its title.
        QCOMPARE(boxes.last().owner, static_cast<QWidget*>(w));
        QCOMPARE(boxes.last().severity, MsgSeverity::Information);
        QCOMPARE(boxes.last().title, QString("abase - adage"));
        // The shown icon changes only when range 0 is under the cursor, and either way the item's
        // iconId keeps its old value.
        QCOMPARE(shows(rangeObject(0), levelIcon(1)), cursored);
        QCOMPARE(rangeObject(0)->iconId, keptIcon);
        // Mastering the range starts the run again from zero.
        QCOMPARE(w->correctRun(), 0u);
        // The next "&Correct" starts a new run; it masters again only at 75.
        while (correctDraws < 76)
            answerOne();
        QCOMPARE(w->correctRun(), 1u);
        // Worked example: 75 correct draws bring the first mastery and another 75 the second, so
        // the second box comes at 150, not at 149.
        while (correctDraws < 149)
            answerOne();
        QCOMPARE(congratulations(), 1);
        while (correctDraws < 150)
            answerOne();
        QCOMPARE(congratulations(), 2);
        // Every "&Correct" lowered the count, drawn or repeated.
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            QCOMPARE(missedCount(it.key()), it.value());
    }

    void incorrectResetsRun_data()
    {
        QTest::addColumn<bool>("repeated");
        QTest::addColumn<bool>("cursored");
        QTest::newRow("drawn word") << false << true;
        QTest::newRow("repeated word") << true << true;
        QTest::newRow("repeated word, no range object under the cursor") << true << false;
    }
    void incorrectResetsRun()
    {
        QFETCH(bool, repeated);
        QFETCH(bool, cursored);
        // Word 40 is missed once, and level 1 is stored for range 0.
        storeMissed(lookup(0, 40).word, 1);
        putLevel(user, ranges::firstNumber, 1);
        main->cnrCtl->setCurrentItem(cursored ? rangeObject(0) : nullptr);
        // Every item's icon before the drill, for the comparison when no range is under the
        // cursor.
        QVector<QImage> before;
        for (int i = 0; i < main->cnrCtl->count(); ++i)
            before << main->cnrCtl->item(i)->icon().pixmap(16, 16).toImage();
        ADrillWindow* w = open(0);
        // 15 correct draws lead to word 40's repetition.
        for (int i = 0; i < 15; ++i)
            judge(w, ids::cmd::drillCorrect);
        QCOMPARE(w->correctRun(), 15u);
        QCOMPARE(w->isRepeatingMistakes(), true);
        // Ignoring the repetition makes the Incorrect below fall on a drawn word again.
        if (!repeated)
            judge(w, ids::cmd::drillIgnore);
        QCOMPARE(w->isRepeatingMistakes(), repeated);
        // Either way, Incorrect resets the run and writes level 0 for range 0.
        judge(w, ids::cmd::drillIncorrect);
        QCOMPARE(w->correctRun(), 0u);
        QCOMPARE(level(0), 0);
        if (cursored) {
            QVERIFY(shows(rangeObject(0), levelIcon(0)));
        } else {
            // With no item under the cursor, no icon changes.
            for (int i = 0; i < main->cnrCtl->count(); ++i)
                QCOMPARE(main->cnrCtl->item(i)->icon().pixmap(16, 16).toImage(), before[i]);
        }
    }

    void levelOfOwnRangeIconOfCursored()
    {
        // The user moved the cursor to another range since opening the drill.
        ADrillWindow* w = open(1, 2);
        main->cnrCtl->setCurrentItem(rangeObject(5));
        // The level goes to range 2, the drill's own range, while the icon changes on range 5, the
        // range under the cursor, which gets no level.
        judge(w, ids::cmd::drillIncorrect);
        QCOMPARE(level(2), 0);
        QVERIFY(!hasLevel(5));
        QVERIFY(shows(rangeObject(5), levelIcon(0)));
    }

    // -- windows and lifetime -----------------------------------------------

    void closeDuringRepetition()
    {
        storeMissed(lookup(0, 40).word, 1);
        storeMissed(lookup(0, 41).word, 1);
        QPointer<ADrillWindow> w = open(1);
        // 16 questions: 15 draws and then the first of the two missed words.
        ignoreUntil(w, 16, {w->currentWordText()});
        QVERIFY(w->isRepeatingMistakes());
        // Quit in the middle of the repetition; the window is gone once deferred events have run.
        click(w, ids::cmd::drillQuit);
        settle();
        QVERIFY(w.isNull());
        QVERIFY(menuUnlocked());
        // The store is free: the words can go and come again.
        const QString failure = failureOf([&] {
            Profile::deleteProfile(missedStore);
            storeMissed(lookup(0, 41).word, 4);
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(missedCount(lookup(0, 41).word), 4);
    }

    void twoDrillWindows_data()
    {
        QTest::addColumn<bool>("firstGoesFirst");
        QTest::newRow("first closed first") << true;
        QTest::newRow("second closed first") << false;
    }
    void twoDrillWindows()
    {
        QFETCH(bool, firstGoesFirst);
        QPointer<ADrillWindow> one = open(1, 0);
        QPointer<ADrillWindow> two = open(0, 2);
        QVERIFY(menuLocked());
        // Two correct judgements in one window and a reveal in the other: each window keeps its
        // own run and its own buttons.
        judge(one, ids::cmd::drillCorrect);
        judge(one, ids::cmd::drillCorrect);
        click(two, ids::cmd::drillOk);
        QCOMPARE(one->correctRun(), 2u);
        QCOMPARE(two->correctRun(), 0u);
        QVERIFY(button(two, ids::cmd::drillCorrect)->isEnabled());
        QVERIFY(!button(one, ids::cmd::drillCorrect)->isEnabled());
        // Incorrect in the second window writes a level for range 2 only.
        judge(two, ids::cmd::drillIncorrect);
        QCOMPARE(one->correctRun(), 2u);
        QCOMPARE(level(2), 0);
        QVERIFY(!hasLevel(0));

        ADrillWindow* first = firstGoesFirst ? one : two;
        ADrillWindow* second = firstGoesFirst ? two : one;
        // Closing either window unlocks the menu while the other stays open, and a judgement in
        // the remaining window does not lock it again.
        click(first, ids::cmd::drillQuit);
        settle();
        QVERIFY(menuUnlocked());
        QVERIFY(second->isVisible());
        judge(second, ids::cmd::drillIgnore);
        QVERIFY(menuUnlocked());
        click(second, ids::cmd::drillQuit);
        settle();
        QVERIFY(one.isNull() && two.isNull());
        QVERIFY(menuUnlocked());
    }

    void closedWithMainWindow()
    {
        storeMissed(lookup(0, 40).word, 1);
        QPointer<ADrillWindow> w = open(1);
        ignoreUntil(w, 16, {w->currentWordText()});
        QVERIFY(w->isRepeatingMistakes());
        // Ending the main window destroys the drill at once, even during a repetition and without
        // settle.
        session->endMain();
        QVERIFY(w.isNull());
    }

    // -- failures -----------------------------------------------------------

    void moduleMissingAtOpen()
    {
        QTemporaryDir empty;
        const QByteArray saved = qgetenv("LEXORIN_MODULE_PATH");
        // The module folder points at an empty directory only while the drill opens, and is
        // restored straight after.
        qputenv("LEXORIN_MODULE_PATH", empty.path().toUtf8());
        QPointer<ADrillWindow> w = open(1, 0);
        qputenv("LEXORIN_MODULE_PATH", saved);
        // One box names range 0's module. The window exists but stays hidden, and it is gone after
        // settle.
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.contains("LXRNATW1"));
        QVERIFY(!w.isNull() && !w->isVisible());
        settle();
        QVERIFY(w.isNull());
        QVERIFY(menuUnlocked());
    }

    void moduleMissingLater()
    {
        // Range 3 is the first range of the second module, which loads when the drill opens.
        QPointer<ADrillWindow> w = open(1, 3);
        QVERIFY(boxes.isEmpty());
        QTemporaryDir empty;
        const QByteArray saved = qgetenv("LEXORIN_MODULE_PATH");
        qputenv("LEXORIN_MODULE_PATH", empty.path().toUtf8());
        // Ignore draws the next question, which needs the module again and now fails.
        judge(w, ids::cmd::drillIgnore);
        qputenv("LEXORIN_MODULE_PATH", saved);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.contains("LXRNATW2"));
        settle();
        QVERIFY(w.isNull());
        QVERIFY(menuUnlocked());
    }

    // A write failing halfway through a judgement leaves none of it.
    void judgementIsRecordedWhole()
    {
        const QString word = lookup(0, 0).word;
        storeMissed(word, 2);
        // Writes of levels-store entries fail for as long as failing lives.
        const FailingWrites failing(QStringLiteral("NEW.store_folded = 'lxrnwlvl.ini'"));
        QPointer<ADrillWindow> w = open(1);
        QCOMPARE(w->currentWordText(), word);
        // Incorrect would raise the missed count and write a level; the level write fails.
        judge(w, ids::cmd::drillIncorrect);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes[0].text.contains("disk full"), qPrintable(boxes[0].text));
        settle();
        QVERIFY(w.isNull());
        // The count stays at 2 and no level exists, so the missed-word write was undone together
        // with the failed one.
        QCOMPARE(missedCount(word), 2);
        QVERIFY(!hasLevel(0));
    }

    // Another trainer of the same user counts missed words at the same
    // time: every count of both arrives.
    void judgementsAddUpWithAnotherTrainer()
    {
        constexpr int mine = 30;
        QStringList words;
        for (std::uint32_t i = 0; i < avocab_range_words; ++i)
            words << lookup(0, i).word;
        QProcess other;
        // The other process adds to the count of each word of the range for the user. Its first
        // output shows it has started.
        other.start(profileChildProgram(), QStringList {"add", missedStore, user} + words);
        QVERIFY2(other.waitForReadyRead(30000), other.readAllStandardError().constData());
        QPointer<ADrillWindow> w = open(1);
        // Each Incorrect adds one. The loop stops early if the window has closed after a failure.
        for (int i = 0; i < mine && w; ++i)
            judge(w, ids::cmd::drillIncorrect);
        QVERIFY(w);
        QVERIFY(boxes.isEmpty());
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(60000));
        QVERIFY2(other.exitCode() == 0, other.readAllStandardError().constData());
        // The last line the other process writes is how many times it counted each word.
        const int theirs = other.readAllStandardOutput().trimmed().split('\n').last().toInt();

        int total = 0;
        const QString failure = failureOf([&] {
            for (const auto& [word, count] : keysOf(missedStore, user))
                total += count;
        });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        // Worked example: if the other process counted each of the range's n words 4 times, the
        // total must be 4n + 30.
        QCOMPARE(total, int(avocab_range_words) * theirs + mine);
    }

    void storeFailure()
    {
        QPointer<ADrillWindow> w = open(1);
        // A data directory that cannot be: a path below a plain file.
        QTemporaryDir dir;
        // A plain file, under which no directory can be made.
        QFile file(dir.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QByteArray saved = qgetenv("LEXORIN_DATA_DIR");
        qputenv("LEXORIN_DATA_DIR", dir.filePath("file/data").toUtf8());
        // The judgement writes to the missed-word store, whose data directory cannot be made; the
        // box must name that store.
        judge(w, ids::cmd::drillIncorrect);
        // The variable is restored before the checks, so later reads use the test's own data
        // directory.
        qputenv("LEXORIN_DATA_DIR", saved);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(boxes[0].text.contains("LXRNWMST.INI"));
        settle();
        QVERIFY(w.isNull());
        QVERIFY(menuUnlocked());
    }
};

// QTEST_MAIN creates the QApplication that the drill windows and the main window need.
QTEST_MAIN(TestDrill)
#include "test_drill.moc"
