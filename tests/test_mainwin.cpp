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
#include "lxresources.h"
#include "messagebox.h"
#include "profile.h"
#include "testsupport.h"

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
const QString scores = QString::fromLatin1(lexrnsco_ini);
const QString levels = QString::fromLatin1(lexrnlvl_ini);
const QString lastUser = QString::fromLatin1(lastUserName);

// Sees every message box instead of the user and answers it.
struct Boxes {
    QList<MessageBoxCall> calls;
    QList<MsgResult> answers;
    Boxes()
    {
        setMessageBoxHook([this](const MessageBoxCall& call) {
            calls.append(call);
            return answers.isEmpty() ? MsgResult::Ok : answers.takeFirst();
        });
    }
    ~Boxes() { setMessageBoxHook({}); }
};

// The two windows as main builds them; start() presses continue.
struct Trainer {
    explicit Trainer(const QStringList& args = {})
        : main(2062, argUserFromArguments(QStringList{QStringLiteral("trainer")} + args)), copy(2050, &main)
    {
    }
    void start() { QTest::mouseClick(copy.continueButton, Qt::LeftButton); }
    AVocabularyRange* range(std::uint32_t number) const
    {
        return static_cast<AVocabularyRange*>(main.cnrCtl->item(int(number - firstRangeNumber)));
    }
    void trigger(std::uint32_t id) const
    {
        QAction* item = main.menuItem(id);
        QVERIFY(item);
        item->trigger();
    }

    AVocabularyWindow main;
    ACopyrightWindow copy;
};

void putInt(const QString& store, const QString& app, const QString& key, int value)
{
    Profile(store).addOrReplaceElementWithKey(key, std::int32_t(value), app);
}

void putText(const QString& store, const QString& app, const QString& key, const QString& value)
{
    Profile(store).addOrReplaceElementWithKey(key, value, app);
}

bool hasApp(const QString& store, const QString& app) { return Profile(store).containsApplication(app); }

int intOf(const QString& store, const QString& app, const QString& key)
{
    return Profile(store).integerWithKey(key, app);
}

QString textOf(const QString& store, const QString& app, const QString& key)
{
    return Profile(store).elementWithKey(key, app);
}

QStringList namesIn(const QString& store, const QString& app = QString())
{
    Profile profile(store);
    std::unique_ptr<Profile::Cursor> cursor = app.isNull() ? std::make_unique<Profile::Cursor>(profile)
                                                           : std::make_unique<Profile::Cursor>(profile, app);
    QStringList names;
    for (bool ok = cursor->setToFirst(); ok; ok = cursor->setToNext())
        names.append(profile.applicationOrKeyAt(*cursor));
    names.sort(Qt::CaseInsensitive);
    return names;
}

const QStringList recordKeys = {"Answered", "Cheat", "Correct", "LastRange", "Tabulate", "Tests"};

void checkNewRecord(const QString& user, int lastRange, int cheat, int tabulate)
{
    QCOMPARE(namesIn(scores, user), recordKeys);
    QCOMPARE(intOf(scores, user, "Tests"), 0);
    QCOMPARE(intOf(scores, user, "Correct"), 0);
    QCOMPARE(intOf(scores, user, "Answered"), 0);
    QCOMPARE(intOf(scores, user, "LastRange"), lastRange);
    QCOMPARE(intOf(scores, user, "Cheat"), cheat);
    QCOMPARE(intOf(scores, user, "Tabulate"), tabulate);
}

QMenu* popUpAt(Trainer& t, const QPoint& pos)
{
    QWidget* viewport = t.main.cnrCtl->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
    return t.main.cnrCtl->findChild<QMenu*>(QStringLiteral("2070"));
}

void dropPopUps(Trainer& t)
{
    for (QMenu* menu : t.main.cnrCtl->findChildren<QMenu*>())
        delete menu;
}
} // namespace

