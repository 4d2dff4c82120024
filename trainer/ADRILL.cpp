#include "adrill.h"

#include "areview.h"
#include "avars.h"
#include "avocwdw.h"
#include "buttonrow.h"
#include "dynamiclibrary.h"
#include "lxresources.h"
#include "messagebox.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <string_view>

namespace {

enum : std::uint32_t {
    programIcon = 2062,
    helpTable = 6148,
    helpTitleId = 4878,
    levelIcon0 = 2305,
    levelIcon1 = 2306,
    okId = 5488,
    quitId = 5489,
    helpId = 5490,
    yesId = 5491,
    noId = 5492,
    ignoreId = 5493,
};

constexpr std::uint32_t repeatEvery = 15; // drawn words between two repetitions
constexpr std::uint32_t runToMaster = 75; // consecutive "&Correct" that master a range
constexpr int answerMaxLength = 79;

// Module 1 holds range indexes 0 to 2, module 2 the rest; module 2's
// ordinals are module 1's plus 1.
std::string moduleName(std::uint32_t range)
{
    return std::string(lexrnat) + (range < 3 ? '1' : '2');
}

std::uint32_t wordByIndexOrdinal(std::uint32_t range)
{
    return range < 3 ? 5 : 6;
}

std::uint32_t definitionOfWordOrdinal(std::uint32_t range)
{
    return wordByIndexOrdinal(range) + 2;
}

QLabel* makeText(QWidget* parent, std::uint32_t id, Qt::Alignment align, const QString& text = QString())
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::number(id));
    // Words and definitions are shown as they come, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    label->setText(text);
    return label;
}

} // namespace

int (*ADrillWindow::randomSource)() = &std::rand;

// ---------------------------------------------------------------------------

ADrillWindowKeyHandler::ADrillWindowKeyHandler(ADrillWindow* pwin) : parent(pwin) {}

ADrillWindowKeyHandler::~ADrillWindowKeyHandler() = default;

bool ADrillWindowKeyHandler::virtualKeyPress(QKeyEvent* kbdevt)
{
    if (kbdevt->key() == Qt::Key_Return || kbdevt->key() == Qt::Key_Enter) {
        parent->checkCorrect();
        return true;
    }
    return false;
}

bool ADrillWindowKeyHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        return virtualKeyPress(static_cast<QKeyEvent*>(event));
    return QObject::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------

ADrillWindow::ADrillWindow(std::uint32_t windowId, AVocabularyWindow* vWindow, int isWord, std::uint32_t rangeId)
    : QWidget(vWindow, Qt::Window), vocabWindow(vWindow)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::number(windowId));
    setWindowTitle(resString(windowId));
    setWindowIcon(resIcon(programIcon));
    if (vocabWindow) {
        vocabWindow->lockMainMenu();
        // The main window destroys this window from its own destructor;
        // by then it must not be reached any more.
        connect(vocabWindow, &QObject::destroyed, this, [this] { vocabWindow = nullptr; });
    }

    rangeIndex = rangeId;
    isWordDrill = isWord;
    maxPicked = avocab_range_words;
    picked.fill(0);

    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::srand(static_cast<unsigned>((local.tm_sec + local.tm_min) % 32767));

    currentWord = static_cast<std::uint32_t>(randomSource()) % maxPicked;
    picked[currentWord] = 1;
    currPicked = 1;
    errorMode = 0;
    accTotal = 0;

    // The window is built whatever happens to the module, so that a failure
    // can be told with the range name as title and the window then goes the
    // ordinary way, unlocking the main menu.
    bool bound = guarded(this, [&] {
        const std::string dll_name = moduleName(rangeIndex);
        ProcedureAddress<LOOKUPType> lookupFn(wordByIndexOrdinal(rangeIndex), dll_name.c_str());
        const LOOKUPType lookup = lookupFn;
        lookup(rangeIndex, 0, first_word.data(), defn_data.data());
        lookup(rangeIndex, maxPicked - 1, last_word.data(), defn_data.data());
        lookup(rangeIndex, currentWord, word_data.data(), defn_data.data());
        first_word.back() = last_word.back() = word_data.back() = defn_data.back() = '\0';
    });

    msgCanvas = new QWidget(this);
    msgCanvas->setObjectName(QStringLiteral("2057"));
    auto* rows = new QVBoxLayout(msgCanvas);
    rows->setSpacing(0);

    drillHello = makeText(msgCanvas, 2047, Qt::AlignTop | Qt::AlignLeft,
                          isWordDrill == 1 ? QStringLiteral("the definition:") : QStringLiteral("the word:"));
    drillPrompt = makeText(msgCanvas, 2058, Qt::AlignTop | Qt::AlignLeft);
    yourAnswer = makeText(msgCanvas, 2061, Qt::AlignBottom | Qt::AlignLeft,
                          isWordDrill == 1 ? QStringLiteral("enter the word:")
                                           : QStringLiteral("enter the definition:"));
    // The entry field keeps its own height; its row takes the share.
    auto* entryRow = new QWidget(msgCanvas);
    auto* entryLayout = new QVBoxLayout(entryRow);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    responseEntry = new QLineEdit(entryRow);
    responseEntry->setObjectName(QStringLiteral("2059"));
    responseEntry->setMaxLength(answerMaxLength);
    entryLayout->addWidget(responseEntry, 0, Qt::AlignTop);
    theAnswer = makeText(msgCanvas, 2060, Qt::AlignTop | Qt::AlignLeft);

    rows->addWidget(drillHello, 10);
    rows->addWidget(drillPrompt, 30);
    rows->addWidget(yourAnswer, 15);
    rows->addWidget(entryRow, 12);
    rows->addWidget(theAnswer, 33);

    keyh = std::make_unique<ADrillWindowKeyHandler>(this);
    responseEntry->installEventFilter(keyh.get());

    auto* row = new ButtonRow(2056, this, 60, 5, 10);
    buttons = row;
    auto makeButton = [&](std::uint32_t id, std::uint32_t label) {
        QPushButton* button = row->addButton(id, resString(label));
        connect(button, &QPushButton::clicked, this, [this, id] {
            if (id == helpId)
                guarded(this, [&] { command(id); }); // a help failure leaves the drill alone
            else
                runGuarded([&] { command(id); });
        });
        return button;
    };
    okButton = makeButton(okId, 4880);
    quitButton = makeButton(quitId, 4881);
    helpButton = makeButton(helpId, 4884);
    yesButton = makeButton(yesId, 4885);
    noButton = makeButton(noId, 4886);
    ignoreButton = makeButton(ignoreId, 4887);
    yesButton->setEnabled(false);
    noButton->setEnabled(false);
    ignoreButton->setEnabled(false);

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(msgCanvas, 1);
    frame->addWidget(buttons, 0);

    drillPrompt->setText(QString::fromUtf8(isWordDrill == 1 ? defn_data.data() : word_data.data()));
    responseEntry->setFocus();
    // Room for the rows to take their shares; the layout's own minimum
    // would squeeze them together.
    resize(std::max(sizeHint().width(), 600), 360);

    if (bound) {
        bound = guarded(this, [&] {
            drillHelp = new AHelpWindow(helpTable, this);
            drillHelp->addLibraries(QString::fromUtf8(lexrnhlp));
            drillHelp->setTitle(resString(helpTitleId));
        });
    }
    if (!bound) {
        // Never shown: the deferred delete runs the destructor, which
        // releases whatever was taken and unlocks the main menu.
        deleteLater();
        return;
    }
    show();
}

