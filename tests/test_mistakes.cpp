// The missed-words window, opened from the main window's menus.
#include "amistake.h"
#include "avocab.h"
#include "dynamiclibrary.h"
#include "geometry.h"
#include "lxresources.h"
#include "messagebox.h"
#include "profile.h"
#include "testsupport.h"
#include "trainersession.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// Finds the window's word list by its control id; every check in this file reads the list through
// this one lookup.
QListWidget* listOf(AMistakeWindow* w)
{
    return control<QListWidget>(w, ids::win::mistakesList);
}

// Reads the item texts in row order, so comparisons see the order the window shows, which
// storeOrder ties to the store's cursor order.
QStringList listed(AMistakeWindow* w)
{
    QStringList words;
    QListWidget* list = listOf(w);
    for (int i = 0; i < list->count(); ++i)
        words << list->item(i)->text();
    return words;
}

// Puts the container cursor on a word by clicking it.
void clickWord(AMistakeWindow* w, const QString& word)
{
    QListWidget* list = listOf(w);
    QCoreApplication::processEvents(); // lets the list lay out its items
    const QList<QListWidgetItem*> found = list->findItems(word, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(word));
    // The list wraps and uses a doubled font, so a word can lie outside the viewport; scrolling
    // first puts its rectangle inside the viewport so the click below can land on it.
    list->scrollToItem(found.first());
    // Clicks the centre of the item's rectangle in viewport coordinates, as a user would, instead
    // of setting the current row directly.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.first()).center());
    // Confirms the click landed; in a multi-selection list the same click also toggles the word's
    // selection, which selectionFirstThenMultiple counts.
    QCOMPARE(list->currentItem(), found.first());
}

// Return on the clicked word is what opens it; openWord and unknownWords then expect exactly one
// information box.
void openWordAt(AMistakeWindow* w, const QString& word)
{
    clickWord(w, word);
    QTest::keyClick(listOf(w), Qt::Key_Return);
}

// The definition as the module of that range gives it. A module that
// cannot be bound fails the test function, not the program.
QString moduleDefinition(std::uint32_t range, const QString& word)
{
    // Zero-filled buffers: the copy below adds no terminator, so the zero fill is what ends the
    // word, and an untouched definition buffer reads as empty text.
    char word_data[avocab_word_size] = {};
    char defn_data[avocab_defn_size] = {};
    const QByteArray bytes = word.toUtf8();
    std::memcpy(word_data, bytes.constData(), std::size_t(bytes.size()));
    // Binding the procedure by ordinal from the range's module happens inside the lambda, so a
    // module that cannot be bound comes back as non-empty failure text.
    const QString failure = failureOf([&] {
        ProcedureAddress<LOOKUP2Type> fn(ranges::ordinal(range, ranges::Operation::definitionOfWord),
                                         ranges::moduleName(range).c_str());
        // Calls the bound procedure with the range, both buffers and avocab_range_words; the
        // definition is read back from its buffer as UTF-8.
        static_cast<LOOKUP2Type>(fn)(range, word_data, defn_data, avocab_range_words);
    });
    // qFail records the failure but does not return from here, so the caller goes on with whatever
    // the definition buffer holds.
    if (!failure.isEmpty())
        QTest::qFail(qPrintable(failure), __FILE__, __LINE__);
    return QString::fromUtf8(defn_data);
}

} // namespace

class TestMistakes : public QObject {
    Q_OBJECT

private:
    // Recreated in init and dropped in cleanup, so each test function starts from a fresh data
    // directory.
    std::unique_ptr<FreshDataDir> data;
    // One recorder for the whole run, reset in init; tests read the boxes shown, answer them ahead
    // of time with answerAll, and compare severity, text, title and owner.
    MessageBoxes boxes;

private slots:
    void init()
    {
        data = std::make_unique<FreshDataDir>();
        boxes.reset();
        // Alice gets a record with empty contents before each test, so the -uAlice session has a
        // user even when a test stores no missed words.
        putRecord("Alice", {});
    }
    void cleanup() { data.reset(); }

