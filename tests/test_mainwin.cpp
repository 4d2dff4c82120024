// The trainer's main window: choosing the user, the records it keeps, the
// range container with its icons and pop-up menu, the menu bar, the lock
// of the secondary windows, closing and the option toggles.
#include "acopyrt.h"
#include "adrill.h"
#include "areview.h"
#include "ascore.h"
#include "atest.h"
#include "auser.h"
#include "avars.h"
#include "avocwdw.h"
#include "geometry.h"
#include "lxresources.h"
#include "messagebox.h"
#include "profile.h"
#include "testsupport.h"
#include "tooltips.h"
#include "trainersession.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {
// Short local names for stores::scores and stores::lastUser; the latter serves both as an
// application in the scores store and as that application's single key.
const QString& scores = stores::scores;
const QString& lastUser = stores::lastUser;

// Names of a store, or keys of an application, in the order a user reads them.
QStringList namesIn(const QString& store, const QString& app = QString())
{
    QStringList names = namesOf(store, app);
    // Sorting makes the comparisons independent of the order namesOf returns names in, so any
    // fixed list compared with this result, such as recordKeys, must be written in this same
    // case-insensitive order.
    names.sort(Qt::CaseInsensitive);
    return names;
}

// A menu item as the tests list it: id and text.
QString item(std::uint32_t id, const char* text)
{
    // Matches how the tests list actions, objectName then text, so an action passes only if its
    // objectName is the decimal command id: item(id, "&Exit") gives that number, a space and
    // "&Exit".
    return QString::number(id) + QLatin1Char(' ') + QLatin1String(text);
}

// A number no range has.
constexpr std::uint32_t noSuchRange = ranges::lastNumber + 1000;

// Every key of a complete user record, kept in namesIn's case-insensitive order, so a record
// compares equal only when it has exactly these six keys, none missing and none extra.
const QStringList recordKeys = {userrecord::answered,  userrecord::cheat,    userrecord::correct,
                                userrecord::lastRange, userrecord::tabulate, userrecord::tests};

// Checks a record whose counters are untouched: exactly the six keys, tests, correct and answered
// at 0, and last range, cheat and tabulate as passed in.
void checkNewRecord(const QString& user, int lastRange, int cheat, int tabulate)
{
    QCOMPARE(namesIn(scores, user), recordKeys);
    QCOMPARE(storedInteger(scores, user, userrecord::tests), 0);
    QCOMPARE(storedInteger(scores, user, userrecord::correct), 0);
    QCOMPARE(storedInteger(scores, user, userrecord::answered), 0);
    QCOMPARE(storedInteger(scores, user, userrecord::lastRange), lastRange);
    QCOMPARE(storedInteger(scores, user, userrecord::cheat), cheat);
    QCOMPARE(storedInteger(scores, user, userrecord::tabulate), tabulate);
}

// Sends a mouse context-menu event synchronously to the viewport, with pos in viewport coordinates
// and its global counterpart, then looks the menu up by its id among the container's children;
// popUpMenu expects null when the point opened no menu.
QMenu* popUpAt(TrainerSession& t, const QPoint& pos)
{
    QWidget* viewport = t.container()->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
    return control<QMenu>(t.container(), ids::win::rangeMenu);
}

// Deleting every menu under the container ensures the next popUpAt finds the menu its own event
// created, not one left over from an earlier call.
void dropPopUps(TrainerSession& t)
{
    for (QMenu* menu : t.container()->findChildren<QMenu*>())
        delete menu;
}
} // namespace

class TestMainWin : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before each test function and again before each data row, so every row gets
    // a new data directory and reset message boxes.
    void init()
    {
        data_ = std::make_unique<FreshDataDir>();
        boxes_.reset();
    }
    // Destroys the data directory object after each row, before the next init makes a new one.
    void cleanup() { data_.reset(); }

    void commandLineUser_data();
    void commandLineUser();
    void reservedNameOnCommandLine();
    void unusableNameRefused_data();
    void unusableNameRefused();
    void userLineShowsNameAsText();
    void longNameKeepsTheWindow();
    void veryFirstStart();
    void userNamesAndRecords_data();
    void userNamesAndRecords();
    void lastRangePutsCursor_data();
    void lastRangePutsCursor();
    void levelIcons_data();
    void levelIcons();
    void mainWindowContents();
    void menuBarOrderTextsAndMarks();
    void exitCancelKeepsRunning();
    void closingStoresLastRange_data();
    void closingStoresLastRange();
    void closingWithoutCursorStoresNothing();
    void closingStoresBothOrNeither_data();
    void closingStoresBothOrNeither();
    void optionToggles();
    void optionToggleCreatesWholeRecord();
    void storeFailureIsReported();
    void storeFailureAtStartIsReportedOnce_data();
    void storeFailureAtStartIsReportedOnce();
    void popUpMenu();
    void mainMenuLock();
    void openDrillAndTest();
    void wordLists_data();
    void wordLists();
    void helpViewerRebuiltBeforeCommands();
    void iteratorKeptIconRule();
    void escapeKey_data();
    void escapeKey();

private:
    // Recreated for each row by init; tests that place their own files there use its path.
    std::unique_ptr<FreshDataDir> data_;
    MessageBoxes boxes_; // no box ever waits for a user
};

// Rows cover the four switch spellings /U, /u, -U and -u; the rest of the first argument is taken
// as typed, a name without a switch or after another switch is ignored, and an empty name falls
// back to the stored last user, else User1.
void TestMainWin::commandLineUser_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("stored"); // "" none, "-" application without its key
    QTest::addColumn<QString>("expected");

    QTest::newRow("no argument, no record") << QStringList {} << ""
                                            << "User1";
    QTest::newRow("no argument, record without key") << QStringList {} << "-"
                                                     << "User1";
    QTest::newRow("no argument, stored last user") << QStringList {} << "Bob"
                                                   << "Bob";
    QTest::newRow("/U wins over stored") << QStringList {"/UAlice"} << "Bob"
                                         << "Alice";
    QTest::newRow("/u") << QStringList {"/uAlice"} << ""
                        << "Alice";
    QTest::newRow("-U") << QStringList {"-UAlice"} << ""
                        << "Alice";
    QTest::newRow("-u") << QStringList {"-uAlice"} << "Bob"
                        << "Alice";
    QTest::newRow("rest as typed") << QStringList {"/UMary Ann"} << ""
                                   << "Mary Ann";
    QTest::newRow("name alone ignored") << QStringList {"Alice"} << "Bob"
                                        << "Bob";
    QTest::newRow("other switch ignored") << QStringList {"/XAlice"} << ""
                                          << "User1";
    // Only the first argument is read: "Alice" carries no switch, so "/UCarol" after it is never
    // seen and the default User1 results.
    QTest::newRow("only the first argument") << QStringList {"Alice", "/UCarol"} << ""
                                             << "User1";
    // The switch with nothing after it names nobody, so the stored Bob is used just as if no
    // argument had been given.
    QTest::newRow("switch alone") << QStringList {"/U"} << "Bob"
                                  << "Bob";
    QTest::newRow("switch alone, no record") << QStringList {"-u"} << ""
                                             << "User1";
}

