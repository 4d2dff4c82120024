// The user dialog, driven through the main window as a user would.
#include "auser.h"
#include "messagebox.h"
#include "profile.h"
#include "testsupport.h"
#include "trainersession.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Finds the dialog's name box through the shared control lookup by its window id; every helper
// below starts from it.
AUserNameBox* nameBox(AUserDialog* d)
{
    return control<AUserNameBox>(d, ids::win::userNameBox);
}

// Reads the list entries in the order the box holds them, from index 0 to count()-1, so
// comparisons check the shown order; an empty box gives an empty list.
QStringList listed(AUserDialog* d)
{
    QStringList names;
    AUserNameBox* box = nameBox(d);
    for (int i = 0; i < box->count(); ++i)
        names << box->itemText(i);
    return names;
}

// Types a name as a user would: the entry's old text is first selected and erased with one
// Backspace, so an empty name leaves the entry empty, as emptyName() needs.
void typeName(AUserDialog* d, const QString& name)
{
    QLineEdit* entry = nameBox(d)->entry();
    entry->selectAll();
    QTest::keyClick(entry, Qt::Key_Backspace);
    // keyClicks takes ASCII only; a name may hold any letter (one made from
    // the data folder's path, say), typed as the text of a key.
    for (const char32_t c : name.toUcs4()) {
        // Code points below 0x80 go as ordinary key clicks; any other, such as the É (U+00C9) of a
        // listOrder row, goes as a key event of unknown key carrying only its text; toUcs4 joins a
        // surrogate pair into one code point, and fromUcs4 turns it back into one or two UTF-16
        // units.
        if (c < 0x80)
            QTest::keyClick(entry, char(c));
        else
            QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
    }
}

// Picks a name by clicking its list entry, which puts the stored name into the entry exactly as
// stored, even one that cannot be typed.
void selectName(AUserDialog* d, const QString& name)
{
    QListWidget* list = nameBox(d)->list();
    // Without this pass the item rectangles may not be laid out yet, and the click would miss.
    QCoreApplication::processEvents(); // lets the list lay out its items
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    // On a miss the failure carries the name; as with any QVERIFY in a helper, only this helper
    // returns, and the caller goes on.
    QVERIFY2(!found.isEmpty(), qPrintable(name));
    // The item is scrolled into view first, since visualItemRect of an item outside the viewport
    // gives a point the click cannot reach.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
}

// Whether a closed dialog has been deleted.
bool gone(const QPointer<AUserDialog>& d)
{
    // The pointer is read only after settle(), so a close that ends in a later deletion is seen;
    // QPointer becomes null once the dialog object is destroyed.
    settle();
    return d.isNull();
}

} // namespace

// Each private slot is one test function; QtTest runs init() before and cleanup() after every
// function and every data row, so each row gets its own data folder and a cleared box log.
class TestUser : public QObject {
    Q_OBJECT

private:
    // Made anew in init() and dropped in cleanup(), so its lifetime spans exactly one test
    // function or data row.
    std::unique_ptr<FreshDataDir> data;
    // Log of the message boxes shown, read by size, text, title and severity; unless answerAll()
    // says otherwise, the boxes are answered with OK, which is why Delete and Reset go ahead after
    // their warning.
    MessageBoxes boxes;

private slots:
    void init()
    {
        data = std::make_unique<FreshDataDir>();
        boxes.reset();
    }
    void cleanup() { data.reset(); }

    // The frame as the user sees it.
    void dialogLooks()
    {
        putRecord("Alice", {});
        // "-u" with a name starts the session for that user.
        TrainerSession t({"-uAlice"});
        QVERIFY(t.menuUnlocked());
        // Opened through the menu command, as a user would.
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        QVERIFY(d);
        QCOMPARE(d->objectName(), QString::number(ids::win::user));
        QCOMPARE(d->windowTitle(), QStringLiteral("User Selection & Maintenance"));
        QVERIFY(!d->windowIcon().isNull());
        // The frame size includes the window frame, not only the client area.
        QCOMPARE(d->frameGeometry().size(), QSize(275, 200));
        QVERIFY(d->isVisible());
        QCOMPARE(nameBox(d)->text(), QStringLiteral("Alice"));
        // The entry has focus on opening, so typing goes straight into the name.
        QCOMPARE(d->focusWidget(), nameBox(d)->entry());
        // Labels and command ids are paired by index; the loop below checks all four.
        const QStringList labels = {"&Ok", "&Cancel", "&Delete", "&Reset"};
        const std::uint32_t buttons[] = {ids::cmd::ok, ids::cmd::cancel, ids::cmd::deleteUser, ids::cmd::resetUser};
        for (int i = 0; i < 4; ++i) {
            auto* b = control<QPushButton>(d, buttons[i]);
            QVERIFY(b);
            QCOMPARE(b->text(), labels[i]);
            // No button is default or auto-default, which fits keys(), where the main Return key
            // leaves the dialog alone.
            QVERIFY(!b->isDefault());
            QVERIFY(!b->autoDefault());
        }
        // While the dialog is open the menu is locked, but Exit stays enabled.
        QVERIFY(t.menuLocked());
        QVERIFY(t.main->menuItem(ids::cmd::exit)->isEnabled());
        saveShot(d, QStringLiteral("lexorin-user-dialog"));
    }

