// Missed-words window: the words a user has missed, with their counts and
// definitions, and the deletion of them.
#include "amistake.h"

#include "avars.h"
#include "avocab.h"
#include "avocwdw.h"
#include "buttonrow.h"
#include "escapekey.h"
#include "dynamiclibrary.h"
#include "geometry.h"
#include "listtext.h"
#include "lxids.h"
#include "lxrects.h"
#include "lxresources.h"
#include "messagebox.h"
#include "profile.h"
#include "ranges.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include <cstring>
#include <string>

namespace {

constexpr std::uint32_t lastRangeIndex = ranges::count - 1;

// What the module answers for a word it does not hold.
const char invalidDefinition[] = "{invalid definition reference}";

// The list style that the next missed-words window gets: one selected word
// in the first window of a run, several in every later one.
QAbstractItemView::SelectionMode defaultSelectionMode = QAbstractItemView::SingleSelection;

// The definition of a word from the module of its range.
QString lookUpDefinition(const QString& word)
{
    const QByteArray bytes = word.toUtf8();
    // No word of the database is longer than the word buffer holds, so a
    // longer key cannot be found; it is not cut to fit.
    if (bytes.size() > qsizetype(avocab_word_size - 1))
        return QString::fromLatin1(invalidDefinition);

    const std::uint32_t range_no = AMistakeWindow::rangeOfWord(word);
    const std::string dll_name = ranges::moduleName(range_no);
    const std::uint32_t setOrd = ranges::ordinal(range_no, ranges::Operation::definitionOfWord);

    char word_data[avocab_word_size] = {};
    char defn_data[avocab_defn_size] = {};
    std::memcpy(word_data, bytes.constData(), static_cast<std::size_t>(bytes.size()));

    ProcedureAddress<LOOKUP2Type> lookupFn2(setOrd, dll_name.c_str());
    static_cast<LOOKUP2Type>(lookupFn2)(range_no, word_data, defn_data, avocab_range_words);
    defn_data[avocab_defn_size - 1] = '\0';
    return QString::fromUtf8(defn_data);
}

} // namespace

AMistakeWord::AMistakeWord(const QString& string, std::int32_t times_wrong, QString& uName)
    : QListWidgetItem(string), timesMissed(times_wrong), usrName(uName)
{
}

void AMistakeWord::handleOpen(QListWidget* container)
{
    auto* opened = dynamic_cast<AMistakeWord*>(container->currentItem());
    if (!opened)
        return;
    // The box belongs to the list's canvas, not to the frame.
    QWidget* owner = container->parentWidget();
    guarded(owner, [&] {
        const std::int32_t times = opened->timesMissed;
        QString text = opened->text() + QStringLiteral(" was missed ") + QString::number(times)
                       + QStringLiteral(" time") + (times == 1 ? QString() : QStringLiteral("s"))
                       + QStringLiteral(".\n\ndefinition:\n");
        text += lookUpDefinition(opened->text());
        showMessage(owner, MsgSeverity::Information, text);
    });
}

std::uint32_t AMistakeWindow::rangeOfWord(const QString& word)
{
    const QByteArray key = word.toUtf8();
    for (std::uint32_t i = 0; i < lastRangeIndex; ++i) {
        const QString name = resString(ranges::numberOf(i + 1));
        const QString firstWord = name.left(name.indexOf(QStringLiteral(" - ")));
        if (compareBytes(firstWord.toUtf8(), key) > 0)
            return i;
    }
    return lastRangeIndex;
}

AMistakeWindow::AMistakeWindow(const QString& user_name, AVocabularyWindow* ownerWnd)
    : QWidget(ownerWnd, Qt::Window), mainWnd(ownerWnd), userName(user_name)
{
    setAttribute(Qt::WA_DeleteOnClose);
    mainWnd->lockMainMenu();
    buildLayout();
    loadMissedWords();
    okButton->setFocus();
    closeOnEscape(this, [this] { command(ids::cmd::ok); }); // Escape is "&Ok"
    show();
    activateWindow();
}