    // Runs first: the first missed-words window of the process allows one
    // selected word, every later one several.
    void selectionFirstThenMultiple()
    {
        putKeys(stores::missed, "Alice", {{"abase", 1}, {"adage", 1}, {"zephyr", 1}});
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> first = t.open<AMistakeWindow>(ids::cmd::mistakes);
        QVERIFY(first);
        QCOMPARE(listOf(first)->selectionMode(), QAbstractItemView::SingleSelection);
        // The pop-up menu's "&Mistakes" stays available while the menu is locked.
        QVERIFY(t.menuLocked());
        // The menu is locked by the open window, so the command goes straight to the main window's
        // handler; it must still open a second, distinct window.
        t.main->vfHandler.command(ids::cmd::mistakes);
        QPointer<AMistakeWindow> second = t.window<AMistakeWindow>();
        QVERIFY(second && second != first);
        QCOMPARE(listOf(second)->selectionMode(), QAbstractItemView::MultiSelection);
        clickWord(second, "abase");
        clickWord(second, "zephyr");
        QCOMPARE(listOf(second)->selectedItems().size(), 2);
        // Only the word under the cursor goes.
        press(second, ids::cmd::deleteMissed);
        // Both abase and zephyr were selected, yet only zephyr, the last one clicked and so the
        // current item, leaves the list and the store.
        QCOMPARE(listed(second), (QStringList {"abase", "adage"}));
        QCOMPARE(namesOf(stores::missed, "Alice"), (QStringList {"abase", "adage"}));
    }

    void windowLooks()
    {
        putKeys(stores::missed, "Alice", {{"abase", 1}, {"adage", 3}});
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        QVERIFY(w && w->isVisible());
        QCOMPARE(w->objectName(), QString::number(ids::win::mistakes));
        QCOMPARE(w->windowTitle(), QStringLiteral("Lexorin - Mistakes Window"));
        QVERIFY(!w->windowIcon().isNull());
        QVERIFY(control<QWidget>(w, ids::win::mistakesClient));
        QVERIFY(control<QWidget>(w, ids::win::mistakesButtons));
        QVERIFY(w->findChildren<QLabel*>().size() >= 1);
        bool info = false;
        for (QLabel* l : w->findChildren<QLabel*>())
            info = info || l->text() == QStringLiteral("Select a word for times missed and definition.");
        QVERIFY(info);
        const std::pair<std::uint32_t, const char*> buttons[] = {{ids::cmd::ok, "&Ok"},
                                                                 {ids::cmd::clearMissed, "&Clear Missed Words"},
                                                                 {ids::cmd::deleteMissed, "&Delete a Missed Word"}};
        for (const auto& [id, text] : buttons)
            QCOMPARE(control<QPushButton>(w, id)->text(), QString(text));
        // Initial focus is on &Ok, not on the list.
        QCOMPARE(w->focusWidget(), control<QPushButton>(w, ids::cmd::ok));
        QListWidget* list = listOf(w);
        // The list font is twice the application's default font for a list widget.
        QCOMPARE(list->font().pointSizeF(), QApplication::font(list).pointSizeF() * 2);
        QCOMPARE(list->flow(), QListView::TopToBottom);
        QVERIFY(list->isWrapping());
        // Frame geometry includes the window decoration, so the whole window spans the desktop
        // width and stops 25 pixels short of its height.
        QCOMPARE(w->frameGeometry().height(), desktopRect().height() - 25);
        QCOMPARE(w->frameGeometry().width(), desktopRect().width());
        saveShot(w, QStringLiteral("lexorin-mistakes"));
    }

    // The list shows the user's keys as the store's cursor gives them.
    void storeOrder()
    {
        // Mixed case and an unsorted insertion order let the listed order be compared with the
        // store's own; Bob's key must not appear, which the count of 4 checks.
        putKeys(stores::missed, "Alice", {{"zephyr", 1}, {"Abase", 2}, {"adage", 4}, {"ally", 1}});
        putKeys(stores::missed, "Bob", {{"bravado", 1}});
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        QCOMPARE(listed(w), namesOf(stores::missed, "Alice"));
        QCOMPARE(listed(w).size(), 4);
    }

    void noMissedWords()
    {
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        QVERIFY(listed(w).isEmpty());
        // Delete on an empty list shows no box, while Clear below still asks its one question;
        // afterwards the missed store holds no names at all.
        press(w, ids::cmd::deleteMissed);
        QVERIFY(boxes.isEmpty());
        press(w, ids::cmd::clearMissed);
        QCOMPARE(boxes.size(), 1);
        QVERIFY(namesOf(stores::missed).isEmpty());
    }