    // The list: every user of the score store but "Last User", in unsigned
    // byte order; the very first start opens the dialog for User1, who has
    // no record and is therefore not listed.
    void listOrder_data()
    {
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("lastUserRecord"); // as first written in the store
        // Unsigned byte order puts 'Z' (0x5A) before 'a' (0x61), so "Zed" leads.
        QTest::newRow("upper before lower") << QStringList {"alice", "Zed"} << QStringList {"Zed", "alice"}
                                            << "Last User";
        // All capitals precede all small letters ("Zoe" before "amy2"), and É, above 0x7F, comes
        // after every ASCII name.
        QTest::newRow("bytes, not letters") << QStringList {"bob", "\u00c9mile", "Bob2", "Amy", "amy2", "Zoe"}
                                            << QStringList {"Amy", "Bob2", "Zoe", "amy2", "bob", "\u00c9mile"}
                                            << "Last User";
        // A name that is a prefix of another comes first: "An", then "Ann", then "Annabel".
        QTest::newRow("prefix first") << QStringList {"Annabel", "Ann", "An"} << QStringList {"An", "Ann", "Annabel"}
                                      << "Last User";
        // With no users the dialog still opens, with an empty list.
        QTest::newRow("no users") << QStringList {} << QStringList {} << "Last User";
        // The stores match names by case folding: this is the same record.
        QTest::newRow("last-user record in capitals") << QStringList {"Ann"} << QStringList {"Ann"} << "LAST USER";
    }
    void listOrder()
    {
        QFETCH(QStringList, users);
        QFETCH(QStringList, expected);
        QFETCH(QString, lastUserRecord);
        for (const QString& u : users)
            putRecord(u, {});
        // Writes the reserved record under the row's spelling, its value naming User1; the list
        // must leave this application out whatever its letter case.
        Profile(stores::scores).addOrReplaceElementWithKey(lastUserRecord, QStringLiteral("User1"), lastUserRecord);
        // No "-u" argument and no stored record: the very first start, which opens the user dialog
        // by itself.
        TrainerSession t;
        // window() finds the dialog already open rather than opening one.
        QPointer<AUserDialog> d = t.window<AUserDialog>();
        QVERIFY2(d, "the first start opens the user dialog");
        QCOMPARE(listed(d), expected);
        QCOMPARE(nameBox(d)->text(), QStringLiteral("User1"));
        QVERIFY(t.menuLocked());
        // Merely opening the dialog for User1 writes no record for it.
        QVERIFY(!namesOf(stores::scores).contains("User1"));
    }

    // "&Ok": the typed name becomes current; its record decides the options.
    void okUser_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("cheatBefore");
        QTest::addColumn<QString>("storedAs"); // application the name meets
        QTest::addColumn<bool>("cheatAfter");
        QTest::addColumn<bool>("tabulateAfter");
        // The range the main window's cursor ends on.
        QTest::addColumn<uint>("cursor");
        // Icon of range 1, the second range; the fresh rows expect levelNone, Bob's level 1 there
        // expects levelDrilled.
        QTest::addColumn<uint>("iconOfSecond"); // "adamant - alluvial"
        QTest::addColumn<QStringList>("usersAfter");