class TestMainWin : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        data_ = std::make_unique<FreshDataDir>();
        boxes_ = std::make_unique<Boxes>();
    }
    void cleanup()
    {
        boxes_.reset();
        data_.reset();
    }

    void commandLineUser_data();
    void commandLineUser();
    void reservedNameOnCommandLine();
    void controlCharacterNameRefused_data();
    void controlCharacterNameRefused();
    void userLineShowsNameAsText();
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
    void optionToggles();
    void optionToggleCreatesWholeRecord();
    void storeFailureIsReported();
    void popUpMenu();
    void mainMenuLock();
    void openDrillAndTest();
    void wordLists_data();
    void wordLists();
    void helpViewerRebuiltBeforeCommands();
    void iteratorKeptIconRule();

private:
    std::unique_ptr<FreshDataDir> data_;
    std::unique_ptr<Boxes> boxes_; // no box ever waits for a user
};

void TestMainWin::commandLineUser_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("stored"); // "" none, "-" application without its key
    QTest::addColumn<QString>("expected");

    QTest::newRow("no argument, no record") << QStringList{} << "" << "User1";
    QTest::newRow("no argument, record without key") << QStringList{} << "-" << "User1";
    QTest::newRow("no argument, stored last user") << QStringList{} << "Bob" << "Bob";
    QTest::newRow("/U wins over stored") << QStringList{"/UAlice"} << "Bob" << "Alice";
    QTest::newRow("/u") << QStringList{"/uAlice"} << "" << "Alice";
    QTest::newRow("-U") << QStringList{"-UAlice"} << "" << "Alice";
    QTest::newRow("-u") << QStringList{"-uAlice"} << "Bob" << "Alice";
    QTest::newRow("rest as typed") << QStringList{"/UMary Ann"} << "" << "Mary Ann";
    QTest::newRow("name alone ignored") << QStringList{"Alice"} << "Bob" << "Bob";
    QTest::newRow("other switch ignored") << QStringList{"/XAlice"} << "" << "User1";
    QTest::newRow("only the first argument") << QStringList{"Alice", "/UCarol"} << "" << "User1";
    QTest::newRow("switch alone") << QStringList{"/U"} << "Bob" << "Bob";
    QTest::newRow("switch alone, no record") << QStringList{"-u"} << "" << "User1";
}

void TestMainWin::commandLineUser()
{
    QFETCH(QStringList, args);
    QFETCH(QString, stored);
    QFETCH(QString, expected);

    if (stored == "-")
        putText(scores, lastUser, "Something Else", "x");
    else if (!stored.isEmpty())
        putText(scores, lastUser, lastUser, stored);

    Trainer t(args);
    QCOMPARE(t.main.userName, expected);
    t.start();
    QCOMPARE(t.main.userStatus->text(), "Current User: " + expected);
    // An empty name never reaches a store.
    QVERIFY(!hasApp(scores, QString(" ")));
    for (const QString& app : namesIn(scores))
        QVERIFY(!app.trimmed().isEmpty());
}

void TestMainWin::reservedNameOnCommandLine()
{
    putText(scores, lastUser, lastUser, "Bob");
    putInt(scores, "Bob", "LastRange", 4900);
    Boxes& boxes = *boxes_;
    {
        Trainer t({"/ulast USER"});
        QCOMPARE(t.main.userName, QString("Bob"));
        t.start();
        QCOMPARE(boxes.calls.size(), 1);
        QCOMPARE(boxes.calls[0].severity, MsgSeverity::Information);
        QVERIFY(boxes.calls[0].text.contains("last USER"));
        t.main.close();
    }
    // The last-user record is still only the last user's name.
    QCOMPARE(namesIn(scores, lastUser), QStringList{lastUser});
    QCOMPARE(textOf(scores, lastUser, lastUser), QString("Bob"));
    QCOMPARE(intOf(scores, "Bob", "LastRange"), 4900);
}

