// Antonym test window.
#include "atest.h"

#include "aresult.h"
#include "areview.h"
#include "avars.h"
#include "avocab.h"
#include "avocwdw.h"
#include "dynamiclibrary.h"
#include "geometry.h"
#include "lxresources.h"
#include "messagebox.h"
#include "profile.h"

#include <QAction>
#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <limits>

long ATestWindow::lockResult = 0;

namespace {
enum : std::uint32_t {
    idTestFrame = 2089,
    idNotebook = 2090,
    idProgramIcon = 2062,
    idLevel2Icon = 2307,
    idTestHelpTable = 6146,
    idHelpTitle = 4878,
    idFinishedText = 4876,
    idQuitText = 4881,
    idSeeAnswerText = 4865,
    idClearAnswerText = 4866,
    cmdFinished = 5632,
    cmdQuit = 5633,
    cmdSeeAnswer = 5634,
    cmdClearAnswer = 5635,
    menuCheatMode = 5410,
    menuTabulate = 5411,
    firstQuestId = 4112,
};

QString slotText(const char* questArray, std::size_t slot)
{
    const char* s = questArray + slot * avocab_slot_size;
    return QString::fromLatin1(s, qsizetype(strnlen(s, avocab_slot_size)));
}

// The word of a question line "12. word". A line of another form (the
// empty lines of a range the module lacks) has no word.
QString questionWord(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).isDigit() && line.at(i).unicode() < 128)
        ++i;
    if (i == 0 || line.mid(i, 2) != QLatin1String(". "))
        return QString();
    return line.mid(i + 2);
}

std::int32_t plus(std::int32_t a, std::int64_t b)
{
    // Stored values are taken as they are; do not wrap past the limits.
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) + b,
                                                 std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}
} // namespace

ATestWindow::ATestButton::ATestButton(std::uint32_t windowId, QWidget* parentOwner, const QString& stringWord)
    : QRadioButton(stringWord, parentOwner)
{
    setObjectName(QString::number(windowId));
    setFocusPolicy(Qt::StrongFocus);
}

ATestWindow::ATestWindow(AVocabularyWindow* ownerWnd, std::uint32_t rangeIndex, AVocabularyRange* rangePtr,
                         long setQuestions)
    : QWidget(ownerWnd, Qt::Window),
      testOwner(ownerWnd),
      numQuestions(setQuestions),
      strRangeIndex(long(rangeIndex) + long(firstRangeNumber)),
      vRangePtr(rangePtr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::number(idTestFrame));
    setWindowTitle(resString(idTestFrame));
    setWindowIcon(resIcon(idProgramIcon));
    testOwner->lockMainMenu();

    const int y = (desktopRect().height() - 370) / 2;
    placeFrame(this, desktopFromLowerLeft(160, y, 160 + 480, y + 370));

    notebook = new QTabWidget(this);
    notebook->setObjectName(QString::number(idNotebook));
    notebook->setTabPosition(QTabWidget::South);
    // Narrow tabs, so that all 15 are in view at once.
    notebook->setUsesScrollButtons(false);
    notebook->setElideMode(Qt::ElideNone);
    notebook->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 9px; }"));
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(notebook);

    // Ranges 0-2 live in the first module, the rest in the second, one
    // ordinal further on.
    char dll_name[9];
    std::memcpy(dll_name, lexrnat, 7);
    dll_name[7] = rangeIndex < 3 ? '1' : '2';
    dll_name[8] = '\0';
    const std::uint32_t setOrd = rangeIndex < 3 ? 1 : 2;

    const bool built = guarded(ownerWnd, [&] {
        // Both bindings keep the module loaded until the window stands.
        ProcedureAddress<ANSType> answerFn(setOrd, dll_name);
        answerFn(rangeIndex, test_ans.data());
        ProcedureAddress<GETType> getFn(setOrd + 2, dll_name);
        for (std::uint32_t i = 0; i < std::uint32_t(pageCount); ++i) {
            char test_question[avocab_question_size] = {};
            getFn(rangeIndex, i, test_question);
            createTestPage(i, firstQuestId + 16 * i, test_question);
        }

        testHelp = new AHelpWindow(idTestHelpTable, this);
        testHelp->addLibraries(QString::fromLatin1(lexrnhlp));
        testHelp->setTitle(resString(idHelpTitle));
        testOwner->changeInfoArea();
        show();
        raise();
        activateWindow();
        setFocus();
        testHelp->showGeneralHelp();
    });
    if (!built) {
        // Never shown; going away unlocks the menu again.
        hide();
        deleteLater();
    }
}