void TestMainWin::commandLineUser()
{
    QFETCH(QStringList, args);
    QFETCH(QString, stored);
    QFETCH(QString, expected);

    // "-" puts the last-user application in place under another key, so the application exists but
    // holds no last-user key, and User1 must still be chosen.
    if (stored == "-")
        putText(scores, lastUser, "Something Else", "x");
    else if (!stored.isEmpty())
        putText(scores, lastUser, lastUser, stored);

    // Starting at the start-up window lets the name be checked before Continue brings up the main
    // window.
    TrainerSession t(args, TrainerSession::Start::AtStartupWindow);
    QCOMPARE(t.main->userName, expected);
    t.pressContinue();
    QCOMPARE(t.main->userStatus->text(), "Current User: " + expected);
    // An empty name never reaches a store.
    QVERIFY(!hasApplication(scores, QString(" ")));
    // No stored application may have a name that is blank once trimmed; this covers the rows where
    // the switch has no name after it.
    for (const QString& app : namesIn(scores))
        QVERIFY(!app.trimmed().isEmpty());
}

void TestMainWin::reservedNameOnCommandLine()
{
    putText(scores, lastUser, lastUser, "Bob");
    putKeys(scores, "Bob", {{userrecord::lastRange, std::int32_t(ranges::numberOf(4))}});
    MessageBoxes& boxes = boxes_;
    {
        // Names match without regard to case, so "last USER" is the name of the last-user
        // application itself; it is refused with one information box and the stored Bob stays the
        // user.
        TrainerSession t({"/ulast USER"}, TrainerSession::Start::AtStartupWindow);
        QCOMPARE(t.main->userName, QString("Bob"));
        t.pressContinue();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].severity, MsgSeverity::Information);
        QVERIFY(boxes[0].text.contains("last USER"));
        // Closing writes the last user and the last range, which is where a refused name could
        // reach a store.
        t.main->close();
    }
    // The last-user record is still only the last user's name.
    QCOMPARE(namesIn(scores, lastUser), QStringList {lastUser});
    QCOMPARE(storedText(scores, lastUser, lastUser), QString("Bob"));
    // Bob's stored range put the cursor on range index 4 at start, and closing writes that same
    // range back.
    QCOMPARE(storedInteger(scores, "Bob", userrecord::lastRange), int(ranges::numberOf(4)));
}

// A name with a line break or another control character would split the
// user line; one without a visible character looks empty, and format
// characters (a bidi override) turn it around or hide: refused from the
// command line, ignored as the stored last user.
void TestMainWin::unusableNameRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("told"); // the message, if any

    const QString control = "A user's name cannot hold a line break or another control character.";
    const QString invisible
        = "A user's name needs a visible character and cannot hold invisible formatting characters.";
    // A refused command-line name falls back to the stored last user when there is one (Bob), else
    // to User1, and is explained in one box.
    QTest::newRow("line feed") << QStringList {"/UAnn\nBob"} << ""
                               << "User1" << control;
    QTest::newRow("carriage return") << QStringList {"/UAnn\rBob"} << "Bob"
                                     << "Bob" << control;
    QTest::newRow("tab") << QStringList {"-uAnn\tBob"} << ""
                         << "User1" << control;
    QTest::newRow("line separator") << QStringList {"/UAnn\u2028Bob"} << ""
                                    << "User1" << control;
    QTest::newRow("delete") << QStringList {"/UAnn\x7f"} << ""
                            << "User1" << control;
    QTest::newRow("blanks only") << QStringList {"/U   "} << ""
                                 << "User1" << invisible;
    QTest::newRow("zero-width space") << QStringList {"/U\u200B"} << "Bob"
                                      << "Bob" << invisible;
    QTest::newRow("right-to-left override") << QStringList {"-uAnn\u202EboB"} << ""
                                            << "User1" << invisible;
    QTest::newRow("tag character") << QStringList {"/UAnn\U000E0041"} << ""
                                   << "User1" << invisible;
    // An unusable stored last user is skipped silently: User1 is used and no box is shown.
    QTest::newRow("stored last user") << QStringList {} << "Ann\nBob"
                                      << "User1" << QString();
    QTest::newRow("stored blank last user") << QStringList {} << " \u200B "
                                            << "User1" << QString();
    QTest::newRow("stored reversed last user") << QStringList {} << "Ann\u202EboB"
                                               << "User1" << QString();
}

void TestMainWin::unusableNameRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QFETCH(QString, told);

    if (!stored.isEmpty())
        putText(scores, lastUser, lastUser, stored);
    MessageBoxes& boxes = boxes_;
    TrainerSession t(args);
    QCOMPARE(t.main->userName, expected);
    QCOMPARE(t.main->userStatus->text(), "Current User: " + expected);
    // One box for a refused command-line name, none for an ignored stored one.
    QCOMPARE(boxes.size(), told.isEmpty() ? 0 : 1);
    if (!told.isEmpty())
        QCOMPARE(boxes[0].text, told);
    // Apart from the last-user application, which some rows fill with an Ann name themselves, no
    // application may hold "Ann", so no record was made under a refused name.
    for (const QString& app : namesIn(scores))
        QVERIFY2(app == lastUser || !app.contains("Ann"), qPrintable(app));
}