// A name with a line break or another control character would split the
// user line: refused from the command line, ignored as the stored last user.
void TestMainWin::controlCharacterNameRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("told");

    QTest::newRow("line feed") << QStringList{"/UAnn\nBob"} << "" << "User1" << true;
    QTest::newRow("carriage return") << QStringList{"/UAnn\rBob"} << "Bob" << "Bob" << true;
    QTest::newRow("tab") << QStringList{"-uAnn\tBob"} << "" << "User1" << true;
    QTest::newRow("line separator") << QStringList{"/UAnn\u2028Bob"} << "" << "User1" << true;
    QTest::newRow("delete") << QStringList{"/UAnn\x7f"} << "" << "User1" << true;
    QTest::newRow("stored last user") << QStringList{} << "Ann\nBob" << "User1" << false;
}

void TestMainWin::controlCharacterNameRefused()
{
    QFETCH(QStringList, args);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QFETCH(bool, told);

    if (!stored.isEmpty())
        putText(scores, lastUser, lastUser, stored);
    Boxes& boxes = *boxes_;
    Trainer t(args);
    t.start();
    QCOMPARE(t.main.userName, expected);
    QCOMPARE(t.main.userStatus->text(), "Current User: " + expected);
    QCOMPARE(boxes.calls.size(), told ? 1 : 0);
    if (told)
        QCOMPARE(boxes.calls[0].text,
                 QString("A user's name cannot hold a line break or another control character."));
    for (const QString& app : namesIn(scores))
        QVERIFY2(app == lastUser || !app.contains("Ann"), qPrintable(app));
}

// Markup in a name is shown as the characters typed.
void TestMainWin::userLineShowsNameAsText()
{
    for (const QString& name : markupNames(data_->path())) {
        Trainer t({"/U" + name});
        t.start();
        QCOMPARE(t.main.userStatus->text(), "Current User: " + name);
        QVERIFY2(showsLiterally(t.main.userStatus), qPrintable(name));
    }
}

void TestMainWin::veryFirstStart()
{
    Boxes& boxes = *boxes_;
    Trainer t;
    QCOMPARE(t.main.userName, QString("User1"));
    t.start();
    QVERIFY(t.main.isVisible());
    QVERIFY(t.main.findChild<AUserDialog*>());
    QCOMPARE(t.main.cnrCtl->count(), 53);
    for (int i = 0; i < t.main.cnrCtl->count(); ++i) {
        auto* range = static_cast<AVocabularyRange*>(t.main.cnrCtl->item(i));
        QCOMPARE(range->iconId, 2305u);
        QCOMPARE(range->data(AVocabularyRange::ShownIconRole).toUInt(), 2305u);
    }
    QCOMPARE(t.main.cursoredRange(), t.range(4896));
    QCOMPARE(t.main.cursoredRange()->text(), QString("abase - adage"));
    QVERIFY(namesIn(scores).isEmpty());
    QVERIFY(boxes.calls.isEmpty());
}

void TestMainWin::userNamesAndRecords_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("user1Record");
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<int>("cursor");

    QTest::newRow("user1 without record is not the default user") << QStringList{"/Uuser1"} << false << false << 4896;
    QTest::newRow("user1 reads the record of User1") << QStringList{"/Uuser1"} << true << false << 4910;
    QTest::newRow("User1 with its record") << QStringList{} << true << false << 4910;
    QTest::newRow("new user") << QStringList{"/UAlice"} << false << false << 4896;
}

void TestMainWin::userNamesAndRecords()
{
    QFETCH(QStringList, args);
    QFETCH(bool, user1Record);
    QFETCH(bool, dialog);
    QFETCH(int, cursor);

    if (user1Record) {
        Profile p(scores);
        completeUserRecord(p, "User1", false, true);
        p.addOrReplaceElementWithKey("LastRange", std::int32_t(4910), "User1");
        p.addOrReplaceElementWithKey("Cheat", std::int32_t(1), "User1");
    }
    Boxes& boxes = *boxes_;
    Trainer t(args);
    t.start();
    QCOMPARE(t.main.findChild<AUserDialog*>() != nullptr, dialog);
    QVERIFY(t.main.cursoredRange());
    QCOMPARE(int(t.main.cursoredRange()->rangeNumber), cursor);
    if (!user1Record)
        checkNewRecord(t.main.userName, 4896, 0, 1);
    else
        QCOMPARE(namesIn(scores), QStringList{"User1"}); // read, not doubled
    QVERIFY(boxes.calls.isEmpty());
}

