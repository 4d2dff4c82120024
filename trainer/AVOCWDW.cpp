// Entry of the trainer, the main window with its range container and
// handlers, and the main window's help viewer and word lists.
#include "avocwdw.h"

#include "acopyrt.h"
#include "adrill.h"
#include "amistake.h"
#include "areview.h"
#include "ascore.h"
#include "atest.h"
#include "auser.h"
#include "avars.h"
#include "geometry.h"
#include "listtext.h"
#include "lxids.h"
#include "lxrects.h"
#include "lxresources.h"
#include "messagebox.h"
#include "namelabel.h"
#include "profile.h"
#include "userrecord.h"
#include "username.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QStatusBar>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {
// The icon of a stored range level; a level the trainer never writes
// shows as "not yet".
std::uint32_t levelIcon(std::int32_t level)
{
    // The usable levels run from 0 to top. Level 0 maps to levelNone itself and level 2 to
    // levelNone + 2; a negative level or one above top also maps to levelNone.
    const std::int32_t top = ids::icon::levelTop - ids::icon::levelNone;
    return level >= 0 && level <= top ? ids::icon::levelNone + std::uint32_t(level) : ids::icon::levelNone;
}

// Builds the items of a menu resource into a menu bar or a pop-up menu.
// Every action keeps its command id as object name and data; commands go
// to onCommand. A checkable item's mark is left for the command to set,
// so that it changes only when the command succeeds.
template <class Bar>
void buildMenu(Bar* bar, std::uint32_t menuId, QObject* context, const std::function<void(std::uint32_t)>& onCommand)
{
    // Resource order matters: a parent must come before its children. A child whose parent has not
    // been built yet is not found in submenus, so it lands on the bar or top-level menu instead.
    const std::vector<MenuItemResource> items = resMenu(menuId);
    QHash<std::uint32_t, QMenu*> submenus;
    for (const MenuItemResource& item : items) {
        const QString text = QString::fromUtf8(item.text);
        // An item is a submenu exactly when some other item names it as parent. Each item scans
        // the whole list for this check.
        const bool hasItems
            = std::any_of(items.begin(), items.end(), [&](const MenuItemResource& i) { return i.parent == item.id; });
        QMenu* parentMenu = item.parent ? submenus.value(item.parent) : nullptr;
        QAction* action = nullptr;
        if (hasItems) {
            QMenu* sub = parentMenu ? parentMenu->addMenu(text) : bar->addMenu(text);
            sub->setObjectName(QString::number(item.id));
            submenus.insert(item.id, sub);
            action = sub->menuAction();
        } else {
            action = parentMenu ? parentMenu->addAction(text) : bar->addAction(text);
            action->setCheckable(item.checkable);
            const std::uint32_t id = item.id;
            // The handler is tied to context, so it is dropped when context is destroyed.
            QObject::connect(action, &QAction::triggered, context, [action, id, onCommand] {
                // Qt has already flipped a checkable action when it triggers. Flipping it back
                // restores the old mark, so the command (storeOption) decides the new one and sets
                // it only if storing succeeds.
                if (action->isCheckable())
                    action->setChecked(!action->isChecked());
                onCommand(id);
            });
        }
        // Leaves and submenu actions alike carry the id as object name, which is how menuItem and
        // the range menu find them.
        action->setObjectName(QString::number(item.id));
        action->setData(item.id);
    }
}

} // namespace

// --- free helpers ---------------------------------------------------------

QString argUserFromArguments(const QStringList& args)
{
    // Only the first real argument is examined, and it is returned with its prefix. For example,
    // "-uplayer" is returned whole, and takeUser strips the first two characters to get "player".
    if (args.size() < 2)
        return {};
    const QString& first = args.at(1);
    for (const char* prefix : {"/U", "/u", "-U", "-u"}) {
        if (first.startsWith(QLatin1String(prefix)))
            return first;
    }
    return {};
}

