// "&Clear Missed Words" as one write: all of a user's missed words go at
// once or none does, and the list loses exactly the cleared words.
#include "amistake.h"
#include "lxids.h"
#include "messagebox.h"
#include "profile.h"
#include "testsupport.h"
#include "trainersession.h"

#include <QListWidget>
#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

QListWidget* listOf(AMistakeWindow* w)
{
    return w->findChild<QListWidget*>(QString::number(ids::win::mistakesList));
}

QStringList listed(AMistakeWindow* w)
{
    QStringList words;
    for (int i = 0; i < listOf(w)->count(); ++i)
        words << listOf(w)->item(i)->text();
    return words;
}

Keys numberedWords(int count)
{
    Keys keys;
    for (int i = 0; i < count; ++i)
        keys[QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0'))] = 1 + i % 5;
    return keys;
}

// Stores a user's missed words in one transaction: thousands of words cost
// one durable commit, not one each.
void putMissedWords(const QString& user, const Keys& words)
{
    Profile p(stores::missed);
    Profile::Batch batch(p);
    for (const auto& [word, count] : words)
        p.addOrReplaceElementWithKey(word, count, user);
    batch.commit();
}

} // namespace

class TestMissedClear : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FreshDataDir> data;
    std::unique_ptr<MessageBoxes> boxes;

private slots:
    void init()
    {
        data = std::make_unique<FreshDataDir>();
        boxes = std::make_unique<MessageBoxes>();
        putRecord("Alice", {});
    }
    void cleanup()
    {
        boxes.reset();
        data.reset();
    }

    // A write that fails on the last word leaves every word in the store
    // and in the list; once it succeeds, all go.
    void failedClearKeepsEveryWord()
    {
        putKeys(stores::missed, "Alice", {{"abase", 1}, {"adage", 2}, {"zephyr", 3}});
        putKeys(stores::missed, "Bob", {{"zephyr", 1}});
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        failDeletesWhere(Profile::databasePath(), "OLD.key = 'zephyr'");

        press(w, ids::cmd::clearMissed);
        QCOMPARE(boxes->size(), 2);
        QCOMPARE((*boxes)[1].severity, MsgSeverity::Error);
        QVERIFY2((*boxes)[1].text.contains("disk full (simulated)"), qPrintable((*boxes)[1].text));
        QCOMPARE(keysOf(stores::missed, "Alice"), (Keys {{"abase", 1}, {"adage", 2}, {"zephyr", 3}}));
        QCOMPARE(listed(w), (QStringList {"abase", "adage", "zephyr"}));

        stopFailingWrites(Profile::databasePath());
        press(w, ids::cmd::clearMissed);
        QCOMPARE(boxes->size(), 3);
        QVERIFY(keysOf(stores::missed, "Alice").empty());
        QCOMPARE(keysOf(stores::missed, "Bob"), (Keys {{"zephyr", 1}}));
        QVERIFY(listed(w).isEmpty());
    }

    // Words the store lost since the list was made stay listed, wherever
    // they stand; the list keeps a cursored word while it has any. A word
    // deleted in the window before is neither listed nor counted.
    void listLosesExactlyTheClearedWords_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("lostBefore"); // indexes deleted elsewhere
        QTest::addColumn<int>("deletedHere");       // index deleted in the window first, or -1
        QTest::newRow("all of many") << 3975 << QList<int> {} << -1;
        QTest::newRow("first and last lost") << 40 << QList<int> {0, 39} << -1;
        QTest::newRow("every third lost")
            << 40 << QList<int> {0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39} << -1;
        QTest::newRow("a run lost in the middle") << 40 << QList<int> {10, 11, 12, 13, 14} << -1;
        QTest::newRow("one deleted in the window") << 40 << QList<int> {} << 5;
        QTest::newRow("one deleted in the window, one lost") << 40 << QList<int> {20} << 5;
    }
    void listLosesExactlyTheClearedWords()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, lostBefore);
        QFETCH(int, deletedHere);
        const QString failure = failureOf([&] { putMissedWords("Alice", numberedWords(count)); });
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        TrainerSession t({"-uAlice"});
        QPointer<AMistakeWindow> w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        QCOMPARE(listed(w).size(), count);
        if (deletedHere >= 0) {
            listOf(w)->setCurrentRow(deletedHere);
            press(w, ids::cmd::deleteMissed);
            QCOMPARE(listed(w).size(), count - 1);
            boxes->reset();
        }

        QStringList expected;
        {
            Profile p(stores::missed);
            for (int i : lostBefore) {
                const QString word = listed(w).at(i);
                p.deleteElementWithKey(word, "Alice");
                expected << word;
            }
        }
        press(w, ids::cmd::clearMissed);
        QCOMPARE(boxes->size(), 1);
        QCOMPARE(listed(w), expected);
        QVERIFY(keysOf(stores::missed, "Alice").empty());
        QCOMPARE(listOf(w)->currentItem() != nullptr, !expected.isEmpty());
    }
};

QTEST_MAIN(TestMissedClear)
#include "test_missedclear.moc"