void TestMainWin::lastRangePutsCursor_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("cursored"); // empty: none

    QTest::newRow("4910") << 4910 << "defrock - despoil";
    QTest::newRow("first") << 4896 << "abase - adage";
    QTest::newRow("last") << 4948 << "vindicate - zephyr";
    QTest::newRow("below") << 4895 << "";
    QTest::newRow("above") << 4949 << "";
    QTest::newRow("far off") << 100000 << "";
}

void TestMainWin::lastRangePutsCursor()
{
    QFETCH(int, stored);
    QFETCH(QString, cursored);
    {
        Profile p(scores);
        completeUserRecord(p, "Alice", false, true);
        p.addOrReplaceElementWithKey("LastRange", std::int32_t(stored), "Alice");
    }
    Trainer t({"/UAlice"});
    t.start();
    // Getting the focus must not hand the cursor to an object.
    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(t.main.cnrCtl, &focus);
    if (cursored.isEmpty()) {
        QCOMPARE(t.main.cursoredRange(), nullptr);
        t.trigger(5385);
        t.trigger(5392);
        QVERIFY(!t.main.findChild<ADrillWindow*>());
        QVERIFY(!t.main.findChild<ATestWindow*>());
    } else {
        QVERIFY(t.main.cursoredRange());
        QCOMPARE(t.main.cursoredRange()->text(), cursored);
    }
}

void TestMainWin::levelIcons_data()
{
    QTest::addColumn<int>("level"); // -1: none stored
    QTest::addColumn<uint>("icon");

    QTest::newRow("none") << -1 << 2305u;
    QTest::newRow("0") << 0 << 2305u;
    QTest::newRow("1") << 1 << 2306u;
    QTest::newRow("2") << 2 << 2307u;
    QTest::newRow("3") << 3 << 2308u;
    QTest::newRow("never written") << 7 << 2305u;
}

void TestMainWin::levelIcons()
{
    QFETCH(int, level);
    QFETCH(uint, icon);
    putInt(levels, "Alice", "4948", 2); // the user has a level application
    if (level >= 0)
        putInt(levels, "alice", "4897", level); // names match without regard to case
    Trainer t({"/UAlice"});
    t.start();
    AVocabularyRange* range = t.range(4897);
    QCOMPARE(range->text(), QString("adamant - alluvial"));
    QCOMPARE(range->iconId, icon);
    QCOMPARE(range->data(AVocabularyRange::ShownIconRole).toUInt(), icon);
    QVERIFY(!range->icon().isNull());
    QCOMPARE(t.range(4896)->iconId, 2305u);
    QCOMPARE(t.range(4948)->iconId, 2307u);
}

void TestMainWin::mainWindowContents()
{
    Trainer t({"/UAlice"});
    QVERIFY(!t.main.isVisible());
    t.start();
    QCOMPARE(t.main.windowTitle(), QString("Lexorin"));
    QVERIFY(!t.main.windowIcon().isNull());
    QCOMPARE(t.main.infoArea->text(), resString(4895));
    QVERIFY(t.main.infoArea->isVisible());
    QCOMPARE(t.main.userStatus->objectName(), QString("2095"));
    QCOMPARE(t.main.userStatus->text(), QString("Current User: Alice"));
    QCOMPARE(t.main.cnrCtl->objectName(), QString("2049"));

    QListWidget plain;
    QCOMPARE(t.main.cnrCtl->font().pointSizeF(), 2 * plain.font().pointSizeF());

    for (int i = 0; i < 53; ++i) {
        auto* range = static_cast<AVocabularyRange*>(t.main.cnrCtl->item(i));
        QCOMPARE(range->rangeNumber, firstRangeNumber + i);
        QCOMPARE(range->text(), resString(4896 + i));
        QVERIFY(!(range->flags() & Qt::ItemIsEditable));
    }

    t.main.infoArea->setText("something else");
    t.main.changeInfoArea();
    QCOMPARE(t.main.infoArea->text(), resString(4895));
}