ATestWindow::~ATestWindow()
{
    delete testHelp;
    testOwner->unlockMainMenu();
}

bool ATestWindow::menuChecked(std::uint32_t id) const
{
    const QAction* item = testOwner->menuItem(id);
    return item && item->isChecked();
}

bool ATestWindow::createTestPage(std::uint32_t qnum, std::uint32_t questId, const char* questArray)
{
    const std::uint32_t b = questId;
    const int q = int(qnum);

    auto* page = new QWidget;
    page->setObjectName(QString::number(b));
    fullCanvas[q] = page;

    auto* area = new QWidget(page);
    area->setObjectName(QString::number(b + 8));
    testCanvas[q] = area;

    testTitle[q] = new QLabel(slotText(questArray, 0), area);
    testTitle[q]->setObjectName(QStringLiteral("0"));
    testTitle[q]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    testTitle[q]->setTextFormat(Qt::PlainText);

    answerA[q] = new ATestButton(b + 1, area, slotText(questArray, 1));
    answerB[q] = new ATestButton(b + 2, area, slotText(questArray, 2));
    answerC[q] = new ATestButton(b + 3, area, slotText(questArray, 3));
    answerD[q] = new ATestButton(b + 4, area, slotText(questArray, 4));
    answerE[q] = new ATestButton(b + 5, area, slotText(questArray, 5));
    noAnswer[q] = new ATestButton(b + 6, area, QStringLiteral("(No answer)"));

    // One radio group per page; its ids are the selection indexes.
    auto* group = new QButtonGroup(page);
    const std::array<ATestButton*, 6> choices{answerA[q], answerB[q], answerC[q],
                                              answerD[q], answerE[q], noAnswer[q]};
    for (int k = 0; k < 6; ++k)
        group->addButton(choices[std::size_t(k)], k);
    answerGroup[q] = group;

    auto* row = new QWidget(page);
    row->setObjectName(QString::number(b + 7));
    buttons[q] = row;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(6, 0, 6, 0);
    auto addButton = [&](std::uint32_t id, std::uint32_t textId) {
        auto* button = new QPushButton(resString(textId), row);
        button->setObjectName(QString::number(id));
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, id] { command(id); });
        rowLayout->addWidget(button);
        return button;
    };
    testDone[q] = addButton(cmdFinished, idFinishedText);
    testCancel[q] = addButton(cmdQuit, idQuitText);
    // Cheat buttons as the option stands while the page is built.
    if (menuChecked(menuCheatMode)) {
        testCheat[q] = addButton(cmdSeeAnswer, idSeeAnswerText);
        cheatClear[q] = addButton(cmdClearAnswer, idClearAnswerText);
    }
    rowLayout->addStretch(1);

    // Left and top margins, then the question line over the six choices.
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    grid->setColumnMinimumWidth(0, 20);
    grid->setRowMinimumHeight(0, 15);
    grid->addWidget(testTitle[q], 1, 1, 1, 3);
    for (int k = 0; k < 6; ++k)
        grid->addWidget(choices[std::size_t(k)], 2 + k, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(8, 1);

    testStatus[q] = new QLabel(page);
    testStatus[q]->setObjectName(QStringLiteral("statusLine"));
    testStatus[q]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    testStatus[q]->setTextFormat(Qt::PlainText);
    testStatus[q]->setMinimumHeight(testStatus[q]->fontMetrics().height() + 6);

    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    pageLayout->addWidget(area, 84);
    pageLayout->addWidget(row, 16);
    pageLayout->addWidget(testStatus[q], 0);

    notebook->addTab(page, QString::number(qnum + 1));
    return true;
}

bool ATestWindow::command(std::uint32_t id)
{
    switch (id) {
    case cmdFinished: {
        if (lockResult != 0)
            return false;
        lockResult = 1;
        std::uint32_t num_correct = 0;
        std::uint32_t num_answered = 0;
        const bool done = guarded(this, [&] {
            doneTest(&num_correct, &num_answered);
            openResults(num_correct, num_answered);
        });
        if (!done) {
            // Nothing half-recorded is offered again: the window goes.
            lockResult = 0;
            close();
        }
        return false;
    }
    case cmdQuit:
        close();
        return true;
    case cmdSeeAnswer:
        didResults = 1;
        cheatQuest();
        return false;
    case cmdClearAnswer:
        clearCheatQuest();
        return false;
    default:
        return false;
    }
}

int ATestWindow::selectedIndex(int page) const
{
    return answerGroup[std::size_t(page)]->checkedId();
}