ADrillWindow::~ADrillWindow()
{
    if (drillHelp) {
        drillHelp->hide();
        delete drillHelp.data();
    }
    if (responseEntry && keyh)
        responseEntry->removeEventFilter(keyh.get());
    keyh.reset();
    if (errorMode)
        endRepetition();
    if (vocabWindow)
        vocabWindow->unlockMainMenu(); // also gives the main window the focus
}

AHelpWindow* ADrillWindow::helpWindow() const
{
    return drillHelp;
}

void ADrillWindow::runGuarded(const std::function<void()>& fn)
{
    // A drill cannot go on without its module or stores.
    if (!guarded(this, fn))
        close();
}

bool ADrillWindow::command(std::uint32_t id)
{
    switch (id) {
    case okId:
        checkCorrect();
        break;
    case quitId:
        close();
        break;
    case helpId:
        if (drillHelp)
            drillHelp->showGeneralHelp();
        break;
    case yesId:
        clearWordMistake();
        nextQuestion();
        break;
    case noId:
        setWordMistake();
        nextQuestion();
        break;
    case ignoreId:
        nextQuestion();
        break;
    default:
        break;
    }
    return false;
}

void ADrillWindow::checkCorrect()
{
    theAnswer->setText(QString::fromUtf8(isWordDrill == 1 ? word_data.data() : defn_data.data()));
    const bool equal = theAnswer->text() == responseEntry->text();
    okButton->setEnabled(false);
    yesButton->setEnabled(true);
    noButton->setEnabled(true);
    ignoreButton->setEnabled(true);
    (equal ? yesButton : noButton)->setFocus();
    update();
}

void ADrillWindow::nextQuestion()
{
    responseEntry->clear();
    theAnswer->clear();
    yesButton->setEnabled(false);
    noButton->setEnabled(false);
    ignoreButton->setEnabled(false);

    if (errorMode) {
        errorCursor->setToNext();
        if (!walkMissedWords())
            endRepetition();
    } else if (currPicked % repeatEvery == 0) {
        const QString user = vocabWindow->userName;
        auto store = std::make_unique<Profile>(QString::fromUtf8(lexrnmst_ini));
        if (store->containsApplication(user)) {
            auto cursor = std::make_unique<Profile::Cursor>(*store, user);
            cursor->setToFirst();
            errorProf = std::move(store);
            errorCursor = std::move(cursor);
            if (walkMissedWords())
                errorMode = 1;
            else
                endRepetition();
        }
    }

    if (errorMode) {
        lookupMissedWord();
    } else {
        if (currPicked >= maxPicked) {
            picked.fill(0);
            currPicked = 0;
        }
        do {
            currentWord = static_cast<std::uint32_t>(randomSource()) % maxPicked;
        } while (picked[currentWord]);
        picked[currentWord] = 1;
        ++currPicked;
        lookupDrawnWord();
    }
    showQuestion();
}