void TestMainWin::menuBarOrderTextsAndMarks()
{
    {
        Profile p(scores);
        completeUserRecord(p, "Alice", true, false); // stored options are not put on the menu at start
    }
    Trainer t({"/UAlice"});
    t.start();
    QStringList top;
    for (QAction* item : t.main.menuBar->actions())
        top << item->objectName() + " " + item->text();
    QCOMPARE(top, (QStringList{"5376 &Exit", "5380 &Word-List", "5384 &Drill", "5392 &Test", "5409 &User",
                               "5424 &Scores", "5472 &Mistakes", "5408 &Options", "5440 &Help"}));
    auto subTexts = [&](std::uint32_t id) {
        QStringList texts;
        for (QAction* item : t.main.menuItem(id)->menu()->actions())
            texts << item->objectName() + " " + item->text();
        return texts;
    };
    QCOMPARE(subTexts(5384), (QStringList{"5385 Guess &Word", "5386 Guess &Definition"}));
    QCOMPARE(subTexts(5408), (QStringList{"5410 &Cheat Mode", "5411 &Tabulate Results"}));
    QCOMPARE(subTexts(5440), (QStringList{"5441 &General", "5442 &Help Contents", "5443 &About"}));
    QVERIFY(!t.main.menuItem(5410)->isChecked());
    QVERIFY(t.main.menuItem(5411)->isChecked());
    for (std::uint32_t id : {5376, 5380, 5384, 5385, 5386, 5392, 5409, 5424, 5472, 5408, 5410, 5411, 5440, 5441,
                             5442, 5443}) {
        QVERIFY2(t.main.menuItem(id) && t.main.menuItem(id)->isEnabled(), qPrintable(QString::number(id)));
        QCOMPARE(t.main.menuItem(id)->data().toUInt(), uint(id));
    }
}

void TestMainWin::exitCancelKeepsRunning()
{
    Boxes& boxes = *boxes_;
    Trainer t({"/UAlice"});
    t.start();
    t.main.cnrCtl->setCurrentItem(t.range(4900));
    t.trigger(5380);
    QPointer<AHelpWindow> wordList = t.main.review;
    QVERIFY(wordList);
    QCOMPARE(t.main.inWordlist, 1);

    boxes.answers = {MsgResult::Cancel};
    t.trigger(5376);
    QCOMPARE(boxes.calls.size(), 1);
    QCOMPARE(boxes.calls[0].text, QString("Exit Lexorin?"));
    QCOMPARE(boxes.calls[0].severity, MsgSeverity::Warning);
    QCOMPARE(boxes.calls[0].title, QString("Lexorin"));
    QVERIFY(t.main.isVisible());
    QVERIFY(!wordList); // the shown word list went with its viewer
    QVERIFY(t.main.review);
    QCOMPARE(t.main.inWordlist, 0);
    QVERIFY(!hasApp(scores, lastUser));
    QCOMPARE(intOf(scores, "Alice", "LastRange"), 4896);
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
    Boxes& boxes = *boxes_;
    Trainer t({"/UAlice"});
    t.start();
    // The score window from the menu bar, then a drill from the pop-up menu.
    t.trigger(5424);
    t.main.cnrCtl->setCurrentItem(t.range(4898));
    QMenu* menu = popUpAt(t, t.main.cnrCtl->visualItemRect(t.range(4898)).center());
    QVERIFY(menu);
    menu->findChild<QAction*>("5385")->trigger();
    dropPopUps(t);
    QPointer<ADrillWindow> drill = t.main.findChild<ADrillWindow*>();
    QPointer<AScoreWindow> score = t.main.findChild<AScoreWindow*>();
    QVERIFY(drill && score);
    t.main.cnrCtl->setCurrentItem(t.range(4920));

    if (viaExit)
        t.trigger(5376);
    else
        t.main.close();
    QCOMPARE(boxes.calls.size(), viaExit ? 1 : 0);
    QVERIFY(!t.main.isVisible());
    QVERIFY(!t.copy.isVisible());
    QVERIFY(!drill);
    QVERIFY(!score);
    QCOMPARE(intOf(scores, "Alice", "LastRange"), 4920);
    QCOMPARE(textOf(scores, lastUser, lastUser), QString("Alice"));
    QCOMPARE(namesIn(scores, lastUser), QStringList{lastUser});
    checkNewRecord("Alice", 4920, 0, 1);
}