int ATestWindow::pageOnTop() const
{
    return std::clamp(notebook->currentIndex(), 0, pageCount - 1);
}

void ATestWindow::setStatusText(int page, const QString& text)
{
    testStatus[std::size_t(page)]->setText(text);
}

void ATestWindow::doneTest(std::uint32_t* num_correct, std::uint32_t* num_answered)
{
    if (!menuChecked(menuTabulate))
        didResults = 1;
    *num_correct = 0;
    *num_answered = 0;
    missedWords.clear();
    for (int i = 0; i < pageCount; ++i) {
        const int s = selectedIndex(i);
        const std::uint32_t key = test_ans[std::size_t(i)];
        const QChar letter(char16_t(u'A' + key));
        QString text;
        if (s >= 0 && std::uint32_t(s) == key) {
            text = QStringLiteral("Correct. correct answer:") + letter;
            ++*num_correct;
        } else {
            text = QStringLiteral("Incorrect.  correct answer:") + letter;
            const QString word = questionWord(testTitle[std::size_t(i)]->text());
            // Counted when the result is recorded, with the rest of it.
            if (s >= 0 && s <= 4 && didResults == 0 && !word.isEmpty())
                missedWords.append(word);
        }
        if (s >= 0 && s <= 4)
            ++*num_answered;
        setStatusText(i, text);
    }
    if (vRangePtr)
        vRangePtr->showIcon(idLevel2Icon);
}

bool ATestWindow::openResults(std::uint32_t num_correct, std::uint32_t num_answered)
{
    if (didResults == 0) {
        const QString user = testOwner->userName;
        {
            // The whole result or none of it, and every count read and
            // written with no other program's change in between: the three
            // stores share one file, here one connection and one batch.
            Profile missed(QString::fromLatin1(lexrnmst_ini));
            Profile levels(QString::fromLatin1(lexrnlvl_ini), missed);
            Profile scores(QString::fromLatin1(lexrnsco_ini), missed);
            Profile::Batch batch(missed);
            for (const QString& word : std::as_const(missedWords)) {
                std::int32_t times_missed = 1;
                if (missed.containsApplication(user) && missed.containsKeyName(word, user))
                    times_missed = plus(missed.integerWithKey(word, user), 1);
                missed.addOrReplaceElementWithKey(word, times_missed, user);
            }
            levels.addOrReplaceElementWithKey(QString::number(strRangeIndex), std::int32_t(2), user);

            const std::int32_t cheat = menuChecked(menuCheatMode) ? 1 : 0;
            const std::int32_t tabulate = menuChecked(menuTabulate) ? 1 : 0;
            // A user without a complete record (the default user whose
            // first user dialog was cancelled) gets the missing keys first,
            // so the totals start from 0 instead of failing.
            completeUserRecord(scores, user, cheat != 0, tabulate != 0);

            const std::int32_t total_tests = scores.integerWithKey(QStringLiteral("Tests"), user);
            const std::int32_t total_correct = scores.integerWithKey(QStringLiteral("Correct"), user);
            const std::int32_t total_answered = scores.integerWithKey(QStringLiteral("Answered"), user);
            scores.addOrReplaceElementWithKey(QStringLiteral("Cheat"), cheat, user);
            scores.addOrReplaceElementWithKey(QStringLiteral("Tabulate"), tabulate, user);
            scores.addOrReplaceElementWithKey(QStringLiteral("Tests"), plus(total_tests, 1), user);
            scores.addOrReplaceElementWithKey(QStringLiteral("Correct"), plus(total_correct, num_correct), user);
            scores.addOrReplaceElementWithKey(QStringLiteral("Answered"), plus(total_answered, num_answered), user);
            scores.addOrReplaceElementWithKey(QStringLiteral("LastRange"), std::int32_t(strRangeIndex), user);
            batch.commit();
        }
        didResults = 1;
    }
    new AResultWindow(this, num_correct, num_answered);
    return true;
}

long ATestWindow::totalQuestions()
{
    return numQuestions;
}

void ATestWindow::cheatQuest()
{
    const int p = pageOnTop();
    const std::uint32_t key = test_ans[std::size_t(p)];
    const QChar letter(char16_t(u'A' + key));
    const int s = selectedIndex(p);
    setStatusText(p, (s >= 0 && std::uint32_t(s) == key ? QStringLiteral("Correct. Answer:")
                                                         : QStringLiteral("Wrong. Answer:"))
                         + letter);
}

void ATestWindow::clearCheatQuest()
{
    setStatusText(pageOnTop(), QString());
}