// Names have no length limit: one far wider than the screen is shown cut,
// whole in the tooltip, and the window keeps its rectangle.
void TestMainWin::longNameKeepsTheWindow()
{
    // 10000 characters, far wider than any screen.
    const QString name(10000, QLatin1Char('W'));
    TrainerSession t({"/U" + name});
    QCOMPARE(t.main->userName, name);
    const QRect desk = desktopRect();
    // The expected frame does not depend on the name: at the desktop's origin, its full width and
    // 25 pixels less than its height.
    QCOMPARE(t.main->frameGeometry(), QRect(0, 0, desk.width(), desk.height() - 25));
    QCOMPARE(t.main->userStatus->text(), "Current User: " + name);
    // The tooltip carries the whole line, the full 10000-character name included.
    QCOMPARE(shownToolTip(t.main->userStatus), "Current User: " + name);
    // The label itself stays within the desktop's width, so the text it shows is cut.
    QVERIFY(t.main->userStatus->width() <= desk.width());

    // A name that fits has no tooltip.
    TrainerSession s({"/UAlice"});
    QCOMPARE(shownToolTip(s.main->userStatus), QString());
}

// Markup in a name is shown as the characters typed.
void TestMainWin::userLineShowsNameAsText()
{
    for (const QString& name : markupNames(data_->path())) {
        // Each name gets its own session, destroyed before the next one starts.
        TrainerSession t({"/U" + name});
        QCOMPARE(t.main->userStatus->text(), "Current User: " + name);
        QVERIFY2(showsLiterally(t.main->userStatus), qPrintable(name));
    }
}

void TestMainWin::veryFirstStart()
{
    MessageBoxes& boxes = boxes_;
    TrainerSession t({}, TrainerSession::Start::AtStartupWindow);
    QCOMPARE(t.main->userName, QString("User1"));
    t.pressContinue();
    QVERIFY(t.main->isVisible());
    // With no name given and no stored record the user dialog opens; the rows of
    // userNamesAndRecords, each with a name or a record, expect none.
    QVERIFY(t.main->findChild<AUserDialog*>());
    QCOMPARE(t.main->cnrCtl->count(), int(ranges::count));
    for (int i = 0; i < t.main->cnrCtl->count(); ++i) {
        auto* range = static_cast<AVocabularyRange*>(t.main->cnrCtl->item(i));
        // Every range starts at the level-0 icon, both as the kept id and as the icon shown.
        QCOMPARE(range->iconId, levelIcon(0));
        QCOMPARE(range->data(AVocabularyRange::ShownIconRole).toUInt(), levelIcon(0));
    }
    QCOMPARE(t.main->cursoredRange(), t.range(ranges::numberOf(0)));
    QCOMPARE(t.main->cursoredRange()->text(), QString("abase - adage"));
    // Neither starting nor Continue writes anything to the scores store.
    QVERIFY(namesIn(scores).isEmpty());
    QVERIFY(boxes.isEmpty());
}

void TestMainWin::userNamesAndRecords_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("user1Record");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<int>("cursor");

    const int first = int(ranges::firstNumber), stored = int(ranges::numberOf(14));
    // No record exists, so "user1" is a new user like any other: it gets its own fresh record and
    // the cursor sits on the first range.
    QTest::newRow("user1 without record is not the default user") << QStringList {"/Uuser1"} << false << false << first;
    // Names match without regard to case, so "user1" reads User1's record, its cursor lands on the
    // stored range index 14, and no second application is made.
    QTest::newRow("user1 reads the record of User1") << QStringList {"/Uuser1"} << true << false << stored;
    QTest::newRow("User1 with its record") << QStringList {} << true << false << stored;
    QTest::newRow("new user") << QStringList {"/UAlice"} << false << false << first;
}

void TestMainWin::userNamesAndRecords()
{
    QFETCH(QStringList, args);
    QFETCH(bool, user1Record);
    QFETCH(bool, dialog);
    QFETCH(int, cursor);

    if (user1Record) {
        Profile p(scores);
        // The record is made first; the two keys below then replace its last range and cheat
        // values.
        UserRecord("User1").create({false, true});
        p.addOrReplaceElementWithKey(userrecord::lastRange, std::int32_t(ranges::numberOf(14)), "User1");
        p.addOrReplaceElementWithKey(userrecord::cheat, std::int32_t(1), "User1");
    }
    MessageBoxes& boxes = boxes_;
    TrainerSession t(args);
    QCOMPARE(t.main->findChild<AUserDialog*>() != nullptr, dialog);
    QVERIFY(t.main->cursoredRange());
    QCOMPARE(int(t.main->cursoredRange()->rangeNumber), cursor);
    // A user without a record gets one made at start: last range the first range, cheat 0,
    // tabulate 1.
    if (!user1Record)
        checkNewRecord(t.main->userName, int(ranges::firstNumber), 0, 1);
    else
        QCOMPARE(namesIn(scores), QStringList {"User1"}); // read, not doubled
    QVERIFY(boxes.isEmpty());
}

void TestMainWin::lastRangePutsCursor_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("cursored"); // empty: none

    QTest::newRow("range index 14") << int(ranges::numberOf(14)) << "defrock - despoil";
    QTest::newRow("first") << int(ranges::firstNumber) << "abase - adage";
    QTest::newRow("last") << int(ranges::lastNumber) << "vindicate - zephyr";
    // Numbers one below the first range, one above the last, and far off match no range, so
    // nothing is cursored.
    QTest::newRow("below") << int(ranges::firstNumber - 1) << "";
    QTest::newRow("above") << int(ranges::lastNumber + 1) << "";
    QTest::newRow("far off") << 100000 << "";
}

void TestMainWin::lastRangePutsCursor()
{
    QFETCH(int, stored);
    QFETCH(QString, cursored);
    {
        Profile p(scores);
        UserRecord("Alice").create({false, true});
        p.addOrReplaceElementWithKey(userrecord::lastRange, std::int32_t(stored), "Alice");
    }
    TrainerSession t({"/UAlice"});
    // Getting the focus must not hand the cursor to an object.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(t.container(), &focus);
    // Without a cursored range, Guess Word and Test open no drill or test window.
    if (cursored.isEmpty()) {
        QCOMPARE(t.main->cursoredRange(), nullptr);
        t.trigger(ids::cmd::guessWord);
        t.trigger(ids::cmd::test);
        QVERIFY(!t.main->findChild<ADrillWindow*>());
        QVERIFY(!t.main->findChild<ATestWindow*>());
    } else {
        QVERIFY(t.main->cursoredRange());
        QCOMPARE(t.main->cursoredRange()->text(), cursored);
    }
}