void TestMainWin::closingWithoutCursorStoresNothing()
{
    putText(scores, lastUser, lastUser, "Bob");
    {
        Profile p(scores);
        completeUserRecord(p, "Alice", false, true);
        p.addOrReplaceElementWithKey("LastRange", std::int32_t(5000), "Alice");
    }
    Trainer t({"/UAlice"});
    t.start();
    QCOMPARE(t.main.cursoredRange(), nullptr);
    t.main.close();
    QCOMPARE(textOf(scores, lastUser, lastUser), QString("Bob"));
    QCOMPARE(intOf(scores, "Alice", "LastRange"), 5000);
}

void TestMainWin::optionToggles()
{
    Trainer t({"/UAlice"});
    t.start();
    t.trigger(5410);
    QVERIFY(t.main.menuItem(5410)->isChecked());
    QCOMPARE(intOf(scores, "Alice", "Cheat"), 1);
    t.trigger(5410);
    QVERIFY(!t.main.menuItem(5410)->isChecked());
    QCOMPARE(intOf(scores, "Alice", "Cheat"), 0);
    t.trigger(5411);
    QVERIFY(!t.main.menuItem(5411)->isChecked());
    QCOMPARE(intOf(scores, "Alice", "Tabulate"), 0);
    QCOMPARE(namesIn(scores, "Alice"), recordKeys);
}

void TestMainWin::optionToggleCreatesWholeRecord()
{
    // First start, the user dialog left alone: User1 has no record yet.
    Trainer t;
    t.start();
    QVERIFY(!hasApp(scores, "User1"));
    t.trigger(5410);
    QVERIFY(t.main.menuItem(5410)->isChecked());
    checkNewRecord("User1", 4896, 1, 1);

    // Closing with the cursor completes nothing further and keeps all keys.
    t.main.cnrCtl->setCurrentItem(t.range(4930));
    t.main.close();
    checkNewRecord("User1", 4930, 1, 1);
    QCOMPARE(textOf(scores, lastUser, lastUser), QString("User1"));
}

void TestMainWin::storeFailureIsReported()
{
    Boxes& boxes = *boxes_;
    Trainer t({"/UAlice"});
    t.start();
    QVERIFY(boxes.calls.isEmpty());

    // The data directory cannot be made: beneath a plain file.
    const QString file = data_->path() + "/afile";
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    qputenv("LEXORIN_DATA_DIR", (file + "/nonexistent").toUtf8());
    t.trigger(5410);
    QCOMPARE(boxes.calls.size(), 1);
    QCOMPARE(boxes.calls[0].severity, MsgSeverity::Error);
    QVERIFY(!boxes.calls[0].text.isEmpty());
    QVERIFY(!t.main.menuItem(5410)->isChecked()); // not toggled: nothing stored
    t.main.close(); // reports, and closes all the same
    QCOMPARE(boxes.calls.size(), 2);
    QVERIFY(!t.main.isVisible());
}