int trainerMain(int argc, char** argv)
{
    // The user comes from the command line as given, before the toolkit
    // takes out any options of its own.
    QStringList args;
    // This copy is made before QApplication is constructed, because the toolkit may remove its own
    // options from argc and argv.
    for (int i = 0; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    const QString argv1 = argUserFromArguments(args);

    QApplication app(argc, argv);

    AVocabularyWindow mainWindow(ids::win::main, argv1);
    ACopyrightWindow copyWindow(ids::win::startup, &mainWindow);
    // The run always exits with 0, whatever exec returns.
    QApplication::exec();
    return 0;
}

// --- AVocabularyRange -----------------------------------------------------

AVocabularyRange::AVocabularyRange(std::uint32_t Icon, std::uint32_t rngNum)
    : QListWidgetItem(resString(rngNum)), rangeNumber(rngNum), iconId(Icon)
{
    // The item can be selected but not edited or dragged.
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    showIcon(Icon);
}

void AVocabularyRange::showIcon(std::uint32_t icon)
{
    setIcon(resIcon(icon));
    // The shown icon id is also kept in the item's data under ShownIconRole, next to the iconId
    // field.
    setData(ShownIconRole, icon);
}

void AVocabularyRange::handleOpen(AVocabularyWindow* owner)
{
    if (owner)
        owner->showReview();
}

// --- AVocabularyFrameHandler ----------------------------------------------

bool AVocabularyFrameHandler::command(std::uint32_t id)
{
    // Every command runs inside guarded, so a store failure is reported to the user rather than
    // thrown.
    AVocabularyWindow* w = pwin;
    guarded(w, [&] {
        // The word list is handled before the rebuild below, because showReview replaces the
        // viewer itself; rebuilding first would only be thrown away.
        if (id == ids::cmd::wordList) {
            w->showReview();
            return;
        }
        // Every other command first replaces any word-list viewer with the general one, which
        // resets inWordlist to 0.
        w->rebuildGeneralReview();
        switch (id) {
        case ids::cmd::exit:
            if (showMessage(w, MsgSeverity::Warning, QStringLiteral("Exit Lexorin?")) == MsgResult::Ok)
                w->close();
            break;
        case ids::cmd::guessWord:
            // The argument 1 asks for word guessing and 0 for definition guessing, as passed to
            // openDrill.
            w->openDrill(1);
            break;
        case ids::cmd::guessDefinition:
            w->openDrill(0);
            break;
        case ids::cmd::test:
            w->openWholeTest();
            break;
        case ids::cmd::user:
            (new AUserDialog(w->userName, w))->setAttribute(Qt::WA_DeleteOnClose);
            break;
        case ids::cmd::scores:
            (new AScoreWindow(w))->setAttribute(Qt::WA_DeleteOnClose);
            break;
        case ids::cmd::mistakes:
            (new AMistakeWindow(QString(w->userName), w))->setAttribute(Qt::WA_DeleteOnClose);
            break;
        // The two options are toggled and stored through storeOption, which sets the menu mark
        // only after the write succeeds.
        case ids::cmd::cheat:
            w->storeOption(ids::cmd::cheat, userrecord::cheat);
            break;
        case ids::cmd::tabulate:
            w->storeOption(ids::cmd::tabulate, userrecord::tabulate);
            break;
        case ids::cmd::generalHelp:
            w->review->showGeneralHelp();
            break;
        case ids::cmd::helpContents:
            w->review->showContents();
            break;
        case ids::cmd::about:
            w->review->showKeysHelp();
            break;
        default:
            break;
        }
    });
    // The command is reported as unhandled whatever happened.
    return false;
}

bool AVocabularyFrameHandler::closed()
{
    AVocabularyWindow* w = pwin;
    // The startup window, if it is still open, goes before the main window.
    if (w->copyrightWindow)
        w->copyrightWindow->close();
    AVocabularyRange* range = w->cursoredRange();
    // The cursored range and the marks are written only for a user name that may be stored;
    // reserved names leave the stores untouched.
    if (range && w->userMayBeStored())
        guarded(w, [&] { UserRecord(w->userName).close(range->rangeNumber, w->checkMarks()); });
    return true;
}

// --- ARangeMenuHandler, ARangeHandler, AReviewHandler ----------------------

bool ARangeMenuHandler::makePopUpMenu(const QPoint& pos)
{
    // A menu appears only over an item. A click on empty space, or a container that is not inside
    // the main window, does nothing.
    if (!pcnrCtl || !pcnrCtl->itemAt(pos))
        return false;
    auto* owner = qobject_cast<AVocabularyWindow*>(pcnrCtl->window());
    if (!owner)
        return false;

    auto* menu = new QMenu(pcnrCtl);
    menu->setObjectName(QString::number(ids::win::rangeMenu));
    buildMenu(menu, ids::win::rangeMenu, owner, [owner](std::uint32_t id) { owner->vfHandler.command(id); });
    const QAction* wordList = owner->menuItem(ids::cmd::wordList);
    // A disabled word-list item means the main menu is locked, for example while the user dialog
    // is open. The same lock then applies to the matching items of the range menu.
    if (wordList && !wordList->isEnabled()) {
        for (std::uint32_t id : rangeMenuLockItems()) {
            if (auto* item = menu->findChild<QAction*>(QString::number(id)))
                item->setEnabled(false);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu is freed after it hides, so each right-click builds a fresh one.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // pos arrives in viewport coordinates, so it is mapped from the viewport rather than the list
    // widget.
    menu->popup(pcnrCtl->viewport()->mapToGlobal(pos));
    return true;
}

bool ARangeHandler::help()
{
    if (vReview)
        vReview->showGeneralHelp();
    // The request is always passed on as unhandled, even after the help is shown.
    return false;
}

int AReviewHandler::keysHelpId(const AVocabularyWindow* window) const
{
    // The word-list keys panel is chosen only while a word list is shown; otherwise the about
    // panel is used.
    return window && window->inWordlist ? ids::panel::wordList : ids::panel::about;
}

// --- AVocabRangeIterator ---------------------------------------------------

AVocabRangeIterator::AVocabRangeIterator(AVocabularyWindow* vWdw, long selRange)
    : parentUserName(vWdw->userName), selectRange(selRange), vCtl(vWdw->cnrCtl)
{
}

bool AVocabRangeIterator::applyTo(AVocabularyRange* object)
{
    // The level store is opened again for every item the iterator visits.
    Profile levels(stores::levels);
    std::uint32_t icon = ids::icon::levelNone;
    // The icon falls back to "not yet" when there is no user name, the user has no levels, or the
    // range has no level key.
    if (!parentUserName.isEmpty() && levels.containsApplication(parentUserName)) {
        const QString key = rangelevel::key(object->rangeNumber);
        if (levels.containsKeyName(key, parentUserName))
            icon = levelIcon(levels.integerWithKey(key, parentUserName));
    }
    // The icon is repainted only when it changes.
    if (icon != object->iconId) {
        object->iconId = icon;
        object->showIcon(icon);
    }
    // A selectRange that matches no range leaves the current item as it was.
    if (long(object->rangeNumber) == selectRange) {
        vCtl->setCurrentItem(object);
        vCtl->scrollToItem(object);
    }
    // applyTo never returns false, so run visits every item. A store exception goes straight out
    // of run to the caller's guarded.
    return true;
}

void AVocabRangeIterator::run()
{
    for (int i = 0; i < vCtl->count(); ++i) {
        // Items that are not ranges are skipped.
        if (auto* range = dynamic_cast<AVocabularyRange*>(vCtl->item(i))) {
            if (!applyTo(range))
                break;
        }
    }
}

// --- AVocabularyWindow -----------------------------------------------------

AVocabularyWindow::AVocabularyWindow(std::uint32_t windowId, const QString& argUser) : vfHandler(this)
{
    setObjectName(QString::number(windowId));
    setWindowTitle(resString(windowId));

    // Name view flowed into columns, small icons, titles not editable.
    cnrCtl = new QListWidget(this);
    cnrCtl->setObjectName(QString::number(ids::win::container));
    // Top-to-bottom flow with wrapping lays the names out in columns, and Adjust lays them out
    // again when the window is resized.
    cnrCtl->setViewMode(QListView::ListMode);
    cnrCtl->setFlow(QListView::TopToBottom);
    cnrCtl->setWrapping(true);
    cnrCtl->setResizeMode(QListView::Adjust);
    cnrCtl->setIconSize(QSize(16, 16));
    cnrCtl->setSpacing(2);
    cnrCtl->setSelectionMode(QAbstractItemView::SingleSelection);
    cnrCtl->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Right-clicks reach rMenuHandler through customContextMenuRequested, which is connected in
    // buildClient.
    cnrCtl->setContextMenuPolicy(Qt::CustomContextMenu);

    setWindowIcon(resIcon(ids::icon::program));
    inWordlist = 0;
    review = nullptr;

    // The user is settled here, before any store is read for ranges or records.
    takeUser(argUser);
}

// The user named on the command line, else the stored last user, else the
// default user.
void AVocabularyWindow::takeUser(const QString& argUser)
{
    if (!argUser.isEmpty()) {
        // The first two characters are the "/u" or "-u" prefix.
        const QString named = argUser.mid(2);
        // A refused or empty name is kept in refusedUser and reported by sayRefusedUser once the
        // window is shown.
        if (userNameRefusal(named).isEmpty() && !named.isEmpty())
            userName = named;
        else
            refusedUser = named;
    }
    if (!userName.isEmpty())
        return;
    // The default user stays in place if the score store cannot be read or holds no acceptable
    // last user.
    userName = QString::fromLatin1(defaultUserName);
    readAtStart([&] {
        const QString lastUser = QString::fromLatin1(lastUserName);
        Profile scores(stores::scores);
        // The last user is stored under a key named like its own reserved application.
        if (scores.containsApplication(lastUser) && scores.containsKeyName(lastUser, lastUser)) {
            const QString stored = scores.elementWithKey(lastUser, lastUser);
            if (!stored.isEmpty() && userNameRefusal(stored).isEmpty())
                userName = stored;
        }
    });
}

AVocabularyWindow::~AVocabularyWindow()
{
    // Detach the handlers, then let the owned windows go while this window
    // is still whole: their destructors unlock the main menu.
    QObject::disconnect(cnrCtl, nullptr, this, nullptr);
    closeOwnedWindows();
}

void AVocabularyWindow::loadContents(ACopyrightWindow* cWindow)
{
    copyrightWindow = cWindow;

    // The order below matters. buildClient needs userStatus and review, so it comes after them.
    // startUser reads the marks from the menu bar, so the menu bar is built first.
    buildMenuBar();
    setupInfoArea();
    setupUserLine();
    setupReview();
    buildClient();

    const UserState state = readUserState();
    fillContainer(state);

    // The window is shown before any message or user dialog appears, so these open over a visible
    // main window.
    placeFrame(this, desktopAboveBottomStrip(rects::bottomStrip));
    show();
    activateWindow();
    if (cnrCtl->currentItem())
        cnrCtl->scrollToItem(cnrCtl->currentItem());

    sayRefusedUser();
    startUser(state);
}

void AVocabularyWindow::buildMenuBar()
{
    menuBar = new QMenuBar(this);
    buildMenu(menuBar, ids::win::main, this, [this](std::uint32_t id) { vfHandler.command(id); });
    setMenuBar(menuBar);
    // Tabulate starts checked and cheat unchecked, the same defaults checkMarks gives before the
    // menu exists.
    menuItem(ids::cmd::tabulate)->setChecked(true);
}

// The client: user line above the container, a thin line on either side;
// the container's handlers.
void AVocabularyWindow::buildClient()
{
    cnrCtl->setFont(doubledFont(cnrCtl->font()));

    // F1 help from the container goes to the current viewer; showReview and rebuildGeneralReview
    // point this at each new one.
    rangeHandler.setCnr(review);
    rMenuHandler.setCnr(cnrCtl);
    connect(cnrCtl, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { rMenuHandler.makePopUpMenu(pos); });
    // Activating an item, by double-click or Enter, opens that range's word list.
    connect(cnrCtl, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (auto* range = dynamic_cast<AVocabularyRange*>(item))
            guarded(this, [&] { range->handleOpen(this); });
    });

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* upperLine = new QFrame(client);
    upperLine->setFrameShape(QFrame::HLine);
    upperLine->setFrameShadow(QFrame::Sunken);
    auto* lowerLine = new QFrame(client);
    lowerLine->setFrameShape(QFrame::HLine);
    lowerLine->setFrameShadow(QFrame::Sunken);
    layout->addWidget(userStatus);
    layout->addWidget(upperLine);
    layout->addWidget(cnrCtl, 1);
    layout->addWidget(lowerLine);
    setCentralWidget(client);
    cnrCtl->setFocus();
}

// Which user record there is, the user's last range and range levels.
AVocabularyWindow::UserState AVocabularyWindow::readUserState()
{
    UserState state;
    // Every range starts as "not yet", and only levels found in the store replace that.
    state.icons.assign(ranges::count, ids::icon::levelNone);
    state.known = readAtStart([&] {
        Profile scores(stores::scores);
        // needUserDialog is cleared when the user has a score record or is not the default user.
        // Only the default user without a record keeps the value it started with.
        if (scores.containsApplication(userName)) {
            state.needUserDialog = false;
            const QString lastRange = QLatin1String(userrecord::lastRange);
            // The last range is read only when its key is present.
            if (scores.containsKeyName(lastRange, userName))
                state.lastRange = scores.integerWithKey(lastRange, userName);
        } else if (userName != QLatin1String(defaultUserName)) {
            state.needUserDialog = false;
        }
    });

    // The level store lives in the same file: when the score store could
    // not be read, neither can it.
    if (!state.known)
        return state;
    readAtStart([&] {
        Profile levels(stores::levels);
        if (!levels.containsApplication(userName))
            return;
        // With the user as default application, the one-argument lookups below search that user's
        // entries.
        levels.setDefaultApplicationName(userName);
        for (std::uint32_t r = ranges::firstNumber; r <= ranges::lastNumber; ++r) {
            const QString key = rangelevel::key(r);
            if (levels.containsKeyName(key))
                state.icons[ranges::indexOf(r)] = levelIcon(levels.integerWithKey(key));
        }
    });
    return state;
}

bool AVocabularyWindow::readAtStart(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        // Each distinct message is shown once. For example, a broken file makes takeUser and
        // readUserState fail alike, but only one message appears.
        const QString failure = QString::fromUtf8(e.what());
        if (failure != startFailure) {
            startFailure = failure;
            reportError(this, e);
        }
    } catch (...) {
        // Exceptions that are not std::exception are rethrown inside guarded, so guarded's own
        // handling reports them.
        guarded(this, [e = std::current_exception()] { std::rethrow_exception(e); });
    }
    return false;
}

void AVocabularyWindow::fillContainer(const UserState& state)
{
    for (std::uint32_t r = ranges::firstNumber; r <= ranges::lastNumber; ++r) {
        // The range is created with the icon read for it, and it becomes current if it was the
        // user's last range.
        auto* range = new AVocabularyRange(state.icons[ranges::indexOf(r)], r);
        cnrCtl->addItem(range);
        if (long(r) == state.lastRange)
            cnrCtl->setCurrentItem(range);
    }
    // Marks the cursor as placed, so that the list does not hand it to the
    // first object when it gets the focus.
    if (!cnrCtl->currentItem())
        cnrCtl->setCurrentIndex(QModelIndex());
}

void AVocabularyWindow::sayRefusedUser()
{
    // refusedUser is set only when the command-line name was refused.
    refuseUserName(this, refusedUser);
}

// The default user without a record chooses a user first; any other user
// gets a whole record.
void AVocabularyWindow::startUser(const UserState& state)
{
    // When the store could not be read, neither the dialog nor a new record is attempted.
    if (!state.known)
        return; // nothing known about the user: write nothing
    if (state.needUserDialog) {
        // The dialog gets the window's userName to set when a user is chosen.
        guarded(this, [&] { (new AUserDialog(userName, this))->setAttribute(Qt::WA_DeleteOnClose); });
    } else if (userMayBeStored()) {
        guarded(this, [&] {
            UserRecord record(userName);
            // A record is created only if it is missing, with the marks from the menu.
            if (!record.exists())
                record.create(checkMarks());
        });
    }
}

void AVocabularyWindow::setupInfoArea()
{
    infoArea = new QLabel(resString(ids::text::mainInfo), this);
    infoArea->setObjectName(QStringLiteral("infoArea"));
    // The label stretches across the whole status bar.
    statusBar()->addWidget(infoArea, 1);
    statusBar()->setSizeGripEnabled(false);
}

void AVocabularyWindow::setupUserLine()
{
    userStatus = new NameLabel(this);
    userStatus->setObjectName(QString::number(ids::win::userLine));
    userStatus->setContentsMargins(4, 2, 4, 2);
    // This needs userStatus, which is why it follows the label's creation.
    showCurrentUser();
}

void AVocabularyWindow::showCurrentUser()
{
    userStatus->setText(QStringLiteral("Current User: ") + userName);
}

void AVocabularyWindow::setupReview()
{
    review = newGeneralReview();
}

void AVocabularyWindow::changeInfoArea()
{
    // Does nothing before the info area is built.
    if (infoArea)
        infoArea->setText(resString(ids::text::mainInfo));
}

AVocabularyRange* AVocabularyWindow::rangeToOpen(std::uint32_t& r1)
{
    AVocabularyRange* range = cursoredRange();
    if (!range)
        return nullptr;
    // r1 becomes the range's index, or 0 for an item whose number is not a range number. With no
    // cursored range, nullptr is returned and r1 is left unchanged.
    r1 = ranges::isRangeNumber(range->rangeNumber) ? ranges::indexOf(range->rangeNumber) : 0;
    // The help viewer is hidden so that it does not cover the drill or test.
    if (review)
        review->hide();
    return range;
}

void AVocabularyWindow::openDrill(int is_word)
{
    std::uint32_t r1 = 0;
    if (!rangeToOpen(r1))
        return;
    // Each range has its own window id. For example, index 3 gives firstDrill + 3.
    auto* drill = new ADrillWindow(ids::win::firstDrill + r1, this, is_word, r1);
    drill->setAttribute(Qt::WA_DeleteOnClose);
}

void AVocabularyWindow::openWholeTest()
{
    std::uint32_t r1 = 0;
    AVocabularyRange* range = rangeToOpen(r1);
    if (!range)
        return;
    auto* test = new ATestWindow(this, r1, range, long(ranges::questionsPerTest));
    test->setAttribute(Qt::WA_DeleteOnClose);
}

void AVocabularyWindow::showReview()
{
    const AVocabularyRange* range = cursoredRange();
    // A missing or non-range item falls back to the general viewer.
    if (!range || !ranges::isRangeNumber(range->rangeNumber)) {
        rebuildGeneralReview(); // shows nothing
        return;
    }
    delete review;
    review = nullptr;

    inWordlist = 1;
    // The libraries are given as one space-separated string: the range's word-list file, then the
    // general help library.
    const QString libName = QString::fromStdString(ranges::wordListFile(ranges::indexOf(range->rangeNumber)))
                            + QLatin1Char(' ') + QString::fromLatin1(lexrnhlp);

    review = new AHelpWindow(ids::help::mainTable, this);
    review->setTitle(resString(range->rangeNumber));
    review->addLibraries(libName);
    // inWordlist is already 1 here, so showKeysHelp below picks the word-list panel through this
    // provider.
    review->setKeysHelpProvider([this] { return reviewHandler.keysHelpId(this); });
    // F1 from the container now reaches this word-list viewer.
    rangeHandler.setCnr(review);
    review->showKeysHelp();
    review->setViewerGeometry(desktopAboveBottomStrip(rects::bottomStrip));
}

AVocabularyRange* AVocabularyWindow::cursoredRange() const
{
    // An item that is not a range gives nullptr, as does a missing container.
    return cnrCtl ? dynamic_cast<AVocabularyRange*>(cnrCtl->currentItem()) : nullptr;
}

QAction* AVocabularyWindow::menuItem(std::uint32_t id) const
{
    // Returns nullptr until buildMenuBar has run.
    return menuBar ? menuBar->findChild<QAction*>(QString::number(id)) : nullptr;
}

UserRecord::Marks AVocabularyWindow::checkMarks() const
{
    const QAction* cheat = menuItem(ids::cmd::cheat);
    const QAction* tabulate = menuItem(ids::cmd::tabulate);
    // Before the menu bar stands the options are as every run starts them.
    return {cheat && cheat->isChecked(), !tabulate || tabulate->isChecked()};
}

void AVocabularyWindow::lockMainMenu()
{
    for (std::uint32_t id : mainMenuLockItems()) {
        if (QAction* item = menuItem(id))
            item->setEnabled(false);
    }
}

void AVocabularyWindow::unlockMainMenuOf(QWidget* owner)
{
    // An owner that is not the main window leaves every menu as it is.
    if (auto* main = qobject_cast<AVocabularyWindow*>(owner))
        main->unlockMainMenu();
}

void AVocabularyWindow::unlockMainMenu()
{
    for (std::uint32_t id : mainMenuLockItems()) {
        if (QAction* item = menuItem(id))
            item->setEnabled(true);
    }
    // The keyboard returns to the main window only when it is visible.
    if (isVisible())
        activateWindow();
}

void AVocabularyWindow::closeEvent(QCloseEvent* event)
{
    // The last range and marks are written before the owned windows are destroyed. The close is
    // always accepted.
    vfHandler.closed();
    event->accept();
    closeOwnedWindows();
}

// The help viewer and the windows this one owns go with it.
void AVocabularyWindow::closeOwnedWindows()
{
    delete review;
    review = nullptr;
    // Help requests then find no viewer instead of a deleted one.
    rangeHandler.setCnr(nullptr);
    destroyOwnedWindows();
}

AHelpWindow* AVocabularyWindow::newGeneralReview()
{
    auto* help = new AHelpWindow(ids::help::mainTable, this);
    help->addLibraries(QString::fromLatin1(lexrnhlp));
    help->setTitle(resString(ids::text::helpTitle));
    help->setKeysHelpProvider([this] { return reviewHandler.keysHelpId(this); });
    return help;
}

void AVocabularyWindow::rebuildGeneralReview()
{
    delete review;
    review = nullptr;
    // The general viewer is never a word list, so the keys panel goes back to about.
    inWordlist = 0;
    review = newGeneralReview();
    rangeHandler.setCnr(review);
}

void AVocabularyWindow::destroyOwnedWindows()
{
    // Message boxes live on the stack of whoever shows them; menus belong
    // to the menu bar and the container.
    QList<QPointer<QWidget>> owned;
    // The windows are collected first. Deleting one may delete others, and each such QPointer then
    // turns null, which makes its delete a no-op.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() && !qobject_cast<QMessageBox*>(child) && !qobject_cast<QMenu*>(child))
            owned.append(child);
    }
    for (const QPointer<QWidget>& child : owned)
        delete child.data();
}

bool AVocabularyWindow::userMayBeStored() const
{
    // Reserved names are never written to any store.
    return !isReservedUserName(userName);
}

void AVocabularyWindow::storeOption(std::uint32_t id, const char* key)
{
    QAction* item = menuItem(id);
    if (!item)
        return;
    // The mark still shows the old state, because buildMenu flipped it back. checked is therefore
    // the state the user asked for.
    const bool checked = !item->isChecked();
    if (userMayBeStored()) {
        // For example, with tabulate checked, checked becomes false, the stored marks carry
        // tabulate false, and only then is the item unchecked.
        UserRecord::Marks marks = checkMarks();
        (id == ids::cmd::cheat ? marks.cheat : marks.tabulate) = checked;
        UserRecord(userName).setOption(key, checked, marks);
    }
    // A failed write throws past this line, so the mark keeps its old state. For a reserved user
    // name only the mark changes.
    item->setChecked(checked);
}