    // Opening a word: its count and the definition from its range's module.
    void openWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("countLine");
        QTest::addColumn<uint>("range");
        QTest::addColumn<QString>("module");
        QTest::addColumn<uint>("ordinal");
        // antecede and antecedent straddle the boundary between ranges 2 and 3, which is also
        // where the module changes from LXRNATW1 to LXRNATW2 and the ordinal from 7 to 8; the
        // count line says "time" only for 1.
        QTest::newRow("abase, once") << "abase" << 1 << "abase was missed 1 time." << 0u << "LXRNATW1" << 7u;
        QTest::newRow("adamant, twice") << "adamant" << 2 << "adamant was missed 2 times." << 1u << "LXRNATW1" << 7u;
        QTest::newRow("antecede, last of range 2")
            << "antecede" << 3 << "antecede was missed 3 times." << 2u << "LXRNATW1" << 7u;
        QTest::newRow("antecedent, first of range 3")
            << "antecedent" << 1 << "antecedent was missed 1 time." << 3u << "LXRNATW2" << 8u;
        QTest::newRow("zephyr, last word")
            << "zephyr" << 12 << "zephyr was missed 12 times." << 52u << "LXRNATW2" << 8u;
    }
    void openWord()
    {
        QFETCH(QString, word);
        QFETCH(int, times);
        QFETCH(QString, countLine);
        QFETCH(uint, range);
        QFETCH(QString, module);
        QFETCH(uint, ordinal);

        // Checks each step of the window's lookup before using it: word to range, range to module
        // and ordinal, then a real call that must not return the invalid-reference text.
        QCOMPARE(AMistakeWindow::rangeOfWord(word), std::uint32_t(range));
        QCOMPARE(QString::fromStdString(ranges::moduleName(range)), module);
        QCOMPARE(ranges::ordinal(range, ranges::Operation::definitionOfWord), std::uint32_t(ordinal));
        const QString definition = moduleDefinition(range, word);
        QVERIFY(definition != QStringLiteral("{invalid definition reference}"));

        // zzz is a second key, so the opened word is not the only item in the list.
        putKeys(stores::missed, "Alice", {{word, times}, {"zzz", 1}});
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        openWordAt(w, word);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].severity, MsgSeverity::Information);
        // Box text is the count line, a blank line, "definition:" and the module's text; the box
        // belongs to the client area and the window stays open.
        QCOMPARE(boxes[0].text, countLine + "\n\ndefinition:\n" + definition);
        QCOMPARE(boxes[0].owner, control<QWidget>(w, ids::win::mistakesClient));
        QVERIFY(w->isVisible());
    }

    // The range of a word: the last range whose first word is not greater.
    void rangeOfWord_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<uint>("range");
        // Worked cases of the rule: aardvark sorts before the first word and falls to range 0;
        // adamantine sorts after adamant and stays in range 1; Zephyr's capital sorts before the
        // lowercase words and lands in range 0.
        QTest::newRow("before the first word") << "aardvark" << 0u;
        QTest::newRow("adage") << "adage" << 0u;
        QTest::newRow("adamant") << "adamant" << 1u;
        QTest::newRow("adamantine, a longer text") << "adamantine" << 1u;
        QTest::newRow("antecede") << "antecede" << 2u;
        QTest::newRow("antecedent") << "antecedent" << 3u;
        QTest::newRow("vindicate") << "vindicate" << 52u;
        QTest::newRow("beyond the last word") << "zzz" << 52u;
        QTest::newRow("upper case sorts before") << "Zephyr" << 0u;
    }
    void rangeOfWord()
    {
        QFETCH(QString, word);
        QFETCH(uint, range);
        QCOMPARE(AMistakeWindow::rangeOfWord(word), std::uint32_t(range));
    }

    // Words the module does not know, and keys no word buffer holds.
    void unknownWords_data()
    {
        QTest::addColumn<QString>("word");
        // Abase differs from a known word only in case; the 31- and 500-letter keys test words too
        // long for a word buffer, which must still open with the invalid-reference text.
        QTest::newRow("other spelling") << "Abase";
        QTest::newRow("not in its range") << "abaser";
        QTest::newRow("31 letters") << QString(31, QLatin1Char('a'));
        QTest::newRow("very long") << QString(500, QLatin1Char('q'));
    }
    void unknownWords()
    {
        QFETCH(QString, word);
        putKeys(stores::missed, "Alice", {{word, 1}});
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        openWordAt(w, word);
        QCOMPARE(boxes.size(), 1);
        // Unknown words still get the count line; only the definition part becomes the fixed
        // invalid-reference text.
        QCOMPARE(boxes[0].text, word + " was missed 1 time.\n\ndefinition:\n{invalid definition reference}");
    }

    // "&Delete a Missed Word": the cursored word, from the list and then
    // the first key equal to it byte for byte.
    void deleteOne_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("deletedElsewhere");
        QTest::addColumn<QStringList>("listAfter");
        QTest::addColumn<QStringList>("storeAfter");
        QTest::newRow("confirmed") << "adage" << true << false << QStringList {"abase", "zephyr"}
                                   << QStringList {"abase", "zephyr"};
        QTest::newRow("cancelled") << "adage" << false << false << QStringList {"abase", "adage", "zephyr"}
                                   << QStringList {"abase", "adage", "zephyr"};
        // The store no longer holds the word, yet a confirmed delete still removes it from the
        // list and shows only the warning box.
        QTest::newRow("no longer stored")
            << "adage" << true << true << QStringList {"abase", "zephyr"} << QStringList {"abase", "zephyr"};
    }
    void deleteOne()
    {
        QFETCH(QString, word);
        QFETCH(bool, confirm);
        QFETCH(bool, deletedElsewhere);
        QFETCH(QStringList, listAfter);
        QFETCH(QStringList, storeAfter);
        putKeys(stores::missed, "Alice", {{"abase", 1}, {"adage", 2}, {"zephyr", 1}});
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        // Removes the key behind the window's back; the list still shows it until the delete below
        // runs.
        if (deletedElsewhere) {
            Profile p(stores::missed);
            p.deleteElementWithKey(word, "Alice");
        }
        clickWord(w, word);
        // Sets the answer in advance for every box that follows, so the confirmation is answered
        // without user input.
        boxes.answerAll(confirm ? MsgResult::Ok : MsgResult::Cancel);
        press(w, ids::cmd::deleteMissed);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].severity, MsgSeverity::Warning);
        QCOMPARE(boxes[0].text, "delete this missed word?\n" + word);
        QCOMPARE(boxes[0].title, QStringLiteral("Lexorin - Mistakes Window"));
        QCOMPARE(listed(w), listAfter);
        QCOMPARE(namesOf(stores::missed, "Alice"), storeAfter);
        QVERIFY(!w.isNull() && w->isVisible());
    }

    // A filled list has its first word under the cursor from the start,
    // not selected: "&Delete a Missed Word" acts before any click.
    void firstWordCursored()
    {
        putKeys(stores::missed, "Alice", {{"abase", 1}, {"adage", 2}, {"zephyr", 1}});
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        QListWidget* list = listOf(w);
        // The current item is set but nothing is selected; the delete below acts on the current
        // item, not the selection.
        QVERIFY(list->currentItem());
        QCOMPARE(list->currentItem()->text(), "abase");
        QVERIFY(list->selectedItems().isEmpty());

        press(w, ids::cmd::deleteMissed);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("delete this missed word?\nabase"));
        QCOMPARE(listed(w), (QStringList {"adage", "zephyr"}));
        QCOMPARE(namesOf(stores::missed, "Alice"), (QStringList {"adage", "zephyr"}));
    }

    // "&Clear Missed Words" deletes every key the store holds now, also
    // those missed since the window opened; a listed word the store lost
    // meanwhile stays listed.
    void clearAll()
    {
        // A 150-character key checks that Clear removes keys of any length from the store.
        const QString longKey(150, QLatin1Char('w'));
        putKeys(stores::missed, "Alice", {{"abase", 1}, {"adage", 2}, {longKey, 1}});
        putKeys(stores::missed, "Bob", {{"abase", 1}});
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        putKeys(stores::missed, "Alice", {{"zephyr", 1}}); // missed in a drill since
        {
            Profile p(stores::missed);
            p.deleteElementWithKey("adage", "Alice"); // corrected since
        }
        // Cancel must leave all three current keys, including zephyr, which was added after the
        // window opened.
        boxes.answerAll(MsgResult::Cancel);
        press(w, ids::cmd::clearMissed);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Are you sure you want to clear the missed words of this user?\nAlice"));
        QCOMPARE(namesOf(stores::missed, "Alice"), (QStringList {"abase", longKey, "zephyr"}));

        boxes.answerAll(MsgResult::Ok);
        press(w, ids::cmd::clearMissed);
        // Alice disappears from the store's names entirely, while Bob's key with the same word
        // stays.
        QVERIFY(!namesOf(stores::missed).contains("Alice"));
        QCOMPARE(namesOf(stores::missed, "Bob"), QStringList {"abase"});
        // Only adage stays listed: the store lost it before the clear, so the clear did not remove
        // it from the list.
        QCOMPARE(listed(w), QStringList {"adage"});
        QVERIFY(w->isVisible());
    }

    // Two windows for one user: each list is its own snapshot.
    void twoWindowsForOneUser()
    {
        putKeys(stores::missed, "Alice", {{"abase", 1}, {"adage", 2}, {"zephyr", 1}});
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> a = t.open<AMistakeWindow>(ids::cmd::mistakes);
        t.main->vfHandler.command(ids::cmd::mistakes);
        QPointer<AMistakeWindow> b = t.window<AMistakeWindow>();
        QVERIFY(a && b && a != b);

        press(a, ids::cmd::clearMissed);
        QVERIFY(listed(a).isEmpty());
        QVERIFY(namesOf(stores::missed, "Alice").isEmpty());

        // b still lists all three words after a's clear because each list is its own snapshot; the
        // store is already empty, so b's clear leaves b's list unchanged.
        press(b, ids::cmd::clearMissed);
        QCOMPARE(listed(b), (QStringList {"abase", "adage", "zephyr"}));
        clickWord(b, "abase");
        press(b, ids::cmd::deleteMissed);
        QCOMPARE(listed(b), (QStringList {"adage", "zephyr"}));
        QVERIFY(listed(a).isEmpty());
        QVERIFY(namesOf(stores::missed).isEmpty());
    }

    // The window keeps the user it was opened for.
    void userFixedAtOpening()
    {
        putKeys(stores::missed, "Alice", {{"abase", 1}});
        putKeys(stores::missed, "Bob", {{"adage", 1}});
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        // Changing the main window's user after opening must not redirect the window: it still
        // asks about and clears Alice, leaving Bob as the only name in the store.
        t.main->userName = QStringLiteral("Bob");
        press(w, ids::cmd::clearMissed);
        QCOMPARE(boxes.last().text,
                 QStringLiteral("Are you sure you want to clear the missed words of this user?\nAlice"));
        QCOMPARE(namesOf(stores::missed), QStringList {"Bob"});
    }

    // An empty user name: neither button asks or deletes.
    void emptyUserName()
    {
        putKeys(stores::missed, "Alice", {{"abase", 1}});
        TrainerSession t({"-uAlice"});
        // Built directly with an empty name rather than through the menu command, so the list
        // starts empty and Alice's stored key must survive both buttons.
        QPointer<AMistakeWindow> w = new AMistakeWindow(QString(), t.main);
        QVERIFY(listed(w).isEmpty());
        press(w, ids::cmd::clearMissed);
        press(w, ids::cmd::deleteMissed);
        QVERIFY(boxes.isEmpty());
        QCOMPARE(namesOf(stores::missed, "Alice"), QStringList {"abase"});
    }

    // "&Ok" and the close control give the menu and the focus back.
    void closeReleasesLock_data()
    {
        QTest::addColumn<bool>("viaOk");
        QTest::newRow("Ok") << true;
        QTest::newRow("close control") << false;
    }
    void closeReleasesLock()
    {
        QFETCH(bool, viaOk);
        TrainerSession t({"-uAlice"});
        // The main window is activated first, so the final check can see activation come back to
        // it after the close.
        t.main->activateWindow();
        QPointer<AMistakeWindow> w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        QVERIFY(t.menuLocked());
        if (viaOk)
            press(w, ids::cmd::ok);
        else
            w->close();
        settle();
        // A null pointer shows the window was deleted, not just hidden.
        QVERIFY(w.isNull());
        QVERIFY(t.menuUnlocked());
        // QTRY_VERIFY polls, since activation reaches the main window through the window system
        // rather than at once.
        QTRY_VERIFY(t.main->isActiveWindow());
    }

    // Closing the main window takes the open window along.
    void mainWindowGoesFirst()
    {
        auto t = std::make_unique<TrainerSession>(QStringList {"-uAlice"});
        QPointer<AMistakeWindow> w = t->open<AMistakeWindow>(ids::cmd::mistakes);
        QVERIFY(w);
        // Destroying the session takes the main window with it; the QPointer turning null shows
        // the mistakes window was deleted along with it.
        t.reset();
        QVERIFY(w.isNull());
    }
};

// QTEST_MAIN supplies main and the application object that these widget tests need.
QTEST_MAIN(TestMistakes)
#include "test_mistakes.moc"
