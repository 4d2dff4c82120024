// The level icons: decoded once, shared by every range that shows them.
#include "lxids.h"
#include "lxresources.h"
#include "testsupport.h"
#include "trainersession.h"

#include <QtTest>

#include <map>
#include <memory>

// Each private slot is a test function that QtTest runs in declaration order; a slot whose name
// ends in _data supplies the rows for the slot of the same name without that suffix.
class TestIcons : public QObject {
    Q_OBJECT

private slots:
    // Every range of one level shows the very same icon, and the icon the
    // resources give for that level.
    void rangesShareTheirLevelIcon()
    {
        FreshDataDir data;
        putRecord("Alice", {});
        // Four ranges get levels 1, 2, 1 and 3; the other 49 of the 53 ranges have no stored
        // level.
        putKeys(stores::levels, "Alice", {{rangeKey(0), 1}, {rangeKey(1), 2}, {rangeKey(2), 1}, {rangeKey(4), 3}});
        TrainerSession t({"-uAlice"});
        std::map<std::uint32_t, qint64> keyOfLevel;
        QListWidget* ranges = t.main->cnrCtl;
        QCOMPARE(ranges->count(), 53);
        const std::vector<std::uint32_t> icons = t.iconIds();
        for (int i = 0; i < ranges->count(); ++i) {
            const qint64 key = ranges->item(i)->icon().cacheKey();
            // emplace keeps an entry that already exists, so it->second is the key of the first
            // range seen with this id, and every later range with that id must carry the very same
            // icon.
            const auto [it, first] = keyOfLevel.emplace(icons.at(i), key);
            QCOMPARE(key, it->second);
        }
        // Levels 1, 2 and 3, plus the one icon shared by the 49 ranges without a level.
        QCOMPARE(keyOfLevel.size(), std::size_t(4));
        for (const auto& [id, key] : keyOfLevel)
            QCOMPARE(resIcon(id).cacheKey(), key);
    }

    void iconsAreKnownOrNull_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<bool>("known");
        QTest::newRow("program") << uint(ids::icon::program) << true;
        QTest::newRow("level none") << uint(ids::icon::levelNone) << true;
        QTest::newRow("level drilled") << uint(ids::icon::levelDrilled) << true;
        QTest::newRow("level tested") << uint(ids::icon::levelTested) << true;
        QTest::newRow("level top") << uint(ids::icon::levelTop) << true;
        QTest::newRow("no such icon") << uint(ids::icon::levelTop + 1) << false;
    }
    void iconsAreKnownOrNull()
    {
        QFETCH(uint, id);
        QFETCH(bool, known);
        // Asked twice: a cached answer is the same answer.
        for (int round = 0; round < 2; ++round) {
            const QIcon icon = resIcon(id);
            QCOMPARE(icon.isNull(), !known);
            // A known id must also give a usable 16 by 16 image, not merely a non-null icon.
            if (known)
                QCOMPARE(icon.pixmap(16, 16).isNull(), false);
        }
    }
};

QTEST_MAIN(TestIcons)
#include "test_icons.moc"