void TestMainWin::levelIcons_data()
{
    QTest::addColumn<int>("level"); // -1: none stored
    QTest::addColumn<uint>("icon");

    QTest::newRow("none") << -1 << levelIcon(0);
    QTest::newRow("0") << 0 << levelIcon(0);
    QTest::newRow("1") << 1 << levelIcon(1);
    QTest::newRow("2") << 2 << levelIcon(2);
    QTest::newRow("3") << 3 << levelIcon(3);
    // A stored level outside 0 to 3 shows the level-0 icon, like no level at all.
    QTest::newRow("never written") << 7 << levelIcon(0);
}

void TestMainWin::levelIcons()
{
    QFETCH(int, level);
    QFETCH(uint, icon);
    // Alice's level application exists through the last range's entry, so a row without a stored
    // level tests a missing key, not a missing application.
    putLevel("Alice", ranges::lastNumber, 2); // the user has a level application
    if (level >= 0)
        putLevel("alice", ranges::numberOf(1), level); // names match without regard to case
    TrainerSession t({"/UAlice"});
    AVocabularyRange* range = t.range(ranges::numberOf(1));
    QCOMPARE(range->text(), QString("adamant - alluvial"));
    QCOMPARE(range->iconId, icon);
    QCOMPARE(range->data(AVocabularyRange::ShownIconRole).toUInt(), icon);
    QVERIFY(!range->icon().isNull());
    // Ranges without an entry show level 0, and the last range, index 52, shows the level 2
    // written above.
    QCOMPARE(t.range(ranges::numberOf(0))->iconId, levelIcon(0));
    QCOMPARE(t.range(ranges::numberOf(52))->iconId, levelIcon(2));
}

void TestMainWin::mainWindowContents()
{
    TrainerSession t({"/UAlice"}, TrainerSession::Start::AtStartupWindow);
    // Before Continue the main window exists but is not shown.
    QVERIFY(!t.main->isVisible());
    t.pressContinue();
    QCOMPARE(t.main->windowTitle(), QString("Lexorin"));
    QVERIFY(!t.main->windowIcon().isNull());
    QCOMPARE(t.main->infoArea->text(), resString(ids::text::mainInfo));
    QVERIFY(t.main->infoArea->isVisible());
    QCOMPARE(t.main->userStatus->objectName(), QString::number(ids::win::userLine));
    QCOMPARE(t.main->userStatus->text(), QString("Current User: Alice"));
    QCOMPARE(t.main->cnrCtl->objectName(), QString::number(ids::win::container));

    QListWidget plain;
    // The container's font is twice the point size of a default list widget's.
    QCOMPARE(t.main->cnrCtl->font().pointSizeF(), 2 * plain.font().pointSizeF());

    for (int i = 0; i < int(ranges::count); ++i) {
        auto* range = static_cast<AVocabularyRange*>(t.main->cnrCtl->item(i));
        QCOMPARE(range->rangeNumber, ranges::numberOf(i));
        QCOMPARE(range->text(), resString(ranges::numberOf(i)));
        // Range objects cannot be renamed in place.
        QVERIFY(!(range->flags() & Qt::ItemIsEditable));
    }

    // changeInfoArea sets the resource text again, whatever the area showed before.
    t.main->infoArea->setText("something else");
    t.main->changeInfoArea();
    QCOMPARE(t.main->infoArea->text(), resString(ids::text::mainInfo));
}

void TestMainWin::menuBarOrderTextsAndMarks()
{
    {
        Profile p(scores);
        UserRecord("Alice").create({true, false}); // stored options are not put on the menu at start
    }
    TrainerSession t({"/UAlice"});
    QStringList top;
    for (QAction* item : t.main->menuBar->actions())
        top << item->objectName() + " " + item->text();
    namespace cmd = ids::cmd;
    // Nine top-level items in this order; each objectName must be its command id.
    QCOMPARE(top, (QStringList {item(cmd::exit, "&Exit"), item(cmd::wordList, "&Word-List"), item(cmd::drill, "&Drill"),
                                item(cmd::test, "&Test"), item(cmd::user, "&User"), item(cmd::scores, "&Scores"),
                                item(cmd::mistakes, "&Mistakes"), item(cmd::options, "&Options"),
                                item(cmd::help, "&Help")}));
    auto subTexts = [&](std::uint32_t id) {
        QStringList texts;
        for (QAction* item : t.main->menuItem(id)->menu()->actions())
            texts << item->objectName() + " " + item->text();
        return texts;
    };
    // Drill, Options and Help have submenus, each with its items in this order.
    QCOMPARE(subTexts(cmd::drill),
             (QStringList {item(cmd::guessWord, "Guess &Word"), item(cmd::guessDefinition, "Guess &Definition")}));
    QCOMPARE(subTexts(cmd::options),
             (QStringList {item(cmd::cheat, "&Cheat Mode"), item(cmd::tabulate, "&Tabulate Results")}));
    QCOMPARE(subTexts(cmd::help),
             (QStringList {item(cmd::generalHelp, "&General"), item(cmd::helpContents, "&Help Contents"),
                           item(cmd::about, "&About")}));
    QVERIFY(!t.main->menuItem(cmd::cheat)->isChecked());
    QVERIFY(t.main->menuItem(cmd::tabulate)->isChecked());
    // Each listed id, top-level or submenu, must be found, enabled, and carry its own id as data;
    // the failure message names the id.
    for (std::uint32_t id : {cmd::exit, cmd::wordList, cmd::drill, cmd::guessWord, cmd::guessDefinition, cmd::test,
                             cmd::user, cmd::scores, cmd::mistakes, cmd::options, cmd::cheat, cmd::tabulate, cmd::help,
                             cmd::generalHelp, cmd::helpContents, cmd::about}) {
        QVERIFY2(t.main->menuItem(id) && t.main->menuItem(id)->isEnabled(), qPrintable(QString::number(id)));
        QCOMPARE(t.main->menuItem(id)->data().toUInt(), uint(id));
    }
}

