/*
 * Drives the trainer's windows the way a user would. The constructor builds the main window for
 * the user named on an optional command line, then the start-up window with main passed in, and
 * may press Continue. The other methods read the main window's container of ranges and its menu
 * items. Both windows are held in QPointer members, so a window already deleted reads as null and
 * deleting it again does nothing.
 */
#include "trainersession.h"

#include "testsupport.h"

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

TrainerSession::TrainerSession(const QStringList& args, Start start)
{
    // The program name is prepended so argUserFromArguments sees a full command line: {"-uX"}
    // becomes {"lexorin", "-uX"}.
    main = new AVocabularyWindow(ids::win::main, argUserFromArguments(QStringList {QStringLiteral("lexorin")} + args));
    startup = new ACopyrightWindow(ids::win::startup, main);
    if (start == Start::Continue)
        pressContinue();
}

TrainerSession::~TrainerSession()
{
    // The main window first: closing it would reach the start-up window.
    endMain();
    delete startup.data();
}

void TrainerSession::pressContinue()
{
    QTest::mouseClick(startup->continueButton, Qt::LeftButton);
}

void TrainerSession::endMain()
{
    delete main.data();
}

QListWidget* TrainerSession::container() const
{
    return main->cnrCtl;
}

AVocabularyRange* TrainerSession::range(std::uint32_t number) const
{
    // ranges::indexOf turns the range number into a row of the container.
    return static_cast<AVocabularyRange*>(main->cnrCtl->item(int(ranges::indexOf(number))));
}

void TrainerSession::cursorTo(std::uint32_t number) const
{
    main->cnrCtl->setCurrentItem(range(number));
}

std::uint32_t TrainerSession::cursorRange() const
{
    const AVocabularyRange* r = main->cursoredRange();
    return r ? r->rangeNumber : 0;
}

std::vector<std::uint32_t> TrainerSession::iconIds() const
{
    std::vector<std::uint32_t> icons;
    for (int i = 0; i < main->cnrCtl->count(); ++i)
        icons.push_back(static_cast<AVocabularyRange*>(main->cnrCtl->item(i))->iconId);
    return icons;
}

QAction* TrainerSession::menuItem(std::uint32_t id) const
{
    return main->menuItem(id);
}

void TrainerSession::trigger(std::uint32_t id) const
{
    QAction* item = main->menuItem(id);
    QVERIFY2(item, qPrintable(QString::number(id)));
    item->trigger();
}

bool TrainerSession::checked(std::uint32_t id) const
{
    // Uses the item without checking it, unlike trigger.
    return main->menuItem(id)->isChecked();
}

bool TrainerSession::menuLocked() const
{
    for (std::uint32_t id : mainMenuLockItems())
        if (main->menuItem(id)->isEnabled())
            return false;
    // Both lock checks also require Exit to be enabled. With some lock items enabled and others
    // not, menuLocked and menuUnlocked both return false.
    return main->menuItem(ids::cmd::exit)->isEnabled();
}

bool TrainerSession::menuUnlocked() const
{
    for (std::uint32_t id : mainMenuLockItems())
        if (!main->menuItem(id)->isEnabled())
            return false;
    return main->menuItem(ids::cmd::exit)->isEnabled();
}