bool ADrillWindow::walkMissedWords()
{
    const std::string_view low(first_word.data());
    const std::string_view high(last_word.data());
    for (; errorCursor->isValid(); errorCursor->setToNext()) {
        const QByteArray key = errorProf->applicationOrKeyAt(*errorCursor).toUtf8();
        // A key too long for the word buffer is no word of ours: skip it.
        if (key.size() >= static_cast<qsizetype>(avocab_word_size) || key.contains('\0'))
            continue;
        const std::string_view k(key.constData(), static_cast<std::size_t>(key.size()));
        if (low <= k && k <= high) // char_traits<char> compares bytes as unsigned
            return true;
    }
    return false;
}

void ADrillWindow::endRepetition()
{
    errorMode = 0;
    errorCursor.reset();
    errorProf.reset();
}

void ADrillWindow::lookupDrawnWord()
{
    const std::string dll_name = moduleName(rangeIndex);
    ProcedureAddress<LOOKUPType> lookupFn(wordByIndexOrdinal(rangeIndex), dll_name.c_str());
    static_cast<LOOKUPType>(lookupFn)(rangeIndex, currentWord, word_data.data(), defn_data.data());
    word_data.back() = defn_data.back() = '\0';
}

void ADrillWindow::lookupMissedWord()
{
    const QByteArray key = errorProf->applicationOrKeyAt(*errorCursor).toUtf8();
    word_data.fill('\0');
    std::copy_n(key.constData(), std::min<std::size_t>(key.size(), word_data.size() - 1), word_data.begin());

    const std::string dll_name = moduleName(rangeIndex);
    ProcedureAddress<LOOKUP2Type> lookupFn2(definitionOfWordOrdinal(rangeIndex), dll_name.c_str());
    static_cast<LOOKUP2Type>(lookupFn2)(rangeIndex, word_data.data(), defn_data.data(), maxPicked);
    defn_data.back() = '\0';
}

void ADrillWindow::showQuestion()
{
    drillPrompt->setText(QString::fromUtf8(isWordDrill == 1 ? defn_data.data() : word_data.data()));
    okButton->setEnabled(true);
    responseEntry->setFocus();
    update();
}

void ADrillWindow::clearWordMistake()
{
    const QString user = vocabWindow->userName;
    const QString key = QString::fromUtf8(word_data.data());
    // A repeated word does not count toward the run.
    const bool mastered = !errorMode && accTotal + 1 >= runToMaster;
    {
        // The count and the level change together, and the count is read
        // and written with no other program's change in between.
        Profile store(QString::fromUtf8(lexrnmst_ini));
        Profile levels(QString::fromUtf8(lexrnlvl_ini), store);
        Profile::Batch batch(store);
        if (store.containsApplication(user) && store.containsKeyName(key, user)) {
            const std::int64_t count = std::int64_t{store.integerWithKey(key, user)} - 1;
            if (count <= 0)
                store.deleteElementWithKey(key, user);
            else
                store.addOrReplaceElementWithKey(key, static_cast<std::int32_t>(count), user);
        }
        if (mastered)
            levels.addOrReplaceElementWithKey(QString::number(firstRangeNumber + rangeIndex), 1, user);
        batch.commit();
    }
    if (errorMode)
        return;
    if (!mastered) {
        ++accTotal;
        return;
    }
    accTotal = 0;
    if (AVocabularyRange* range = vocabWindow->cursoredRange())
        range->showIcon(levelIcon1);
    showMessage(this, MsgSeverity::Information,
                QStringLiteral("Congratulations! You have mastered this section. Quit and try the Test."));
}

void ADrillWindow::setWordMistake()
{
    const QString user = vocabWindow->userName;
    const QString key = QString::fromUtf8(word_data.data());
    {
        Profile store(QString::fromUtf8(lexrnmst_ini));
        Profile levels(QString::fromUtf8(lexrnlvl_ini), store);
        Profile::Batch batch(store);
        std::int64_t count = 1;
        if (store.containsApplication(user) && store.containsKeyName(key, user))
            count = std::int64_t{store.integerWithKey(key, user)} + 1;
        count = std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max());
        store.addOrReplaceElementWithKey(key, static_cast<std::int32_t>(count), user);
        levels.addOrReplaceElementWithKey(QString::number(firstRangeNumber + rangeIndex), 0, user);
        batch.commit();
    }
    accTotal = 0;
    if (AVocabularyRange* range = vocabWindow->cursoredRange())
        range->showIcon(levelIcon0);
}