void TestMainWin::exitCancelKeepsRunning()
{
    MessageBoxes& boxes = boxes_;
    TrainerSession t({"/UAlice"});
    // The word list opens for range index 4, raising inWordlist to 1.
    t.main->cnrCtl->setCurrentItem(t.range(ranges::numberOf(4)));
    t.trigger(ids::cmd::wordList);
    QPointer<AHelpWindow> wordList = t.main->review;
    QVERIFY(wordList);
    QCOMPARE(t.main->inWordlist, 1);

    // The exit question will be answered Cancel.
    boxes.answerNext({MsgResult::Cancel});
    t.trigger(ids::cmd::exit);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].text, QString("Exit Lexorin?"));
    QCOMPARE(boxes[0].severity, MsgSeverity::Warning);
    // The question is a warning titled with the program's name.
    QCOMPARE(boxes[0].title, QString("Lexorin"));
    QVERIFY(t.main->isVisible());
    QVERIFY(!wordList); // the shown word list went with its viewer
    // A new viewer takes the old one's place, and inWordlist is back to 0.
    QVERIFY(t.main->review);
    QCOMPARE(t.main->inWordlist, 0);
    // A cancelled exit writes nothing: no last user, and Alice's last range is still the first
    // range from the record made at start, not range index 4.
    QVERIFY(!hasApplication(scores, lastUser));
    QCOMPARE(storedInteger(scores, "Alice", userrecord::lastRange), int(ranges::firstNumber));
}

void TestMainWin::closingStoresLastRange_data()
{
    QTest::addColumn<bool>("viaExit");
    QTest::newRow("Exit, OK") << true;
    QTest::newRow("close control") << false;
}

void TestMainWin::closingStoresLastRange()
{
    QFETCH(bool, viaExit);
    putText(scores, lastUser, lastUser, "Bob");
    MessageBoxes& boxes = boxes_;
    TrainerSession t({"/UAlice"});
    // The score window from the menu bar, then a drill from the pop-up menu.
    t.trigger(ids::cmd::scores);
    t.main->cnrCtl->setCurrentItem(t.range(ranges::numberOf(2)));
    // The drill comes from the pop-up menu opened over range index 2, after that range was made
    // current.
    QMenu* menu = popUpAt(t, t.main->cnrCtl->visualItemRect(t.range(ranges::numberOf(2))).center());
    QVERIFY(menu);
    control<QAction>(menu, ids::cmd::guessWord)->trigger();
    // The pop-up menu is deleted so it does not linger among the container's children.
    dropPopUps(t);
    QPointer<ADrillWindow> drill = t.main->findChild<ADrillWindow*>();
    QPointer<AScoreWindow> score = t.main->findChild<AScoreWindow*>();
    QVERIFY(drill && score);
    // The cursor moves after the windows opened, so the range stored must be the one cursored at
    // closing: index 24.
    t.main->cnrCtl->setCurrentItem(t.range(ranges::numberOf(24)));

    if (viaExit)
        t.trigger(ids::cmd::exit);
    else
        t.main->close();
    // Exit asks once; closing the window directly asks nothing.
    QCOMPARE(boxes.size(), viaExit ? 1 : 0);
    QVERIFY(!t.main->isVisible());
    QVERIFY(!t.startup->isVisible());
    // Both secondary windows were destroyed along with the main window.
    QVERIFY(!drill);
    QVERIFY(!score);
    QCOMPARE(storedInteger(scores, "Alice", userrecord::lastRange), int(ranges::numberOf(24)));
    // Alice replaced Bob as the last user, and the last-user application still has its one key.
    QCOMPARE(storedText(scores, lastUser, lastUser), QString("Alice"));
    QCOMPARE(namesIn(scores, lastUser), QStringList {lastUser});
    // The rest of Alice's record is as it was made at start.
    checkNewRecord("Alice", int(ranges::numberOf(24)), 0, 1);
}

void TestMainWin::closingWithoutCursorStoresNothing()
{
    putText(scores, lastUser, lastUser, "Bob");
    {
        Profile p(scores);
        UserRecord("Alice").create({false, true});
        // A stored range that matches no range leaves nothing cursored.
        p.addOrReplaceElementWithKey(userrecord::lastRange, std::int32_t(noSuchRange), "Alice");
    }
    TrainerSession t({"/UAlice"});
    QCOMPARE(t.main->cursoredRange(), nullptr);
    t.main->close();
    // Closing with no cursored range writes neither the last user nor the last range: Bob and the
    // off-range number stay.
    QCOMPARE(storedText(scores, lastUser, lastUser), QString("Bob"));
    QCOMPARE(storedInteger(scores, "Alice", userrecord::lastRange), int(noSuchRange));
}

void TestMainWin::closingStoresBothOrNeither_data()
{
    QTest::addColumn<QString>("failing"); // the key, folded as the stores match it
    QTest::newRow("LastRange fails") << "lastrange";
    QTest::newRow("Last User fails") << "last user";
}

// The last range and the last user go together: when either write fails,
// the failure is said and neither is stored.
void TestMainWin::closingStoresBothOrNeither()
{
    QFETCH(QString, failing);
    putText(scores, lastUser, lastUser, "Bob");
    putRecord("Alice", {.lastRange = std::int32_t(ranges::numberOf(3))});
    MessageBoxes& boxes = boxes_;
    TrainerSession t({"/UAlice"});
    t.cursorTo(ranges::numberOf(24));
    // Writes matching this condition, on the row's folded key, fail until stop(), so exactly one
    // of the two writes made on closing is refused.
    FailingWrites failure("NEW.store_folded = 'lxrnwsco.ini' AND NEW.key_folded = '" + failing + "'");
    t.main->close();
    // A failed store still lets the window close, after one error box.
    QVERIFY(!t.main->isVisible());
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].severity, MsgSeverity::Error);
    QVERIFY2(boxes[0].text.contains("disk full (simulated)"), qPrintable(boxes[0].text));
    // Stopped before the reads below, so they see the stores as closing left them.
    failure.stop();
    // Neither value moved: Bob stays the last user and Alice's last range stays index 3, not the
    // cursored 24.
    QCOMPARE(storedText(scores, lastUser, lastUser), QString("Bob"));
    QCOMPARE(storedInteger(scores, "Alice", userrecord::lastRange), int(ranges::numberOf(3)));
}

