/*
 * The drill window for one range. It binds the range's word module and shows a definition or a
 * word as the prompt. The user types an answer, and Enter or OK shows the right one; the user then
 * judges it Correct, Incorrect or Ignore. Each judgement updates the user's missed-word count and
 * range level in one batch. Once the pass says a repetition is due, the user's missed words that
 * fall between the range's first and last word are asked again before drawn words resume. The
 * window locks the main menu for its lifetime and its destructor unlocks it, so every way out ends
 * in deletion.
 */
#include "adrill.h"

#include "areview.h"
#include "avars.h"
#include "avocwdw.h"
#include "buttonrow.h"
#include "dynamiclibrary.h"
#include "lxids.h"
#include "lxrects.h"
#include "lxresources.h"
#include "messagebox.h"
#include "ranges.h"
#include "userrecord.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The entry field refuses typing past 79 characters.
constexpr int answerMaxLength = 79;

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

// Every draw of the pass goes through this pointer; it starts as std::rand, which startFirstPass
// seeds.
int (*ADrillWindow::randomSource)() = &std::rand;

// ---------------------------------------------------------------------------

ADrillWindowKeyHandler::ADrillWindowKeyHandler(ADrillWindow* pwin) : parent(pwin) {}

ADrillWindowKeyHandler::~ADrillWindowKeyHandler() = default;

// Return or Enter in the entry field reveals the answer as OK does, and the key is consumed so the
// line edit never sees it; other keys pass on.
bool ADrillWindowKeyHandler::virtualKeyPress(QKeyEvent* kbdevt)
{
    if (kbdevt->key() == Qt::Key_Return || kbdevt->key() == Qt::Key_Enter) {
        parent->checkCorrect();
        return true;
    }
    return false;
}

// Installed only on the entry field; events other than key presses take the default path.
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
    // Closing, whether by Quit or by runGuarded after a failure, destroys the window, so the
    // destructor's clean-up always runs.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::number(windowId));
    setWindowTitle(resString(windowId));
    setWindowIcon(resIcon(ids::icon::program));
    if (vocabWindow) {
        vocabWindow->lockMainMenu();
        // The main window destroys this window from its own destructor;
        // by then it must not be reached any more.
        connect(vocabWindow, &QObject::destroyed, this, [this] { vocabWindow = nullptr; });
    }
    // These must be set before bindWords and buildLayout, which read them.
    rangeIndex = rangeId;
    isWordDrill = isWord;

    // The draw comes first because bindWords looks up the drawn word; a bind that throws makes
    // guarded return false.
    startFirstPass();
    // The window is built whatever happens to the module, so that a failure
    // can be told with the range name as title and the window then goes the
    // ordinary way, unlocking the main menu.
    bool bound = guarded(this, [&] { bindWords(); });
    buildLayout();
    if (bound)
        bound = guarded(this, [&] { openHelp(); });
    if (!bound) {
        // Never shown: the deferred delete runs the destructor, which
        // releases whatever was taken and unlocks the main menu.
        deleteLater();
        return;
    }
    show();
    activateWindow();
}

void ADrillWindow::startFirstPass()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // The seed is seconds plus minutes, so it lies in 0 to 118 and the modulo never changes it; at
    // 12:34:56 it is 56 + 34 = 90.
    std::srand(static_cast<unsigned>((local.tm_sec + local.tm_min) % 32767));

    currentWord = pass.draw(randomSource);
    // Not in a repetition, and the run of correct answers starts at zero.
    errorMode = 0;
    accTotal = 0;
}

void ADrillWindow::bindWords()
{
    // The first and last words bound the missed-word check in walkMissedWords. defn_data serves as
    // scratch for those two lookups; only the definition of the current word, looked up last, is
    // kept.
    const std::string module = ranges::moduleName(rangeIndex);
    ProcedureAddress<LOOKUPType> lookupFn(ranges::ordinal(rangeIndex, ranges::Operation::wordByIndex), module.c_str());
    const LOOKUPType lookup = lookupFn;
    lookup(rangeIndex, 0, first_word.data(), defn_data.data());
    lookup(rangeIndex, ranges::wordsPerRange - 1, last_word.data(), defn_data.data());
    lookup(rangeIndex, currentWord, word_data.data(), defn_data.data());
    // A module that fills a buffer to its end would leave it unterminated; the forced zero keeps
    // later string_view and fromUtf8 reads inside the arrays.
    first_word.back() = last_word.back() = word_data.back() = defn_data.back() = '\0';
}

