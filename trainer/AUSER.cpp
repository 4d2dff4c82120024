// User dialog: choose, create, delete and reset users.
#include "auser.h"

#include "avars.h"
#include "avocwdw.h"
#include "buttonrow.h"
#include "escapekey.h"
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
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>


namespace {


void setChecked(AVocabularyWindow* wnd, std::uint32_t id, bool on)
{
    if (QAction* item = wnd->menuItem(id))
        item->setChecked(on);
}

// Whether any of the three stores holds the name. A store that cannot be
// read may: the deletion then says what failed.
bool storedAnywhere(const QString& name)
{
    try {
        for (const QString& store : {stores::levels, stores::missed, stores::scores}) {
            if (Profile(store).containsApplication(name))
                return true;
        }
    } catch (const std::exception&) {
        return true;
    }
    return false;
}

} // namespace

AUserNameBox::AUserNameBox(QWidget* parent) : QWidget(parent), entry_(new QLineEdit(this)), list_(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(entry_);
    layout->addWidget(list_, 1);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    setFocusProxy(entry_);
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        if (!selected.isEmpty())
            entry_->setText(selected.first()->text());
    });
}

QString AUserNameBox::text() const
{
    return entry_->text();
}

void AUserNameBox::setText(const QString& text)
{
    entry_->setText(text);
}

int AUserNameBox::addAscending(const QString& text)
{
    const QByteArray key = text.toUtf8();
    int low = 0;
    int high = list_->count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (compareBytes(key, list_->item(mid)->text().toUtf8()) < 0)
            high = mid;
        else
            low = mid + 1;
    }
    list_->insertItem(low, text);
    return low;
}

int AUserNameBox::count() const
{
    return list_->count();
}

QString AUserNameBox::itemText(int index) const
{
    const QListWidgetItem* item = list_->item(index);
    return item ? item->text() : QString();
}

int AUserNameBox::selection() const
{
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

void AUserNameBox::remove(int index)
{
    // The entry field keeps its text: no other entry becomes selected.
    const QSignalBlocker block(list_);
    delete list_->takeItem(index);
    list_->clearSelection();
}

AUserDialogKeyHandler::AUserDialogKeyHandler(AUserDialog* pwin) : parent(pwin) {}

bool AUserDialogKeyHandler::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only the keypad's Enter; the main Return key is Key_Return.
        if (key->key() == Qt::Key_Enter && (key->modifiers() & Qt::KeypadModifier))
            parent->okUser();
    }
    return false;
}

AUserDialog::AUserDialog(QString& textString, AVocabularyWindow* ownerWnd)
    : QWidget(ownerWnd, Qt::Window), parentWnd(ownerWnd), textValue(textString)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::number(ids::win::user));
    setWindowTitle(resString(ids::win::user));
    setWindowIcon(resIcon(ids::icon::program));
    parentWnd->lockMainMenu();
    placeFrame(this, desktopFromLowerLeft(rects::user.x1, rects::user.y1, rects::user.x2, rects::user.y2));

    buildLayout();
    layout()->activate();
    fitNameBox();
    keyh = new AUserDialogKeyHandler(this);
    userBox->entry()->installEventFilter(keyh);
    listUsers();

    userBox->setText(textValue);
    // Escape is "&Cancel", as in any dialog.
    closeOnEscape(this, [this] { command(ids::cmd::cancel); });
    show();
    // Without a window manager nobody else gives the window the keyboard.
    activateWindow();
    userBox->entry()->setFocus();
}

void AUserDialog::buildLayout()
{
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    // The name box keeps its place in the frame (fitNameBox).
    auto* client = new QWidget(this);
    clientLayout = new QVBoxLayout(client);
    userBox = new AUserNameBox(client);
    userBox->setObjectName(QString::number(ids::win::userNameBox));
    clientLayout->addWidget(userBox);
    frameLayout->addWidget(client, 1);

    // A thin line: with the frame's bottom border and the 30-pixel row it
    // fills the 35 pixels below the name box.
    auto* line = new QWidget(this);
    line->setFixedHeight(1);
    line->setBackgroundRole(QPalette::Mid);
    line->setAutoFillBackground(true);
    frameLayout->addWidget(line);

    auto* row = new ButtonRow(ids::win::userButtons, this, 30);
    row->setCommandHandler([this](std::uint32_t id) { command(id); });
    buttons = row;
    auto makeButton = [&](std::uint32_t id, std::uint32_t label) {
        QPushButton* button = row->addButton(id, resString(label));
        // Four buttons share the dialog's 275 pixels.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 8);
        return button;
    };
    okButton = makeButton(ids::cmd::ok, ids::text::ok);
    cancelButton = makeButton(ids::cmd::cancel, ids::text::cancel);
    deleteButton = makeButton(ids::cmd::deleteUser, ids::text::deleteText);
    resetButton = makeButton(ids::cmd::resetUser, ids::text::reset);
    frameLayout->addWidget(buttons);
}