void AMistakeWindow::buildLayout()
{
    setObjectName(QString::number(ids::win::mistakes));
    setWindowTitle(resString(ids::win::mistakes));
    setWindowIcon(resIcon(ids::icon::program));

    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    clientWindow = new QWidget(this);
    clientWindow->setObjectName(QString::number(ids::win::mistakesClient));
    auto* clientLayout = new QVBoxLayout(clientWindow);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(clientWindow, 1);

    cnrCtl = new QListWidget(clientWindow);
    cnrCtl->setObjectName(QString::number(ids::win::mistakesList));
    clientLayout->addWidget(cnrCtl);
    cnrCtl->setFont(doubledFont(cnrCtl->font()));
    // Flowed text view: words only, in columns, in the store's order.
    cnrCtl->setViewMode(QListView::ListMode);
    cnrCtl->setFlow(QListView::TopToBottom);
    cnrCtl->setWrapping(true);
    cnrCtl->setResizeMode(QListView::Adjust);
    cnrCtl->setSortingEnabled(false);
    cnrCtl->setSelectionMode(defaultSelectionMode);
    defaultSelectionMode = QAbstractItemView::MultiSelection;
    connect(cnrCtl, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (auto* word = dynamic_cast<AMistakeWord*>(item))
            word->handleOpen(cnrCtl);
    });

    placeFrame(this, desktopAboveBottomStrip(rects::bottomStrip));

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    frameLayout->addWidget(line);

    auto* row = new ButtonRow(ids::win::mistakesButtons, this, 30);
    row->setCommandHandler([this](std::uint32_t id) { command(id); });
    buttons = row;
    okButton = row->addButton(ids::cmd::ok, resString(ids::text::ok));
    clearButton = row->addButton(ids::cmd::clearMissed, resString(ids::text::clearMissed));
    deleteButton = row->addButton(ids::cmd::deleteMissed, resString(ids::text::deleteMissed));
    frameLayout->addWidget(buttons);

    infoArea = new QLabel(resString(ids::text::mistakesInfo), this);
    infoArea->setFrameShape(QFrame::StyledPanel);
    infoArea->setFixedHeight(infoArea->fontMetrics().height() + 2 * infoArea->frameWidth());
    frameLayout->addWidget(infoArea);
}

void AMistakeWindow::loadMissedWords()
{
    guarded(this, [&] {
        Profile mst(stores::missed);
        for (const Profile::Element& missed : mst.elementsOfApplication(userName)) {
            cnrCtl->addItem(new AMistakeWord(missed.key(), missed.integer(), userName));
            listedWords.append(missed.key());
        }
    });
    // A filled list always has a cursored word, so that "&Delete a Missed
    // Word" acts before any click; the cursor selects nothing.
    if (cnrCtl->count() > 0)
        cnrCtl->setCurrentItem(cnrCtl->item(0), QItemSelectionModel::NoUpdate);
}

AMistakeWindow::~AMistakeWindow()
{
    AVocabularyWindow::unlockMainMenuOf(parentWidget());
}

bool AMistakeWindow::command(std::uint32_t id)
{
    switch (id) {
    case ids::cmd::ok:
        close();
        return true;
    case ids::cmd::clearMissed:
        clearUserMistakes();
        return false;
    case ids::cmd::deleteMissed:
        deleteOneMistake();
        return false;
    default:
        return false;
    }
}

void AMistakeWindow::clearUserMistakes()
{
    if (userName.isEmpty())
        return;
    if (showMessage(this, MsgSeverity::Warning,
                    QStringLiteral("Are you sure you want to clear the missed words of this user?\n%1"), userName)
        != MsgResult::Ok)
        return;

    guarded(this, [&] {
        // Every key the store holds now, also those missed since the list
        // was made, goes at once or not at all.
        QStringList keys;
        {
            Profile mst(stores::missed);
            keys = mst.deleteElementWithApplication(userName);
        }
        removeListed(keys);
    });
}

// Takes the words of these keys off the list. A listed word the store no
// longer held stays listed.
void AMistakeWindow::removeListed(const QStringList& keys)
{
    // Mostly the store gave back just the words listed (in the cursor's
    // order, as listed): then the whole list goes at once.
    if (keys == listedWords) {
        cnrCtl->clear();
        listedWords.clear();
        return;
    }

    QSet<QString> cleared;
    for (const QString& key : keys)
        cleared.insert(key.toCaseFolded());
    // The others go in runs: one by one, each would move all that follow.
    for (int end = cnrCtl->count(); end > 0;) {
        if (!cleared.contains(listedWords.at(end - 1).toCaseFolded())) {
            --end;
            continue;
        }
        int begin = end - 1;
        while (begin > 0 && cleared.contains(listedWords.at(begin - 1).toCaseFolded()))
            --begin;
        cnrCtl->model()->removeRows(begin, end - begin);
        listedWords.remove(begin, end - begin);
        end = begin;
    }
}

void AMistakeWindow::deleteOneMistake()
{
    if (userName.isEmpty())
        return;
    QListWidgetItem* cursored = cnrCtl->currentItem();
    if (!cursored)
        return;
    const QString word = cursored->text();
    if (showMessage(this, MsgSeverity::Warning, QStringLiteral("delete this missed word?\n") + word) != MsgResult::Ok)
        return;

    const int row = cnrCtl->row(cursored);
    delete cnrCtl->takeItem(row);
    listedWords.removeAt(row);
    guarded(this, [&] {
        Profile mst(stores::missed);
        Profile::Cursor cursor(mst, userName);
        for (cursor.setToFirst(); cursor.isValid(); cursor.setToNext()) {
            const QString key = mst.applicationOrKeyAt(cursor);
            if (key == word) {
                mst.deleteElementWithKey(key, userName);
                break;
            }
        }
    });
}