void TestMainWin::popUpMenu()
{
    Trainer t({"/UAlice"});
    t.start();
    QListWidget* cnr = t.main.cnrCtl;

    // Empty space: the first point from the bottom right that holds no object.
    QPoint empty(-1, -1);
    const QRect area = cnr->viewport()->rect();
    for (int y = area.bottom() - 1; y > 0 && empty.x() < 0; y -= 3) {
        for (int x = area.right() - 1; x > 0; x -= 3) {
            if (!cnr->itemAt(QPoint(x, y))) {
                empty = QPoint(x, y);
                break;
            }
        }
    }
    QVERIFY(empty.x() >= 0);
    QCOMPARE(popUpAt(t, empty), nullptr);

    const QPoint onObject = cnr->visualItemRect(t.range(4900)).center();
    QMenu* menu = popUpAt(t, onObject);
    QVERIFY(menu);
    QVERIFY(menu->isVisible());
    QStringList items;
    for (QAction* item : menu->actions()) {
        items << item->objectName() + " " + item->text();
        QVERIFY(item->isEnabled());
    }
    QCOMPARE(items, (QStringList{"5380 &Word-List", "5385 Guess &Word", "5386 Guess &Definition", "5392 &Test",
                                 "5424 &Scores", "5472 &Mistakes"}));
    dropPopUps(t);

    // While a secondary window holds the main menu.
    t.main.lockMainMenu();
    menu = popUpAt(t, onObject);
    QVERIFY(menu);
    QStringList enabled;
    for (QAction* item : menu->actions()) {
        if (item->isEnabled())
            enabled << item->objectName();
    }
    QCOMPARE(enabled, (QStringList{"5385", "5386", "5472"}));

    // Its commands act on the cursored range, as those of the menu bar.
    t.main.cnrCtl->setCurrentItem(t.range(4896));
    menu->findChild<QAction*>("5385")->trigger();
    QVERIFY(t.main.findChild<ADrillWindow*>());
    dropPopUps(t);

    t.main.unlockMainMenu();
    menu = popUpAt(t, onObject);
    QVERIFY(menu);
    for (QAction* item : menu->actions())
        QVERIFY(item->isEnabled());
    dropPopUps(t);
}

void TestMainWin::mainMenuLock()
{
    Trainer t({"/UAlice"});
    t.start();
    const QList<std::uint32_t> locked = {5409, 5380, 5384, 5392, 5424, 5472, 5408, 5440};
    t.main.lockMainMenu();
    t.main.lockMainMenu(); // two windows open: no count
    for (std::uint32_t id : locked)
        QVERIFY(!t.main.menuItem(id)->isEnabled());
    QVERIFY(t.main.menuItem(5376)->isEnabled());
    t.main.unlockMainMenu(); // the first to go unlocks the whole menu
    for (std::uint32_t id : locked)
        QVERIFY(t.main.menuItem(id)->isEnabled());
}