// The name box's rectangle is counted from the frame, title bar and
// borders included: the client's margins follow the frame's once it has one.
void AUserDialog::fitNameBox()
{
    const QMargins frame = frameMargins(this);
    constexpr rects::LowerLeft r = rects::userNameBox;
    constexpr int frameHeight = rects::user.y2 - rects::user.y1;
    const QRect box(r.x1 - frame.left(), frameHeight - r.y2 - frame.top(), r.x2 - r.x1, r.y2 - r.y1);
    const QRect client = clientLayout->parentWidget()->geometry();
    auto atLeast0 = [](int m) { return std::max(m, 0); };
    clientLayout->setContentsMargins(atLeast0(box.left() - client.left()), atLeast0(box.top() - client.top()),
                                     atLeast0(client.right() - box.right()), atLeast0(client.bottom() - box.bottom()));
}

void AUserDialog::resizeEvent(QResizeEvent* event)
{
    fitNameBox();
    QWidget::resizeEvent(event);
}

// Every user of the score store but the reserved last-user record.
void AUserDialog::listUsers()
{
    guarded(this, [&] {
        Profile sco(stores::scores);
        Profile::Cursor cursor(sco);
        for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
            const QString app = sco.applicationOrKeyAt(cursor);
            if (!isLastUserRecord(app))
                userBox->addAscending(app);
        }
    });
}

AUserDialog::~AUserDialog()
{
    AVocabularyWindow::unlockMainMenuOf(parentWidget());
    delete keyh;
}

bool AUserDialog::command(std::uint32_t id)
{
    switch (id) {
    case ids::cmd::ok:
        okUser();
        return true;
    case ids::cmd::cancel:
        close();
        return true;
    case ids::cmd::deleteUser:
        deleteUser();
        return true;
    case ids::cmd::resetUser:
        resetUser();
        return true;
    default:
        return false;
    }
}

bool AUserDialog::okUser()
{
    const QString name = userBox->text();
    if (refuseUserName(this, name))
        return true;

    setEnabled(false);
    repaint();

    // The user changes only once the record is there and read: a store that
    // fails leaves the current user, the user line and the options as they were.
    UserRecord::Choice chosen;
    const bool read = guarded(this, [&] { chosen = UserRecord(name).create(parentWnd->checkMarks()); });
    if (!read) {
        // The user may try again or cancel.
        setEnabled(true);
        return true;
    }

    textValue = name;
    parentWnd->showCurrentUser();
    setChecked(parentWnd, ids::cmd::cheat, chosen.marks.cheat);
    setChecked(parentWnd, ids::cmd::tabulate, chosen.marks.tabulate);
    // The user has changed either way; a level store that fails here is said
    // and leaves the icons as they were.
    guarded(this, [&] { AVocabRangeIterator(parentWnd, chosen.lastRange).run(); });
    close();
    return true;
}

// The typed name that "&Delete" or "&Reset" acts on once the warning is
// answered with OK; empty when there is nothing to do. A name that no user
// may have is refused as "&Ok" refuses it; but one that the stores hold
// already (kept from a build with a looser rule) can still be deleted.
QString AUserDialog::confirmedName(bool deleting, const QString& question)
{
    const QString name = userBox->text();
    if (name.isEmpty())
        return {};
    if (!(deleting && !isReservedUserName(name) && storedAnywhere(name)) && refuseUserName(this, name))
        return {};
    if (showMessage(this, MsgSeverity::Warning, question + QStringLiteral("\n%1"), name) != MsgResult::Ok)
        return {};
    return name;
}

bool AUserDialog::deleteUser()
{
    const QString name = confirmedName(true, QStringLiteral("Are you sure you want to delete this user?"));
    if (name.isEmpty())
        return true;

    // One action: the user's data in the three stores, and for the current
    // user the default user's record, go together or not at all; a failure
    // leaves the current user and the list as they were.
    const bool wasCurrent = name == textValue;
    const QString fallback = QLatin1String(defaultUserName);
    UserRecord::Choice fallbackChoice;
    const bool done = guarded(this, [&] {
        UserRecord record(name);
        if (wasCurrent)
            fallbackChoice = record.removeFallingBackTo(fallback, parentWnd->checkMarks());
        else
            record.remove();
    });
    if (!done)
        return true;

    const int selected = userBox->selection();
    if (selected >= 0 && userBox->itemText(selected) == name)
        userBox->remove(selected);
    if (wasCurrent) {
        textValue = fallback;
        parentWnd->showCurrentUser();
        guarded(this, [&] { AVocabRangeIterator(parentWnd, fallbackChoice.lastRange).run(); });
    }
    return true;
}

bool AUserDialog::resetUser()
{
    const QString name = confirmedName(false, QStringLiteral("Are you sure you want to this user's scores?"));
    if (name.isEmpty())
        return true;

    guarded(this, [&] {
        // Removal and fresh record in one go: never a user without a record.
        UserRecord(name).reset(parentWnd->checkMarks());
        if (name == textValue)
            AVocabRangeIterator(parentWnd, ranges::firstNumber).run();
    });
    return true;
}