void ADrillWindow::buildLayout()
{
    msgCanvas = new QWidget(this);
    msgCanvas->setObjectName(QString::number(ids::win::drillCanvas));
    auto* rows = new QVBoxLayout(msgCanvas);
    rows->setSpacing(0);

    // isWordDrill equal to 1 shows the definition and asks for the word; any other value shows the
    // word and asks for the definition.
    drillHello = makeText(msgCanvas, ids::win::drillHello, Qt::AlignTop | Qt::AlignLeft,
                          isWordDrill == 1 ? QStringLiteral("the definition:") : QStringLiteral("the word:"));
    drillPrompt = makeText(msgCanvas, ids::win::drillPrompt, Qt::AlignTop | Qt::AlignLeft);
    yourAnswer
        = makeText(msgCanvas, ids::win::drillYourAnswer, Qt::AlignBottom | Qt::AlignLeft,
                   isWordDrill == 1 ? QStringLiteral("enter the word:") : QStringLiteral("enter the definition:"));
    // The entry field keeps its own height; its row takes the share.
    auto* entryRow = new QWidget(msgCanvas);
    auto* entryLayout = new QVBoxLayout(entryRow);
    entryLayout->setContentsMargins(0, 0, 0, 0);
    responseEntry = new QLineEdit(entryRow);
    responseEntry->setObjectName(QString::number(ids::win::drillEntry));
    responseEntry->setMaxLength(answerMaxLength);
    entryLayout->addWidget(responseEntry, 0, Qt::AlignTop);
    theAnswer = makeText(msgCanvas, ids::win::drillAnswer, Qt::AlignTop | Qt::AlignLeft);

    // The stretch factors 10 : 30 : 15 : 12 : 33 add up to 100 and split the canvas height by
    // those percentages.
    rows->addWidget(drillHello, 10);
    rows->addWidget(drillPrompt, 30);
    rows->addWidget(yourAnswer, 15);
    rows->addWidget(entryRow, 12);
    rows->addWidget(theAnswer, 33);

    // The window owns the handler; the destructor removes the filter before freeing it.
    keyh = std::make_unique<ADrillWindowKeyHandler>(this);
    responseEntry->installEventFilter(keyh.get());

    buildButtons();

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(msgCanvas, 1);
    frame->addWidget(buttons, 0);

    // The first prompt comes from bindWords's buffers; later prompts are set by showQuestion.
    drillPrompt->setText(QString::fromUtf8(isWordDrill == 1 ? defn_data.data() : word_data.data()));
    responseEntry->setFocus();
    // Room for the rows to take their shares; the layout's own minimum
    // would squeeze them together.
    resize(std::max(sizeHint().width(), rects::drillMinimum.width()), rects::drillMinimum.height());
}

void ADrillWindow::buildButtons()
{
    auto* row = new ButtonRow(ids::win::drillButtons, this, 60, 5, 10);
    buttons = row;
    // Help runs under guarded only, so a help failure leaves the drill open, while every other
    // command goes through runGuarded and closes the window on failure.
    row->setCommandHandler([this](std::uint32_t id) {
        if (id == ids::cmd::drillHelp)
            guarded(this, [&] { command(id); }); // a help failure leaves the drill alone
        else
            runGuarded([&] { command(id); });
    });
    okButton = row->addButton(ids::cmd::drillOk, resString(ids::text::ok));
    quitButton = row->addButton(ids::cmd::drillQuit, resString(ids::text::quit));
    helpButton = row->addButton(ids::cmd::drillHelp, resString(ids::text::help));
    yesButton = row->addButton(ids::cmd::drillCorrect, resString(ids::text::correct));
    noButton = row->addButton(ids::cmd::drillIncorrect, resString(ids::text::incorrect));
    ignoreButton = row->addButton(ids::cmd::drillIgnore, resString(ids::text::ignore));
    // Judging is possible only after checkCorrect has shown the answer; nextQuestion disables
    // these again and showQuestion enables OK.
    yesButton->setEnabled(false);
    noButton->setEnabled(false);
    ignoreButton->setEnabled(false);
}