void TestMainWin::openDrillAndTest()
{
    Trainer t({"/UAlice"});
    t.start();
    t.main.cnrCtl->setCurrentItem(t.range(4897));
    // The commands themselves: an open window locks the menu bar.
    t.main.vfHandler.command(5385);
    t.main.vfHandler.command(5386);
    t.main.vfHandler.command(5392);
    QCOMPARE(t.main.findChildren<ADrillWindow*>(Qt::FindDirectChildrenOnly).size(), 2);
    QCOMPARE(t.main.findChildren<ATestWindow*>(Qt::FindDirectChildrenOnly).size(), 1);
    for (QWidget* w : t.main.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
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

    QTest::newRow("4896") << 4896 << "LEXRNW01.HLP DUROZEVE.HLP";
    QTest::newRow("4897") << 4897 << "LEXRNW02.HLP DUROZEVE.HLP";
    QTest::newRow("4904") << 4904 << "LEXRNW09.HLP DUROZEVE.HLP";
    QTest::newRow("4905") << 4905 << "LEXRNW10.HLP DUROZEVE.HLP";
    QTest::newRow("4948") << 4948 << "LEXRNW53.HLP DUROZEVE.HLP";
}

void TestMainWin::wordLists()
{
    QFETCH(int, range);
    QFETCH(QString, libraries);
    Trainer t({"/UAlice"});
    t.start();
    t.main.cnrCtl->setCurrentItem(t.range(range));
    t.trigger(5380);
    QVERIFY(t.main.review);
    QCOMPARE(t.main.review->libraries(), libraries);
    QCOMPARE(t.main.review->title(), resString(range));
    QCOMPARE(t.main.inWordlist, 1);
    QCOMPARE(t.main.review->shownPanel(), 100);

    // Opening a range object (Enter) shows its word list as well.
    t.main.cnrCtl->setCurrentItem(t.range(4910));
    QTest::keyClick(t.main.cnrCtl, Qt::Key_Return);
    QCOMPARE(t.main.review->title(), QString("defrock - despoil"));
    QCOMPARE(t.main.review->libraries(), QString("LEXRNW15.HLP DUROZEVE.HLP"));

    // A double-click opens the object clicked, also while the menu is locked.
    t.main.lockMainMenu();
    QListWidget* cnr = t.main.cnrCtl;
    const QPoint onObject = cnr->visualItemRect(t.range(4946)).center();
    QTest::mouseClick(cnr->viewport(), Qt::LeftButton, {}, onObject);
    QTest::mouseDClick(cnr->viewport(), Qt::LeftButton, {}, onObject);
    QCOMPARE(t.main.review->title(), QString("trenchant - unscathed"));
    QCOMPARE(t.main.inWordlist, 1);
}

void TestMainWin::helpViewerRebuiltBeforeCommands()
{
    Trainer t({"/UAlice"});
    t.start();
    QVERIFY(t.main.review);
    QCOMPARE(t.main.review->libraries(), QString("DUROZEVE.HLP"));
    QCOMPARE(t.main.review->title(), QString("Help for vocabulary program"));

    t.main.cnrCtl->setCurrentItem(t.range(4897));
    t.trigger(5380);
    QCOMPARE(t.main.inWordlist, 1);
    t.trigger(5443); // About right after a word list
    QCOMPARE(t.main.inWordlist, 0);
    QCOMPARE(t.main.review->libraries(), QString("DUROZEVE.HLP"));
    QCOMPARE(t.main.review->shownPanel(), 998);

    // Word-List without a cursored range: a general viewer, nothing shown.
    t.trigger(5380);
    QPointer<AHelpWindow> wordList = t.main.review;
    t.main.cnrCtl->setCurrentItem(nullptr);
    t.trigger(5380);
    QVERIFY(!wordList);
    QCOMPARE(t.main.inWordlist, 0);
    QCOMPARE(t.main.review->libraries(), QString("DUROZEVE.HLP"));
    QCOMPARE(t.main.review->shownPanel(), 0);
    QCOMPARE(t.main.reviewHandler.keysHelpId(&t.main), 998);
}

void TestMainWin::iteratorKeptIconRule()
{
    putInt(levels, "Carol", "4897", 1);
    Trainer t({"/UAlice"});
    t.start();
    AVocabularyRange* first = t.range(4896);

    // A test showed 2307 on the first range; a user without a level for it
    // computes 2305, the kept id, so 2307 stays.
    first->showIcon(2307);
    t.main.userName = "Dave";
    AVocabRangeIterator(&t.main, 4910).run();
    QCOMPARE(first->iconId, 2305u);
    QCOMPARE(first->data(AVocabularyRange::ShownIconRole).toUInt(), 2307u);
    QCOMPARE(t.main.cursoredRange(), t.range(4910));

    // Carol: only "4897" at 1.
    t.main.userName = "Carol";
    AVocabRangeIterator(&t.main, 9999).run();
    QCOMPARE(t.main.cursoredRange(), t.range(4910)); // no match: the cursor stays
    for (int i = 0; i < 53; ++i) {
        auto* range = static_cast<AVocabularyRange*>(t.main.cnrCtl->item(i));
        const uint expected = range->rangeNumber == 4897 ? 2306u : 2305u;
        QCOMPARE(range->iconId, expected);
        if (range != first)
            QCOMPARE(range->data(AVocabularyRange::ShownIconRole).toUInt(), expected);
    }

    // Back to a user without levels: every kept id differing from 2305 is reset.
    t.main.userName = "Dave";
    AVocabRangeIterator(&t.main, 4896).run();
    QCOMPARE(t.range(4897)->iconId, 2305u);
    QCOMPARE(t.range(4897)->data(AVocabularyRange::ShownIconRole).toUInt(), 2305u);
    QCOMPARE(t.main.cursoredRange(), first);
}

QTEST_MAIN(TestMainWin)
#include "test_mainwin.moc"
