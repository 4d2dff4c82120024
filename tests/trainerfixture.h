// The trainer as a user starts it, and the store helpers its window tests
// share: fill and read the profile stores, look at the main window.
#pragma once

#include "acopyrt.h"
#include "avars.h"
#include "avocwdw.h"
#include "profile.h"

#include <QAction>
#include <QCoreApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace fixture {

inline const QString sco = QString::fromLatin1(lexrnsco_ini);
inline const QString lvl = QString::fromLatin1(lexrnlvl_ini);
inline const QString mst = QString::fromLatin1(lexrnmst_ini);

// The main-menu items that every secondary window locks.
inline const std::uint32_t lockedItems[] = {5409, 5380, 5384, 5392, 5424, 5472, 5408, 5440};

using Keys = std::map<QString, std::int32_t>;

// A whole user record.
struct Record {
    std::int32_t tests = 0, correct = 0, answered = 0, lastRange = 4896, cheat = 0, tabulate = 1;
};

inline void putRecord(const QString& user, const Record& r)
{
    Profile p(sco);
    p.addOrReplaceElementWithKey(QStringLiteral("Tests"), r.tests, user);
    p.addOrReplaceElementWithKey(QStringLiteral("Correct"), r.correct, user);
    p.addOrReplaceElementWithKey(QStringLiteral("Answered"), r.answered, user);
    p.addOrReplaceElementWithKey(QStringLiteral("LastRange"), r.lastRange, user);
    p.addOrReplaceElementWithKey(QStringLiteral("Cheat"), r.cheat, user);
    p.addOrReplaceElementWithKey(QStringLiteral("Tabulate"), r.tabulate, user);
}

inline void putKeys(const QString& store, const QString& user, const Keys& keys)
{
    Profile p(store);
    for (const auto& [k, v] : keys)
        p.addOrReplaceElementWithKey(k, v, user);
}

// Every integer key of an application, by name as stored.
inline Keys keysOf(const QString& store, const QString& user)
{
    Profile p(store);
    Keys keys;
    Profile::Cursor c(p, user);
    for (c.setToFirst(); c.isValid(); c.setToNext()) {
        const QString k = p.applicationOrKeyAt(c);
        keys[k] = p.integerWithKey(k, user);
    }
    return keys;
}

// Names as a cursor gives them: applications, or the keys of one.
inline QStringList namesOf(const QString& store, const QString& app = QString())
{
    Profile p(store);
    QStringList names;
    Profile::Cursor c = app.isNull() ? Profile::Cursor(p) : Profile::Cursor(p, app);
    for (c.setToFirst(); c.isValid(); c.setToNext())
        names << p.applicationOrKeyAt(c);
    return names;
}

inline Keys freshRecord(int cheat, int tabulate)
{
    return {{"Tests", 0}, {"Correct", 0}, {"Answered", 0}, {"LastRange", 4896},
            {"Cheat", cheat}, {"Tabulate", tabulate}};
}

// Runs the posted deletions of closed windows.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The main window as the program starts it: start-up window, then continue.
struct Trainer {
    std::unique_ptr<AVocabularyWindow> main;
    std::unique_ptr<ACopyrightWindow> copyright;

    // argUser as on the command line ("-uAlice"), or empty.
    explicit Trainer(const QString& argUser)
    {
        main = std::make_unique<AVocabularyWindow>(2062, argUser);
        copyright = std::make_unique<ACopyrightWindow>(2050, main.get());
        QTest::mouseClick(copyright->continueButton, Qt::LeftButton);
    }
    ~Trainer()
    {
        copyright.reset();
        main.reset();
    }

    // The newest window of that class that the main window owns.
    template <class W>
    W* window() const
    {
        const QList<W*> all = main->findChildren<W*>(QString(), Qt::FindDirectChildrenOnly);
        return all.isEmpty() ? nullptr : all.last();
    }

    template <class W>
    W* open(std::uint32_t command)
    {
        main->menuItem(command)->trigger();
        return window<W>();
    }

    std::uint32_t cursorRange() const
    {
        const AVocabularyRange* r = main->cursoredRange();
        return r ? r->rangeNumber : 0;
    }

    std::vector<std::uint32_t> iconIds() const
    {
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < main->cnrCtl->count(); ++i)
            ids.push_back(static_cast<AVocabularyRange*>(main->cnrCtl->item(i))->iconId);
        return ids;
    }

    bool checked(std::uint32_t id) const { return main->menuItem(id)->isChecked(); }

    bool menuLocked() const
    {
        for (std::uint32_t id : lockedItems)
            if (main->menuItem(id)->isEnabled())
                return false;
        return main->menuItem(5376)->isEnabled();
    }
    bool menuUnlocked() const
    {
        for (std::uint32_t id : lockedItems)
            if (!main->menuItem(id)->isEnabled())
                return false;
        return main->menuItem(5376)->isEnabled();
    }
};

inline void press(QWidget* window, std::uint32_t id)
{
    QPushButton* button = window->findChild<QPushButton*>(QString::number(id));
    QVERIFY2(button, qPrintable(QString::number(id)));
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace fixture