void ADrillWindow::openHelp()
{
    drillHelp = new AHelpWindow(ids::help::drillTable, this);
    drillHelp->addLibraries(QString::fromUtf8(lexrnhlp));
    drillHelp->setTitle(resString(ids::text::helpTitle));
}

// drillHelp is a guarded pointer and is null if the help window is already gone. The filter comes
// off before the handler is freed. An unfinished repetition is ended, and the menu is unlocked
// only if the main window still exists.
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

// Always returns false, whichever command ran.
bool ADrillWindow::command(std::uint32_t id)
{
    switch (id) {
    case ids::cmd::drillOk:
        checkCorrect();
        break;
    case ids::cmd::drillQuit:
        close();
        break;
    case ids::cmd::drillHelp:
        if (drillHelp)
            drillHelp->showGeneralHelp();
        break;
    case ids::cmd::drillCorrect:
        clearWordMistake();
        nextQuestion();
        break;
    case ids::cmd::drillIncorrect:
        setWordMistake();
        nextQuestion();
        break;
    case ids::cmd::drillIgnore:
        nextQuestion();
        break;
    default:
        break;
    }
    return false;
}

// The texts are compared exactly, with no trimming or case folding, so "cat " against "cat" is
// unequal. The result only chooses whether Correct or Incorrect gets the focus; the user still
// makes the judgement.
void ADrillWindow::checkCorrect()
{
    theAnswer->setText(QString::fromUtf8(isWordDrill == 1 ? word_data.data() : defn_data.data()));
    const bool equal = theAnswer->text() == responseEntry->text();
    okButton->setEnabled(false);
    yesButton->setEnabled(true);
    noButton->setEnabled(true);
    ignoreButton->setEnabled(true);
    // The suggestion must be seen: a style draws the focus frame only for
    // focus that came from the keyboard, as with the Tab key.
    setAttribute(Qt::WA_KeyboardFocusChange);
    (equal ? yesButton : noButton)->setFocus(Qt::TabFocusReason);
    update();
}

void ADrillWindow::nextQuestion()
{
    responseEntry->clear();
    theAnswer->clear();
    yesButton->setEnabled(false);
    noButton->setEnabled(false);
    ignoreButton->setEnabled(false);

    // In a repetition, step past the word just judged to the next missed word inside the range;
    // when none is left, drilling returns to drawn words.
    if (errorMode) {
        ++missedAt;
        if (!walkMissedWords())
            endRepetition();
    } else if (pass.repetitionDue()) {
        missedWords = Profile(stores::missed).elementsOfApplication(vocabWindow->userName);
        missedAt = 0;
        if (!missedWords.empty()) {
            if (walkMissedWords())
                errorMode = 1;
            else
                endRepetition();
        }
    }

    // After a repetition has ended, this branch draws a fresh word at once.
    if (errorMode) {
        lookupMissedWord();
    } else {
        currentWord = pass.draw(randomSource);
        lookupDrawnWord();
    }
    showQuestion();
}

// Advances missedAt to the first key between the range's first and last word, or to the list's
// size when there is none.
bool ADrillWindow::walkMissedWords()
{
    const std::string_view low(first_word.data());
    const std::string_view high(last_word.data());
    for (; missedAt < missedWords.size(); ++missedAt) {
        const QByteArray key = missedWords[missedAt].key().toUtf8();
        if (drillorder::isWordOfRange(std::string_view(key.constData(), std::size_t(key.size())), low, high))
            return true;
    }
    return false;
}

void ADrillWindow::endRepetition()
{
    errorMode = 0;
    missedWords.clear();
    missedAt = 0;
}