void TestMainWin::optionToggles()
{
    TrainerSession t({"/UAlice"});
    // Each Cheat Mode trigger flips the mark and stores the new state at once, 1 when checked and
    // 0 when cleared.
    t.trigger(ids::cmd::cheat);
    QVERIFY(t.main->menuItem(ids::cmd::cheat)->isChecked());
    QCOMPARE(storedInteger(scores, "Alice", userrecord::cheat), 1);
    t.trigger(ids::cmd::cheat);
    QVERIFY(!t.main->menuItem(ids::cmd::cheat)->isChecked());
    QCOMPARE(storedInteger(scores, "Alice", userrecord::cheat), 0);
    // Tabulate starts checked for a new record, so one trigger clears it and stores 0.
    t.trigger(ids::cmd::tabulate);
    QVERIFY(!t.main->menuItem(ids::cmd::tabulate)->isChecked());
    QCOMPARE(storedInteger(scores, "Alice", userrecord::tabulate), 0);
    // Toggling adds no keys: the record still has exactly its six.
    QCOMPARE(namesIn(scores, "Alice"), recordKeys);
}

void TestMainWin::optionToggleCreatesWholeRecord()
{
    // First start, the user dialog left alone: User1 has no record yet.
    TrainerSession t;
    QVERIFY(!hasApplication(scores, "User1"));
    // Toggling before any record exists creates the whole record, all six keys, with cheat already
    // 1.
    t.trigger(ids::cmd::cheat);
    QVERIFY(t.main->menuItem(ids::cmd::cheat)->isChecked());
    checkNewRecord("User1", int(ranges::firstNumber), 1, 1);

    // Closing with the cursor completes nothing further and keeps all keys.
    t.main->cnrCtl->setCurrentItem(t.range(ranges::numberOf(34)));
    t.main->close();
    // Only the last range changed, to index 34; cheat keeps its 1.
    checkNewRecord("User1", int(ranges::numberOf(34)), 1, 1);
    QCOMPARE(storedText(scores, lastUser, lastUser), QString("User1"));
}

void TestMainWin::storeFailureIsReported()
{
    MessageBoxes& boxes = boxes_;
    TrainerSession t({"/UAlice"});
    QVERIFY(boxes.isEmpty());

    // The data directory cannot be made: beneath a plain file.
    const QString file = data_->path() + "/afile";
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // The environment variable points the data directory below the plain file, so the cheat
    // toggle's store write fails.
    qputenv("LEXORIN_DATA_DIR", (file + "/nonexistent").toUtf8());
    t.trigger(ids::cmd::cheat);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].severity, MsgSeverity::Error);
    QVERIFY(!boxes[0].text.isEmpty());
    QVERIFY(!t.main->menuItem(ids::cmd::cheat)->isChecked()); // not toggled: nothing stored
    t.main->close();                                          // reports, and closes all the same
    // Closing adds one more error box and still hides the window.
    QCOMPARE(boxes.size(), 2);
    QVERIFY(!t.main->isVisible());
}

void TestMainWin::storeFailureAtStartIsReportedOnce_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("user named") << QStringList {"/UAlice"};
    QTest::newRow("no user named") << QStringList {};
}

// The profiles file is another program's: the start-up says so once, and
// leaves the file as it is.
void TestMainWin::storeFailureAtStartIsReportedOnce()
{
    QFETCH(QStringList, args);
    // An empty file is made at the path of the profile database.
    const QString path = Profile::databasePath();
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // rawRows creates an unrelated table in that file and returns no rows, leaving a database that
    // holds no profile data.
    QCOMPARE(rawRows("CREATE TABLE notes(body TEXT)"), QList<QStringList> {});
    // Byte snapshot of the file before start; empty if it could not be read.
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    MessageBoxes& boxes = boxes_;
    TrainerSession t(args);
    // Exactly one error box for the foreign file, with or without a user named.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].severity, MsgSeverity::Error);
    QVERIFY2(boxes[0].text.contains("not a profile database"), qPrintable(boxes[0].text));
    // The main window still comes up.
    QVERIFY(t.main->isVisible());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Start-up left the file byte for byte as it was.
    QCOMPARE(file.readAll(), before);
}

void TestMainWin::popUpMenu()
{
    TrainerSession t({"/UAlice"});
    QListWidget* cnr = t.main->cnrCtl;

    // Empty space: the first point from the bottom right that holds no object.
    QPoint empty(-1, -1);
    const QRect area = cnr->viewport()->rect();
    // The scan steps 3 pixels at a time leftward, then upward; the inner break and the outer
    // condition both stop at the first free point.
    for (int y = area.bottom() - 1; y > 0 && empty.x() < 0; y -= 3) {
        for (int x = area.right() - 1; x > 0; x -= 3) {
            if (!cnr->itemAt(QPoint(x, y))) {
                empty = QPoint(x, y);
                break;
            }
        }
    }
    // The viewport must have room beyond its objects for this check to mean anything.
    QVERIFY(empty.x() >= 0);
    // A right click on empty space opens no menu.
    QCOMPARE(popUpAt(t, empty), nullptr);

    const QPoint onObject = cnr->visualItemRect(t.range(ranges::numberOf(4))).center();
    QMenu* menu = popUpAt(t, onObject);
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QStringList items;
    for (QAction* item : menu->actions()) {
        items << item->objectName() + " " + item->text();
        QVERIFY(item->isEnabled());
    }
    // Six commands, all enabled; Exit, User, Options and Help are not on the pop-up menu.
    QCOMPARE(items, (QStringList {item(ids::cmd::wordList, "&Word-List"), item(ids::cmd::guessWord, "Guess &Word"),
                                  item(ids::cmd::guessDefinition, "Guess &Definition"), item(ids::cmd::test, "&Test"),
                                  item(ids::cmd::scores, "&Scores"), item(ids::cmd::mistakes, "&Mistakes")}));
    dropPopUps(t);

    // While a secondary window holds the main menu.
    t.main->lockMainMenu();
    menu = popUpAt(t, onObject);
    QVERIFY(menu);
    QStringList enabled;
    for (QAction* item : menu->actions()) {
        if (item->isEnabled())
            enabled << item->objectName();
    }
    // While locked, only Guess Word, Guess Definition and Mistakes stay enabled.
    QCOMPARE(enabled, (QStringList {QString::number(ids::cmd::guessWord), QString::number(ids::cmd::guessDefinition),
                                    QString::number(ids::cmd::mistakes)}));

    // Its commands act on the cursored range, as those of the menu bar.
    t.main->cnrCtl->setCurrentItem(t.range(ranges::numberOf(0)));
    // A pop-up command still opens its drill while the menu is locked.
    control<QAction>(menu, ids::cmd::guessWord)->trigger();
    QVERIFY(t.main->findChild<ADrillWindow*>());
    dropPopUps(t);

    // Unlocking enables every pop-up item again.
    t.main->unlockMainMenu();
    menu = popUpAt(t, onObject);
    QVERIFY(menu);
    for (QAction* item : menu->actions())
        QVERIFY(item->isEnabled());
    dropPopUps(t);
}