        // Stored beforehand: Alice (current), Bob (Cheat 5, Tabulate 0,
        // LastRange at range 14, level 1 on range 1), Dan (only "Cheat" 1).
        const QStringList before = {"Alice", "Bob", "Dan"};
        // A new name gets a fresh record: cheat as the menu had it, tabulate on, cursor at range
        // 0.
        QTest::newRow("new name, cheat mode on")
            << "Carol" << true << "Carol" << true << true << ranges::numberOf(0) << uint(ids::icon::levelNone)
            << QStringList {"Alice", "Bob", "Carol", "Dan"};
        QTest::newRow("new name, cheat mode off")
            << "Carol" << false << "Carol" << false << true << ranges::numberOf(0) << uint(ids::icon::levelNone)
            << QStringList {"Alice", "Bob", "Carol", "Dan"};
        // Bob's Cheat 5 counts as on and Tabulate 0 as off; his LastRange puts the cursor at range
        // 14.
        QTest::newRow("existing name, any nonzero checks")
            << "Bob" << false << "Bob" << true << false << ranges::numberOf(14) << uint(ids::icon::levelDrilled)
            << before;
        // "bob" reaches Bob's record by case folding; the current name becomes "bob" as typed, and
        // the record keeps its stored spelling.
        QTest::newRow("other letter case meets the stored record")
            << "bob" << false << "Bob" << true << false << ranges::numberOf(14) << uint(ids::icon::levelDrilled)
            << before;
        // Dan's lone Cheat 1 is kept and the other keys are filled in, giving freshRecord(1, 1).
        QTest::newRow("incomplete record is completed")
            << "Dan" << false << "Dan" << true << true << ranges::numberOf(0) << uint(ids::icon::levelNone) << before;
        // Alice again: her record decides, cursor at range 3, tabulate off.
        QTest::newRow("current user again") << "Alice" << true << "Alice" << true << false << ranges::numberOf(3)
                                            << uint(ids::icon::levelNone) << before;
    }
    void okUser()
    {
        QFETCH(QString, typed);
        QFETCH(bool, cheatBefore);
        QFETCH(QString, storedAs);
        QFETCH(bool, cheatAfter);
        QFETCH(bool, tabulateAfter);
        QFETCH(uint, cursor);
        QFETCH(uint, iconOfSecond);
        QFETCH(QStringList, usersAfter);

        // Fields left out of putRecord's initializer take the defaults of its record type.
        putRecord("Alice", {.lastRange = ranges::numberOf(3), .tabulate = 0});
        putRecord(
            "Bob",
            {.tests = 2, .correct = 20, .answered = 25, .lastRange = ranges::numberOf(14), .cheat = 5, .tabulate = 0});
        // Level 1 on range 1 is what shows as levelDrilled on the second icon.
        putKeys(stores::levels, "Bob", {{rangeKey(1), 1}});
        // Only the Cheat key is written, so Dan's record is incomplete.
        putKeys(stores::scores, "Dan", {{userrecord::cheat, 1}});
        // Taken before the session starts, to show that Ok leaves an existing record untouched.
        const Keys bobBefore = keysOf(stores::scores, "Bob");

        TrainerSession t({"-uAlice"});
        if (cheatBefore)
            t.main->menuItem(ids::cmd::cheat)->trigger();
        QCOMPARE(t.checked(ids::cmd::cheat), cheatBefore);
        // Read after the cheat toggle, since the toggle may write the current user's record.
        const Keys aliceBefore = keysOf(stores::scores, "Alice");

        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        typeName(d, typed);
        press(d, ids::cmd::ok);

        QVERIFY(boxes.isEmpty());
        // Ok closes the dialog and it is deleted.
        QVERIFY(gone(d));
        QCOMPARE(t.main->userName, typed);
        QCOMPARE(t.main->userStatus->text(), "Current User: " + typed);
        QCOMPARE(t.checked(ids::cmd::cheat), cheatAfter);
        QCOMPARE(t.checked(ids::cmd::tabulate), tabulateAfter);
        QCOMPARE(t.cursorRange(), std::uint32_t(cursor));
        QCOMPARE(t.iconIds()[1], std::uint32_t(iconOfSecond));
        QVERIFY(t.menuUnlocked());

        // The reserved last-user record is set aside, so only real users are compared.
        QStringList apps = namesOf(stores::scores);
        apps.removeAll(QString::fromLatin1(lastUserName));
        QCOMPARE(apps, usersAfter);
        const Keys rec = keysOf(stores::scores, storedAs);
        // The expected record by row: Carol fresh with the menu's cheat state and tabulate on, Dan
        // completed from his Cheat 1, Bob and Alice as read before.
        if (storedAs == "Carol") {
            QCOMPARE(rec, freshRecord(cheatBefore ? 1 : 0, 1));
        } else if (storedAs == "Dan") {
            QCOMPARE(rec, freshRecord(1, 1));
        } else if (storedAs == "Bob") {
            QCOMPARE(rec, bobBefore);
        } else {
            QCOMPARE(rec, aliceBefore);
        }
    }

    // "&Ok" on a record that cannot be read: the fault is said, the dialog
    // stays open for another try, and the current user and options stay.
    void okUserStoreFails_data()
    {
        QTest::addColumn<QString>("key");
        // Each row puts text where a number is expected, so reading Bob's record fails at that
        // key.
        QTest::newRow("text where LastRange should be") << QString(userrecord::lastRange);
        QTest::newRow("text where Tabulate should be") << QString(userrecord::tabulate);
    }
    void okUserStoreFails()
    {
        QFETCH(QString, key);
        putRecord("Alice", {.lastRange = ranges::numberOf(3)});
        putRecord("Bob", {.lastRange = ranges::numberOf(14), .cheat = 1, .tabulate = 0});
        putKeys(stores::levels, "Bob", {{rangeKey(1), 1}});
        {
            Profile p(stores::scores);
            p.addOrReplaceElementWithKey(key, QStringLiteral("yes"), "Bob");
        }

        TrainerSession t({"-uAlice"});
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        typeName(d, "Bob");
        press(d, ids::cmd::ok);

        QCOMPARE(boxes.size(), 1);
        // The message names the failing key in quotes.
        QVERIFY2(boxes[0].text.contains("\"" + key + "\""), qPrintable(boxes[0].text));
        // Pending events run first, so a dialog closing late would show as failure here.
        settle();
        QVERIFY(d && d->isVisible() && d->isEnabled());
        QCOMPARE(t.main->userName, "Alice");
        QCOMPARE(t.main->userStatus->text(), "Current User: Alice");
        // Alice's own options stay: cheat off, tabulate on, cursor at range 3, and none of Bob's
        // levels on the icons.
        QVERIFY(!t.checked(ids::cmd::cheat));
        QVERIFY(t.checked(ids::cmd::tabulate));
        QCOMPARE(t.cursorRange(), ranges::numberOf(3));
        QCOMPARE(t.iconIds()[1], ids::icon::levelNone);
        // The dialog still holds the menu while it stays open.
        QVERIFY(t.menuLocked());

        // Cancel leaves Alice current.
        press(d, ids::cmd::cancel);
        QVERIFY(gone(d));
        QCOMPARE(t.main->userName, "Alice");
        QVERIFY(t.menuUnlocked());
    }

    // An empty name: nothing at all, whichever button.
    void emptyName_data()
    {
        QTest::addColumn<uint>("button");
        QTest::newRow("Ok") << uint(ids::cmd::ok);
        QTest::newRow("Delete") << uint(ids::cmd::deleteUser);
        QTest::newRow("Reset") << uint(ids::cmd::resetUser);
    }
    void emptyName()
    {
        QFETCH(uint, button);
        // Alice gets a record with a nonzero key, so any rewrite would show in the comparison.
        putRecord("Alice", {.tests = 3});
        TrainerSession t({"-uAlice"});
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        const Keys before = keysOf(stores::scores, "Alice");
        // An empty QString leaves the entry empty after the erase.
        typeName(d, {});
        press(d, button);
        QVERIFY(boxes.isEmpty());
        // The dialog stays open and usable for another name.
        QVERIFY(!gone(d));
        QVERIFY(d->isEnabled());
        QCOMPARE(t.main->userName, QStringLiteral("Alice"));
        QCOMPARE(keysOf(stores::scores, "Alice"), before);
        // No other application appears in the store, not even a new one for the empty name.
        QCOMPARE(namesOf(stores::scores), QStringList {"Alice"});
        QVERIFY(t.menuLocked());
    }

    // The reserved last-user record is never touched through the dialog.
    void reservedName_data()
    {
        QTest::addColumn<uint>("button");
        QTest::addColumn<QString>("typed");
        // Three spellings times three buttons give nine rows; case folding makes all three the
        // reserved name.
        for (const char* spelling : {"Last User", "last user", "LAST USER"}) {
            QTest::addRow("Ok %s", spelling) << uint(ids::cmd::ok) << QString(spelling);
            QTest::addRow("Delete %s", spelling) << uint(ids::cmd::deleteUser) << QString(spelling);
            QTest::addRow("Reset %s", spelling) << uint(ids::cmd::resetUser) << QString(spelling);
        }
    }
    void reservedName()
    {
        QFETCH(uint, button);
        QFETCH(QString, typed);
        putRecord("Alice", {});
        {
            // The reserved record's value names Alice, so the session below starts for her without
            // "-u".
            Profile p(stores::scores);
            p.addOrReplaceElementWithKey(QString::fromLatin1(lastUserName), QStringLiteral("Alice"),
                                         QString::fromLatin1(lastUserName));
        }
        TrainerSession t;
        QCOMPARE(t.main->userName, QStringLiteral("Alice"));
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        typeName(d, typed);
        press(d, button);

        // The refusal is one Information box that speaks of the reserved or last-user name.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].severity, MsgSeverity::Information);
        QVERIFY2(boxes[0].text.contains("reserved") || boxes[0].text.contains("last-user"), qPrintable(boxes[0].text));
        QVERIFY(!gone(d));
        QCOMPARE(t.main->userName, QStringLiteral("Alice"));
        // The reserved record still names Alice after any of the buttons.
        QCOMPARE(storedText(stores::scores, QString::fromLatin1(lastUserName), QString::fromLatin1(lastUserName)),
                 QStringLiteral("Alice"));
        QStringList keys;
        // failureOf catches a failing read of the keys; exactly one key must remain, so no button
        // wrote into the reserved record.
        const QString failure = failureOf([&] { keys = namesOf(stores::scores, QString::fromLatin1(lastUserName)); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(keys.size(), 1);
    }

    // A name with a line break or another control character would split
    // the user line; one without a visible character looks empty, and
    // format characters turn it around or hide: it never becomes the user,
    // and "&Reset" refuses it as "&Ok" does. One stored before can still be
    // deleted.
    void unusableName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("told");
        const QString control = "A user's name cannot hold a line break or another control character.";
        const QString invisible
            = "A user's name needs a visible character and cannot hold invisible formatting characters.";
        // A line feed is a control character.
        QTest::newRow("line feed") << "Ann\nBob" << control;
        // Blanks alone hold no visible character.
        QTest::newRow("blanks only") << "   " << invisible;
        // The zero-width space is invisible by itself.
        QTest::newRow("zero-width space") << "\u200B" << invisible;
        // The right-to-left override reverses the text after it.
        QTest::newRow("right-to-left override") << "Ann\u202EboB" << invisible;
        // The soft hyphen is an invisible formatting character.
        QTest::newRow("soft hyphen") << "Ann\u00ADBob" << invisible;
    }
    void unusableName()
    {
        QFETCH(QString, name);
        QFETCH(QString, told);
        putRecord("Alice", {});
        // Stored straight into the score store, past the dialog's checks, so the name can be
        // listed and selected.
        putRecord(name, {.tests = 2});
        TrainerSession t({"-uAlice"});
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        selectName(d, name);
        // The entry holds the name unchanged.
        QCOMPARE(nameBox(d)->text(), name);
        press(d, ids::cmd::ok);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, told);
        QVERIFY(!gone(d));
        QCOMPARE(t.main->userName, QStringLiteral("Alice"));
        QCOMPARE(t.main->userStatus->text(), QStringLiteral("Current User: Alice"));

        press(d, ids::cmd::resetUser);
        // Reset refuses with the same text as Ok, as the second box.
        QCOMPARE(boxes.texts(), QStringList({told, told}));
        // The record keeps its two tests: Reset did not run.
        QCOMPARE(storedInteger(stores::scores, name, userrecord::tests), 2);
        // Selected again before Delete, since the refusals leave the entry as it was.
        selectName(d, name);
        press(d, ids::cmd::deleteUser);
        QCOMPARE(boxes.size(), 3);
        // The third box is Delete's warning; answered with OK, it deletes the stored unusable
        // name.
        QCOMPARE(boxes[2].severity, MsgSeverity::Warning);
        QCOMPARE(namesOf(stores::scores), QStringList {"Alice"});
    }

    // Markup in a name is shown as the characters typed.
    void nameShownAsText()
    {
        putRecord("Alice", {});
        TrainerSession t({"-uAlice"});
        // Each name opens a fresh dialog, since Ok deletes the previous one.
        for (const QString& name : markupNames(data->path())) {
            QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
            typeName(d, name);
            press(d, ids::cmd::ok);
            QVERIFY(gone(d));
            QCOMPARE(t.main->userStatus->text(), "Current User: " + name);
            // The user line must show the characters typed and not render them as markup.
            QVERIFY2(showsLiterally(t.main->userStatus), qPrintable(name));
        }
    }

    // "&Delete": the name's data goes from all three stores; only the
    // current user, exactly spelled, makes "User1" current.
    void deleteUser_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("name");
        // Selected names are clicked in the list; the others are typed.
        QTest::addColumn<bool>("select"); // chosen in the list, else typed
        QTest::addColumn<QString>("storedAs");
        QTest::addColumn<QString>("currentAfter");
        QTest::addColumn<uint>("cursorAfter");
        // Only a selected name loses its list entry; a typed one leaves the list as it was.
        QTest::addColumn<bool>("unlisted"); // its list entry removed

        // Stored: Alice (LastRange at range 3), Bob (at range 14), User1 only
        // where a row says so; every user has levels and missed words.
        QTest::newRow("another user") << "Alice"
                                      << "Bob" << true << "Bob"
                                      << "Alice" << ranges::numberOf(3) << true;
        // Deleting the current user makes User1 current with the cursor at range 0.
        QTest::newRow("the current user") << "Alice"
                                          << "Alice" << true << "Alice"
                                          << "User1" << ranges::numberOf(0) << true;
        // User1 deleted while current is written afresh and stays current.
        QTest::newRow("User1 while current") << "User1"
                                             << "User1" << true << "User1"
                                             << "User1" << ranges::numberOf(0) << true;
        // "alice" folds onto Alice's data and deletes it, but Alice, not spelled exactly, stays
        // current, and the list is left alone.
        QTest::newRow("alice while Alice is current") << "Alice"
                                                      << "alice" << false << "Alice"
                                                      << "Alice" << ranges::numberOf(3) << false;
        // A name no store holds still gets the warning, then deletes nothing.
        QTest::newRow("a name no store holds")
            << "Alice"
            << "Nobody" << false << QString() << "Alice" << ranges::numberOf(3) << false;
        // Typed, Bob's data goes from the stores, yet his list entry stays.
        QTest::newRow("typed, not selected") << "Alice"
                                             << "Bob" << false << "Bob"
                                             << "Alice" << ranges::numberOf(3) << false;
    }
    void deleteUser()
    {
        QFETCH(QString, current);
        QFETCH(QString, name);
        QFETCH(bool, select);
        QFETCH(QString, storedAs);
        QFETCH(QString, currentAfter);
        QFETCH(uint, cursorAfter);
        QFETCH(bool, unlisted);

        // Both users get a record, levels on ranges 0 and 1 and a missed word, so their removal
        // from each store can be checked.
        for (const auto& [user, range] : {std::pair {QStringLiteral("Alice"), ranges::numberOf(3)},
                                          {QStringLiteral("Bob"), ranges::numberOf(14)}}) {
            putRecord(user, {.tests = 1, .lastRange = std::int32_t(range)});
            putKeys(stores::levels, user, {{rangeKey(0), 2}, {rangeKey(1), 1}});
            putKeys(stores::missed, user, {{"abase", 2}});
        }
        // User1 is stored only in the row where it is current.
        if (current == "User1") {
            putRecord("User1", {.tests = 4, .lastRange = ranges::numberOf(4), .cheat = 1});
            putKeys(stores::levels, "User1", {{rangeKey(0), 1}});
            putKeys(stores::missed, "User1", {{"adage", 1}});
        }
        TrainerSession t({"-u" + current});
        // Snapshot of icons and options, which Delete must not change.
        const std::vector<std::uint32_t> iconsBefore = t.iconIds();
        const bool cheat = t.checked(ids::cmd::cheat), tabulate = t.checked(ids::cmd::tabulate);
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        if (select)
            selectName(d, name);
        else
            typeName(d, name);
        QCOMPARE(nameBox(d)->text(), name);
        const QStringList listBefore = listed(d);
        press(d, ids::cmd::deleteUser);

        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].severity, MsgSeverity::Warning);
        // The question carries the name as typed on its second line.
        QCOMPARE(boxes[0].text, "Are you sure you want to delete this user?\n" + name);
        QCOMPARE(boxes[0].title, QStringLiteral("User Selection & Maintenance"));
        // The dialog stays open with the name still in the entry after Delete.
        QVERIFY(!gone(d));
        QCOMPARE(nameBox(d)->text(), name);

        QCOMPARE(t.main->userName, currentAfter);
        QCOMPARE(t.main->userStatus->text(), "Current User: " + currentAfter);
        QCOMPARE(t.cursorRange(), std::uint32_t(cursorAfter));
        // The options stay even when User1 is made afresh.
        QCOMPARE(t.checked(ids::cmd::cheat), cheat);
        QCOMPARE(t.checked(ids::cmd::tabulate), tabulate);
        QStringList listAfter = listBefore;
        if (unlisted)
            listAfter.removeOne(name);
        QCOMPARE(listed(d), listAfter);

        for (const QString& user : {QStringLiteral("Alice"), QStringLiteral("Bob")}) {
            // Each user is absent from all three stores exactly when it is the deleted one; with
            // an empty storedAs both stay.
            const bool deleted = user == storedAs;
            QCOMPARE(namesOf(stores::levels).contains(user), !deleted);
            QCOMPARE(namesOf(stores::missed).contains(user), !deleted);
            QCOMPARE(namesOf(stores::scores).contains(user), !deleted);
        }
        if (currentAfter == "User1") {
            // Deleted (if it was stored) and written afresh.
            QCOMPARE(keysOf(stores::scores, "User1"), freshRecord(cheat, tabulate));
            QVERIFY(!namesOf(stores::levels).contains("User1"));
            QVERIFY(!namesOf(stores::missed).contains("User1"));
            // With no levels all 53 icons show levelNone.
            QCOMPARE(t.iconIds(), std::vector<std::uint32_t>(53, ids::icon::levelNone));
        } else {
            QCOMPARE(t.iconIds(), iconsBefore);
        }
    }

    // Cancel in the warning box: nothing changes.
    void warningCancelled_data()
    {
        QTest::addColumn<uint>("button");
        QTest::addColumn<QString>("question");
        QTest::newRow("Delete") << uint(ids::cmd::deleteUser) << "Are you sure you want to delete this user?\nAlice";
        QTest::newRow("Reset") << uint(ids::cmd::resetUser) << "Are you sure you want to this user's scores?\nAlice";
    }
    void warningCancelled()
    {
        QFETCH(uint, button);
        QFETCH(QString, question);
        putRecord("Alice", {.tests = 2, .lastRange = ranges::numberOf(3)});
        putKeys(stores::levels, "Alice", {{rangeKey(0), 2}});
        putKeys(stores::missed, "Alice", {{"abase", 1}});
        TrainerSession t({"-uAlice"});
        const Keys s = keysOf(stores::scores, "Alice"), l = keysOf(stores::levels, "Alice"),
                   m = keysOf(stores::missed, "Alice");
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        // Every box of this test answers Cancel.
        boxes.answerAll(MsgResult::Cancel);
        press(d, button);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, question);
        QVERIFY(!gone(d));
        QCOMPARE(keysOf(stores::scores, "Alice"), s);
        QCOMPARE(keysOf(stores::levels, "Alice"), l);
        QCOMPARE(keysOf(stores::missed, "Alice"), m);
        QCOMPARE(t.main->userName, QStringLiteral("Alice"));
        // Level 2 on range 0 still shows as levelTested, so the levels were not touched.
        QCOMPARE(t.iconIds()[0], ids::icon::levelTested);
        QCOMPARE(listed(d), QStringList {"Alice"});
    }

    // "&Reset": the name starts afresh; only for the current user do the
    // icons and the cursor follow.
    void resetUser_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isCurrent");
        QTest::addColumn<bool>("hadRecord");
        QTest::newRow("the current user") << "Alice" << true << true;
        QTest::newRow("a name without record") << "Newbie" << false << false;
        QTest::newRow("another user") << "Bob" << false << true;
    }
    void resetUser()
    {
        QFETCH(QString, name);
        QFETCH(bool, isCurrent);
        QFETCH(bool, hadRecord);
        // Alice's cursor at range 14, Bob's at 24, so a cursor move can be told from staying.
        for (const auto& [user, range] : {std::pair {QStringLiteral("Alice"), ranges::numberOf(14)},
                                          {QStringLiteral("Bob"), ranges::numberOf(24)}}) {
            putRecord(user, {.tests = 3,
                             .correct = 30,
                             .answered = 40,
                             .lastRange = std::int32_t(range),
                             .cheat = 1,
                             .tabulate = 0});
            // Levels 2, 1 and 3 on ranges 0 to 2, so the icons differ from levelNone.
            putKeys(stores::levels, user, {{rangeKey(0), 2}, {rangeKey(1), 1}, {rangeKey(2), 3}});
            putKeys(stores::missed, user, {{"abase", 2}, {"zephyr", 1}});
        }
        TrainerSession t({"-uAlice"});
        t.main->menuItem(ids::cmd::cheat)->trigger(); // cheat mode on: the fresh record takes it
        QCOMPARE(t.cursorRange(), ranges::numberOf(14));
        const std::vector<std::uint32_t> iconsBefore = t.iconIds();
        QCOMPARE(iconsBefore[0], ids::icon::levelTested);
        // Level 3 on range 2 shows as levelTop.
        QCOMPARE(iconsBefore[2], ids::icon::levelTop);

        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        const QStringList listBefore = listed(d);
        // Names with a record are clicked in the list; Newbie has none and is typed.
        if (hadRecord)
            selectName(d, name);
        else
            typeName(d, name);
        press(d, ids::cmd::resetUser);

        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, "Are you sure you want to this user's scores?\n" + name);
        QVERIFY(!gone(d));
        // Reset leaves the list as it was, even for Newbie, who now has a record.
        QCOMPARE(listed(d), listBefore);
        // In every row the reset name holds a fresh record with cheat and tabulate on, and no
        // levels or missed words.
        QCOMPARE(keysOf(stores::scores, name), freshRecord(1, 1));
        QVERIFY(!namesOf(stores::levels).contains(name));
        QVERIFY(!namesOf(stores::missed).contains(name));
        QCOMPARE(t.main->userName, QStringLiteral("Alice"));
        QCOMPARE(t.main->userStatus->text(), QStringLiteral("Current User: Alice"));
        if (isCurrent) {
            // Only the current user's reset clears all 53 icons and sends the cursor to range 0.
            QCOMPARE(t.iconIds(), std::vector<std::uint32_t>(53, ids::icon::levelNone));
            QCOMPARE(t.cursorRange(), ranges::numberOf(0));
            QCOMPARE(t.main->cursoredRange()->text(), QStringLiteral("abase - adage"));
        } else {
            QCOMPARE(t.iconIds(), iconsBefore);
            QCOMPARE(t.cursorRange(), ranges::numberOf(14));
            // Resetting Bob leaves Alice's three level keys.
            QCOMPARE(keysOf(stores::levels, "Alice").size(), std::size_t(3));
        }
        QVERIFY(t.checked(ids::cmd::cheat));
    }

    // Cancel or the frame's close control: no change, the menu comes back.
    void closeWithoutChange_data()
    {
        QTest::addColumn<bool>("viaCancel");
        QTest::newRow("Cancel") << true;
        QTest::newRow("close control") << false;
    }
    void closeWithoutChange()
    {
        QFETCH(bool, viaCancel);
        putRecord("Alice", {.lastRange = ranges::numberOf(3)});
        putRecord("Bob", {.lastRange = ranges::numberOf(14)});
        TrainerSession t({"-uAlice"});
        // The main window is shown and active first, so the check at the end can see activation
        // come back.
        t.main->show();
        t.main->activateWindow();
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        QVERIFY(t.menuLocked());
        selectName(d, "Bob");
        if (viaCancel)
            press(d, ids::cmd::cancel);
        else
            d->close();
        QVERIFY(gone(d));
        QVERIFY(boxes.isEmpty());
        QCOMPARE(t.main->userName, QStringLiteral("Alice"));
        QCOMPARE(t.cursorRange(), ranges::numberOf(3));
        QVERIFY(t.menuUnlocked());
        // Activation arrives asynchronously; QTRY_VERIFY polls until it is true or times out.
        QTRY_VERIFY(t.main->isActiveWindow());
    }

    // Keypad Enter is "&Ok"; the main Return key does nothing; editing keys
    // work as usual.
    void keys()
    {
        putRecord("Alice", {});
        TrainerSession t({"-uAlice"});
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        QLineEdit* entry = nameBox(d)->entry();
        // End then Backspace removes the last letter; Home then Delete below removes the first.
        QTest::keyClick(entry, Qt::Key_End);
        QTest::keyClick(entry, Qt::Key_Backspace);
        QCOMPARE(entry->text(), QStringLiteral("Alic"));
        QTest::keyClick(entry, Qt::Key_Home);
        QTest::keyClick(entry, Qt::Key_Delete);
        QCOMPARE(entry->text(), QStringLiteral("lic"));
        typeName(d, "Carol");

        // The main Return key: the dialog stays and nothing is written for Carol.
        QTest::keyClick(entry, Qt::Key_Return);
        QVERIFY(!gone(d));
        QCOMPARE(t.main->userName, QStringLiteral("Alice"));
        QVERIFY(!namesOf(stores::scores).contains("Carol"));

        // Keypad Enter carries KeypadModifier and acts as Ok.
        QTest::keyClick(entry, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(gone(d));
        QCOMPARE(t.main->userName, QStringLiteral("Carol"));
        // Cheat was off in this session, so Carol's fresh record has cheat 0 and tabulate 1.
        QCOMPARE(keysOf(stores::scores, "Carol"), freshRecord(0, 1));
        QVERIFY(t.menuUnlocked());
    }

    // Delete and Reset keep the dialog open for the next user.
    void severalUsersInOneDialog()
    {
        // Each user has one test, so a reset shows as zero.
        for (const char* u : {"Alice", "Bob", "Carl"})
            putRecord(u, {.tests = 1});
        TrainerSession t({"-uAlice"});
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        // Delete, Reset and Ok in turn in one dialog; the default OK answer lets both warnings go
        // ahead.
        selectName(d, "Bob");
        press(d, ids::cmd::deleteUser);
        selectName(d, "Carl");
        press(d, ids::cmd::resetUser);
        selectName(d, "Alice");
        press(d, ids::cmd::ok);
        QVERIFY(gone(d));
        // Bob is gone, Carl reset to zero tests, Alice untouched.
        QCOMPARE(namesOf(stores::scores), (QStringList {"Alice", "Carl"}));
        QCOMPARE(storedInteger(stores::scores, "Carl", userrecord::tests), 0);
        QCOMPARE(storedInteger(stores::scores, "Alice", userrecord::tests), 1);
    }

    // A user record is written whole or not at all: a write failing at any
    // of its six keys, wherever the record is made, leaves none of it and
    // is said once. Delete and Reset are undone whole with it: the user
    // keeps their levels, missed words and record.
    void userRecordWrittenWhole_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("key"); // folded, as the stores match it
        // Six ways times six keys give 36 rows.
        for (const char* way : {"Ok with a new name", "Delete the current user", "Reset", "start without a record",
                                "option toggle without a record", "closing without a record"}) {
            for (const char* key : {"tests", "correct", "answered", "lastrange", "cheat", "tabulate"})
                QTest::addRow("%s, %s", way, key) << QString(way) << QString(key);
        }
    }
    void userRecordWrittenWhole()
    {
        QFETCH(QString, way);
        QFETCH(QString, key);
        putRecord("Alice", {.tests = 2, .lastRange = ranges::numberOf(3)});
        putLevel("Alice", ranges::numberOf(3), 2);
        putKeys(stores::missed, "Alice", {{"abase", 1}});
        // Every row of the entry table, in a fixed order, so before and after compare row by row.
        const QString allRows = "SELECT store, application, key, value FROM entry ORDER BY 1, 2, 3";
        const QList<QStringList> before = rawRows(allRows);
        std::unique_ptr<FailingWrites> failing;
        // Arms the write failure only when called, so the setup writes before it succeed; the
        // condition makes writes of this one key in the score store fail.
        const auto failWrites = [&] {
            failing = std::make_unique<FailingWrites>("NEW.store_folded = 'lxrnwsco.ini' AND NEW.key_folded = '" + key
                                                      + "'");
        };
        std::unique_ptr<TrainerSession> t;
        if (way == "start without a record") {
            // Armed before the session, so Carol's record fails at start.
            failWrites();
            t = std::make_unique<TrainerSession>(QStringList {"-uCarol"});
        } else if (way == "option toggle without a record" || way == "closing without a record") {
            // The very first start, its user dialog left alone.
            t = std::make_unique<TrainerSession>();
            QVERIFY(t->window<AUserDialog>());
            failWrites();
            if (way == "option toggle without a record") {
                t->trigger(ids::cmd::cheat);
            } else {
                t->cursorTo(ranges::numberOf(4));
                t->main->close();
            }
        } else {
            t = std::make_unique<TrainerSession>(QStringList {"-uAlice"});
            QPointer<AUserDialog> d = t->open<AUserDialog>(ids::cmd::user);
            failWrites();
            if (way == "Ok with a new name") {
                typeName(d, "Carol");
                press(d, ids::cmd::ok);
            } else {
                // Delete and Reset act on the current user, selected in the list.
                selectName(d, "Alice");
                press(d, way == "Reset" ? ids::cmd::resetUser : ids::cmd::deleteUser);
            }
        }

        // After the warning of Delete and Reset, answered with OK.
        const bool warned = way == "Reset" || way == "Delete the current user";
        // Delete and Reset show their warning first, so the error is the second box; otherwise the
        // only one.
        QCOMPARE(boxes.size(), warned ? 2 : 1);
        QCOMPARE(boxes.last().severity, MsgSeverity::Error);
        QVERIFY2(boxes.last().text.contains("LXRNWSCO.INI") && boxes.last().text.contains("disk full (simulated)"),
                 qPrintable(boxes.last().text));
        QList<QStringList> rows;
        // The read runs after the failing write; failureOf guards it, and every row must be as
        // before: nothing of the record remains.
        const QString failure = failureOf([&] { rows = rawRows(allRows); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QCOMPARE(rows, before);
        // Nothing happened: a deleted current user stays current.
        if (way == "Delete the current user")
            QCOMPARE(t->main->userName, QStringLiteral("Alice"));
        // The user line names the current user, whatever it is now.
        QCOMPARE(t->main->userStatus->text(), "Current User: " + t->main->userName);
    }

    // Delete and Reset are one action each: a failure at the last of their
    // three stores leaves the user's levels, missed words and record, the
    // list and the current user as they were; said once.
    void failedDeleteOrResetChangesNothing_data()
    {
        QTest::addColumn<std::uint32_t>("button");
        QTest::addColumn<QString>("name");
        QTest::newRow("Delete another user") << std::uint32_t(ids::cmd::deleteUser) << "Bob";
        QTest::newRow("Delete the current user") << std::uint32_t(ids::cmd::deleteUser) << "Alice";
        QTest::newRow("Reset") << std::uint32_t(ids::cmd::resetUser) << "Bob";
    }
    void failedDeleteOrResetChangesNothing()
    {
        QFETCH(std::uint32_t, button);
        QFETCH(QString, name);
        // Both users hold the same range, level and missed word, so any partial removal shows in
        // the rows.
        for (const char* user : {"Alice", "Bob"}) {
            putRecord(user, {.tests = 3, .lastRange = ranges::numberOf(5)});
            putLevel(user, ranges::numberOf(5), 2);
            putKeys(stores::missed, user, {{"abase", 2}});
        }
        const QString allRows = "SELECT store, application, key, value FROM entry ORDER BY 1, 2, 3";
        const QList<QStringList> before = rawRows(allRows);
        TrainerSession t({"-uAlice"});
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        selectName(d, name);
        // Deletes in the score store fail from here on; by the comment above it is the last of the
        // three stores, so the first two must be undone.
        failDeletesWhere(Profile::databasePath(), "OLD.store_folded = 'lxrnwsco.ini'");
        press(d, button);
        // Failure stops before the rows are read back.
        stopFailingWrites(Profile::databasePath());

        QCOMPARE(boxes.size(), 2); // the warning, then the failure
        QCOMPARE(boxes.last().severity, MsgSeverity::Error);
        QVERIFY2(boxes.last().text.contains("disk full (simulated)"), qPrintable(boxes.last().text));
        QCOMPARE(rawRows(allRows), before);
        QCOMPARE(listed(d), (QStringList {"Alice", "Bob"}));
        QCOMPARE(t.main->userName, QStringLiteral("Alice"));
        QCOMPARE(t.main->userStatus->text(), QStringLiteral("Current User: Alice"));
        QCOMPARE(t.cursorRange(), ranges::numberOf(5));
    }

    // Closing the main window with the dialog open takes the dialog along.
    void mainWindowGoesFirst()
    {
        putRecord("Alice", {});
        // Held by a unique_ptr so the session can be ended mid-test.
        auto t = std::make_unique<TrainerSession>(QStringList {"-uAlice"});
        QPointer<AUserDialog> d = t->open<AUserDialog>(ids::cmd::user);
        // Ending the session destroys the main window; the dialog goes with it at once, with no
        // settle() needed.
        t.reset();
        QVERIFY(d.isNull());
    }
};

// Creates the application object and runs every private slot of TestUser in turn.
QTEST_MAIN(TestUser)
#include "test_user.moc"