void ADrillWindow::lookupDrawnWord()
{
    // The module is bound again for every lookup, so a module that has become unavailable throws
    // here and not earlier.
    const std::string module = ranges::moduleName(rangeIndex);
    ProcedureAddress<LOOKUPType> lookupFn(ranges::ordinal(rangeIndex, ranges::Operation::wordByIndex), module.c_str());
    static_cast<LOOKUPType>(lookupFn)(rangeIndex, currentWord, word_data.data(), defn_data.data());
    word_data.back() = defn_data.back() = '\0';
}

// The missed key is copied into word_data, cut to one byte less than the buffer so the zero fill
// leaves a terminator. Its definition is then looked up by word, searching the range's
// wordsPerRange entries.
void ADrillWindow::lookupMissedWord()
{
    const QByteArray key = missedWords[missedAt].key().toUtf8();
    word_data.fill('\0');
    std::copy_n(key.constData(), std::min<std::size_t>(key.size(), word_data.size() - 1), word_data.begin());

    const std::string module = ranges::moduleName(rangeIndex);
    ProcedureAddress<LOOKUP2Type> lookupFn2(ranges::ordinal(rangeIndex, ranges::Operation::definitionOfWord),
                                            module.c_str());
    static_cast<LOOKUP2Type>(lookupFn2)(rangeIndex, word_data.data(), defn_data.data(), ranges::wordsPerRange);
    defn_data.back() = '\0';
}

void ADrillWindow::showQuestion()
{
    drillPrompt->setText(QString::fromUtf8(isWordDrill == 1 ? defn_data.data() : word_data.data()));
    okButton->setEnabled(true);
    responseEntry->setFocus();
    update();
}

// judge works out the run before the store is touched. A word with a missed count gets
// countAfterCorrect's value, and the entry is deleted when that yields none. A mastered run also
// sets the level inside the same batch, then shows the drilled icon and the message.
void ADrillWindow::clearWordMistake()
{
    const QString user = vocabWindow->userName;
    const QString key = QString::fromUtf8(word_data.data());
    const drillorder::Run run = drillorder::judge(accTotal, drillorder::Judgement::correct, errorMode != 0);
    {
        // The count and the level change together, and the count is read
        // and written with no other program's change in between.
        Profile store(stores::missed);
        Profile levels(stores::levels, store);
        Profile::Batch batch(store);
        if (store.containsApplication(user) && store.containsKeyName(key, user)) {
            if (const auto count = drillorder::countAfterCorrect(store.integerWithKey(key, user)))
                store.addOrReplaceElementWithKey(key, *count, user);
            else
                store.deleteElementWithKey(key, user);
        }
        if (run.mastered)
            levels.addOrReplaceElementWithKey(rangelevel::key(ranges::numberOf(rangeIndex)), rangelevel::mastered, user);
        batch.commit();
    }
    // accTotal changes only after the batch has committed.
    accTotal = run.length;
    if (!run.mastered)
        return;
    if (AVocabularyRange* range = vocabWindow->cursoredRange())
        range->showIcon(ids::icon::levelDrilled);
    showMessage(this, MsgSeverity::Information,
                QStringLiteral("Congratulations! You have mastered this section. Quit and try the Test."));
}

// countAfterMiss receives no value for a word not yet in the user's store and the stored count
// otherwise. The range level becomes missed in the same batch, and the range's icon is reset to
// none.
void ADrillWindow::setWordMistake()
{
    const QString user = vocabWindow->userName;
    const QString key = QString::fromUtf8(word_data.data());
    {
        Profile store(stores::missed);
        Profile levels(stores::levels, store);
        Profile::Batch batch(store);
        std::optional<std::int32_t> stored;
        if (store.containsApplication(user) && store.containsKeyName(key, user))
            stored = store.integerWithKey(key, user);
        store.addOrReplaceElementWithKey(key, drillorder::countAfterMiss(stored), user);
        levels.addOrReplaceElementWithKey(rangelevel::key(ranges::numberOf(rangeIndex)), rangelevel::missed, user);
        batch.commit();
    }
    accTotal = drillorder::judge(accTotal, drillorder::Judgement::incorrect, errorMode != 0).length;
    if (AVocabularyRange* range = vocabWindow->cursoredRange())
        range->showIcon(ids::icon::levelNone);
}