void TestMainWin::mainMenuLock()
{
    TrainerSession t({"/UAlice"});
    t.main->lockMainMenu();
    t.main->lockMainMenu(); // two windows open: no count
    // Every top-level item of the menu bar but "&Exit", as the user sees it.
    const QList<QAction*> topLevel = t.main->menuBar->actions();
    QCOMPARE(topLevel.size(), 9);
    for (QAction* item : topLevel)
        QCOMPARE(item->isEnabled(), item->objectName() == QString::number(ids::cmd::exit));
    t.main->unlockMainMenu(); // the first to go unlocks the whole menu
    for (QAction* item : topLevel)
        QVERIFY(item->isEnabled());
}

void TestMainWin::openDrillAndTest()
{
    TrainerSession t({"/UAlice"});
    t.main->cnrCtl->setCurrentItem(t.range(ranges::numberOf(1)));
    // The commands themselves: an open window locks the menu bar.
    t.main->vfHandler.command(ids::cmd::guessWord);
    t.main->vfHandler.command(ids::cmd::guessDefinition);
    t.main->vfHandler.command(ids::cmd::test);
    QCOMPARE(t.main->findChildren<ADrillWindow*>(Qt::FindDirectChildrenOnly).size(), 2);
    QCOMPARE(t.main->findChildren<ATestWindow*>(Qt::FindDirectChildrenOnly).size(), 1);
    // Each is its own top-level window, deleted when closed.
    for (QWidget* w : t.main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<ADrillWindow*>(w) || qobject_cast<ATestWindow*>(w)) {
            QVERIFY(w->isWindow());
            QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        }
    }
}

void TestMainWin::wordLists_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("libraries");

    // The word-list library follows the range index plus one in two digits: index 8 gives
    // LEXRNW09.HLP, index 9 gives LEXRNW10.HLP, index 52 gives LEXRNW53.HLP, always followed by
    // DUROZEVE.HLP.
    QTest::newRow("range index 0") << int(ranges::numberOf(0)) << "LEXRNW01.HLP DUROZEVE.HLP";
    QTest::newRow("range index 1") << int(ranges::numberOf(1)) << "LEXRNW02.HLP DUROZEVE.HLP";
    QTest::newRow("range index 8") << int(ranges::numberOf(8)) << "LEXRNW09.HLP DUROZEVE.HLP";
    QTest::newRow("range index 9") << int(ranges::numberOf(9)) << "LEXRNW10.HLP DUROZEVE.HLP";
    QTest::newRow("range index 52") << int(ranges::numberOf(52)) << "LEXRNW53.HLP DUROZEVE.HLP";
}

void TestMainWin::wordLists()
{
    QFETCH(int, range);
    QFETCH(QString, libraries);
    TrainerSession t({"/UAlice"});
    t.main->cnrCtl->setCurrentItem(t.range(range));
    t.trigger(ids::cmd::wordList);
    QVERIFY(t.main->review);
    QCOMPARE(t.main->review->libraries(), libraries);
    // The viewer's title is the range's own resource text.
    QCOMPARE(t.main->review->title(), resString(std::uint32_t(range)));
    QCOMPARE(t.main->inWordlist, 1);
    QCOMPARE(t.main->review->shownPanel(), int(ids::panel::wordList));

    // Opening a range object (Enter) shows its word list as well.
    t.main->cnrCtl->setCurrentItem(t.range(ranges::numberOf(14)));
    // Return on the container opens the word list of the cursored range, index 14.
    QTest::keyClick(t.main->cnrCtl, Qt::Key_Return);
    QCOMPARE(t.main->review->title(), QString("defrock - despoil"));
    QCOMPARE(t.main->review->libraries(), QString("LEXRNW15.HLP DUROZEVE.HLP"));

    // A double-click opens the object clicked, also while the menu is locked.
    t.main->lockMainMenu();
    QListWidget* cnr = t.main->cnrCtl;
    const QPoint onObject = cnr->visualItemRect(t.range(ranges::numberOf(50))).center();
    // A click first makes range index 50 current, then the double-click opens it; the lock does
    // not stop this.
    QTest::mouseClick(cnr->viewport(), Qt::LeftButton, {}, onObject);
    QTest::mouseDClick(cnr->viewport(), Qt::LeftButton, {}, onObject);
    QCOMPARE(t.main->review->title(), QString("trenchant - unscathed"));
    // After several word lists have been opened, inWordlist is still 1.
    QCOMPARE(t.main->inWordlist, 1);
}

void TestMainWin::helpViewerRebuiltBeforeCommands()
{
    TrainerSession t({"/UAlice"});
    QVERIFY(t.main->review);
    // At start the viewer holds only the general help library.
    QCOMPARE(t.main->review->libraries(), QString("DUROZEVE.HLP"));
    QCOMPARE(t.main->review->title(), QString("Help for vocabulary program"));

    t.main->cnrCtl->setCurrentItem(t.range(ranges::numberOf(1)));
    t.trigger(ids::cmd::wordList);
    QCOMPARE(t.main->inWordlist, 1);
    t.trigger(ids::cmd::about); // About right after a word list
    // About after a word list resets inWordlist to 0 and leaves only the general library.
    QCOMPARE(t.main->inWordlist, 0);
    QCOMPARE(t.main->review->libraries(), QString("DUROZEVE.HLP"));
    QCOMPARE(t.main->review->shownPanel(), int(ids::panel::about));

    // Word-List without a cursored range: a general viewer, nothing shown.
    t.trigger(ids::cmd::wordList);
    QPointer<AHelpWindow> wordList = t.main->review;
    // The cursor is cleared before the second Word-List.
    t.main->cnrCtl->setCurrentItem(nullptr);
    t.trigger(ids::cmd::wordList);
    // The viewer that showed the word list was destroyed.
    QVERIFY(!wordList);
    QCOMPARE(t.main->inWordlist, 0);
    QCOMPARE(t.main->review->libraries(), QString("DUROZEVE.HLP"));
    // The new viewer shows no panel.
    QCOMPARE(t.main->review->shownPanel(), 0);
    QCOMPARE(t.main->reviewHandler.keysHelpId(t.main), int(ids::panel::about));
}

void TestMainWin::iteratorKeptIconRule()
{
    putLevel("Carol", ranges::numberOf(1), 1);
    TrainerSession t({"/UAlice"});
    AVocabularyRange* first = t.range(ranges::numberOf(0));

    // A test showed the level-2 icon on the first range; a user without a
    // level for it computes the level-0 icon, the kept id, so level 2 stays.
    first->showIcon(levelIcon(2));
    // userName is set directly, so the iterator reads Dave's levels, of which there are none.
    t.main->userName = "Dave";
    // The run also puts the cursor on range index 14.
    AVocabRangeIterator(t.main, ranges::numberOf(14)).run();
    QCOMPARE(first->iconId, levelIcon(0));
    QCOMPARE(first->data(AVocabularyRange::ShownIconRole).toUInt(), levelIcon(2));
    QCOMPARE(t.main->cursoredRange(), t.range(ranges::numberOf(14)));

    // Carol: only the second range at 1.
    t.main->userName = "Carol";
    AVocabRangeIterator(t.main, noSuchRange).run();
    QCOMPARE(t.main->cursoredRange(), t.range(ranges::numberOf(14))); // no match: the cursor stays
    for (int i = 0; i < int(ranges::count); ++i) {
        auto* range = static_cast<AVocabularyRange*>(t.main->cnrCtl->item(i));
        // Carol's single level puts range 1 at level 1; every other range computes level 0.
        const uint expected = range->rangeNumber == ranges::numberOf(1) ? levelIcon(1) : levelIcon(0);
        QCOMPARE(range->iconId, expected);
        // The first range is skipped: its shown icon was set by hand above.
        if (range != first)
            QCOMPARE(range->data(AVocabularyRange::ShownIconRole).toUInt(), expected);
    }

    // Back to a user without levels: every kept id other than level 0 is reset.
    t.main->userName = "Dave";
    AVocabRangeIterator(t.main, ranges::numberOf(0)).run();
    // Range 1's kept level-1 id goes back to level 0, and so does its shown icon.
    QCOMPARE(t.range(ranges::numberOf(1))->iconId, levelIcon(0));
    QCOMPARE(t.range(ranges::numberOf(1))->data(AVocabularyRange::ShownIconRole).toUInt(), levelIcon(0));
    // Running with index 0 moved the cursor to the first range.
    QCOMPARE(t.main->cursoredRange(), first);
}

// Escape closes the windows a desktop user closes with it: the user dialog
// (as "&Cancel"), the score and missed-words windows and the help viewer,
// from whichever of their controls has the focus. A drill or a test goes on:
// a stray key must not end it half done.
void TestMainWin::escapeKey_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("fromList"); // the key pressed in the window's list, else at its focus

    QTest::newRow("user dialog") << int(ids::cmd::user) << true << false;
    QTest::newRow("user dialog, in its list") << int(ids::cmd::user) << true << true;
    QTest::newRow("score window") << int(ids::cmd::scores) << true << false;
    QTest::newRow("missed-words window") << int(ids::cmd::mistakes) << true << false;
    QTest::newRow("missed-words window, in its list") << int(ids::cmd::mistakes) << true << true;
    QTest::newRow("help viewer") << int(ids::cmd::generalHelp) << true << false;
    QTest::newRow("drill") << int(ids::cmd::guessWord) << false << false;
    QTest::newRow("test") << int(ids::cmd::test) << false << false;
}

void TestMainWin::escapeKey()
{
    QFETCH(int, command);
    QFETCH(bool, closes);
    QFETCH(bool, fromList);
    // Stored values that must come through the Escape press unchanged.
    putRecord("Alice", {.tests = 1, .correct = 10, .answered = 12});
    putKeys(stores::missed, "Alice", {{"abase", 1}});
    // Snapshot of Alice's scores keys, compared after the key press.
    const Keys before = keysOf(stores::scores, "Alice");
    TrainerSession t({"/UAlice"});
    t.cursorTo(ranges::numberOf(0));
    t.trigger(std::uint32_t(command));
    QPointer<QWidget> w;
    // The help viewer is reached through review.
    if (command == int(ids::cmd::generalHelp)) {
        w = t.main->review ? t.main->review->viewer() : nullptr;
    } else {
        // Otherwise the window is a visible top-level child other than the help viewer; when
        // several match, the last one found is taken.
        const QList<QWidget*> owned = t.main->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : owned) {
            if (child->isWindow() && child->isVisible() && child->objectName() != QLatin1String("helpViewer"))
                w = child;
        }
    }
    QVERIFY(w);
    QVERIFY(w->isVisible());
    // The key goes to the window's list, or to its focused control, or, failing both, to the
    // window itself.
    QWidget* target = fromList ? w->findChild<QListWidget*>() : w->focusWidget();
    if (!target)
        target = w;
    QTest::keyClick(target, Qt::Key_Escape);
    // settle runs before the checks so that a closed window's deferred deletion can be seen.
    settle();
    // A help viewer may only be hidden, so hidden counts as closed here.
    QCOMPARE(w.isNull() || !w->isVisible(), closes);
    if (command != int(ids::cmd::generalHelp) && closes) {
        QVERIFY(w.isNull()); // closed, not hidden
        // Closing the window ended its lock on the menu bar.
        QVERIFY(t.menuUnlocked());
    }
    // Nothing but the window changed.
    QCOMPARE(t.main->userName, QStringLiteral("Alice"));
    QCOMPARE(keysOf(stores::scores, "Alice"), before);
    QCOMPARE(storedInteger(stores::missed, "Alice", "abase"), 1);
    QVERIFY(boxes_.isEmpty());
}

QTEST_MAIN(TestMainWin)
#include "test_mainwin.moc"
