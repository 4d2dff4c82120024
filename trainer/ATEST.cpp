// Antonym test window.
#include "atest.h"

#include "aresult.h"
#include "areview.h"
#include "avars.h"
#include "avocab.h"
#include "avocwdw.h"
#include "buttonrow.h"
#include "dynamiclibrary.h"
#include "geometry.h"
#include "lxids.h"
#include "lxrects.h"
#include "lxresources.h"
#include "messagebox.h"
#include "ranges.h"
#include "testscoring.h"
#include "userrecord.h"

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
#include <string>

// Shared by every test window: it is set to 1 while a result window is being made or is open, and
// set back to 0 by that window's destructor or by a failed "Finished".
long ATestWindow::lockResult = 0;

namespace {
// The question buffer is a run of fixed slots of avocab_slot_size bytes, and slot n starts at n *
// avocab_slot_size; strnlen stops at the slot's end, so a slot with no terminator yields at most
// avocab_slot_size Latin-1 characters.
QString slotText(const char* questArray, std::size_t slot)
{
    const char* s = questArray + slot * avocab_slot_size;
    return QString::fromLatin1(s, qsizetype(strnlen(s, avocab_slot_size)));
}
} // namespace

ATestWindow::ATestButton::ATestButton(std::uint32_t windowId, QWidget* parentOwner, const QString& stringWord)
    : QRadioButton(stringWord, parentOwner)
{
    setObjectName(QString::number(windowId));
    setFocusPolicy(Qt::StrongFocus);
}

// strRangeIndex keeps the range number, not the index, and recordResult later stores it with the
// test. The main menu is locked before anything can fail, because the destructor unlocks it on
// every path, including the deleteLater below.
ATestWindow::ATestWindow(AVocabularyWindow* ownerWnd, std::uint32_t rangeIndex, AVocabularyRange* rangePtr,
                         long setQuestions)
    : QWidget(ownerWnd, Qt::Window),
      testOwner(ownerWnd),
      numQuestions(setQuestions),
      strRangeIndex(long(ranges::numberOf(rangeIndex))),
      vRangePtr(rangePtr)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::number(ids::win::test));
    setWindowTitle(resString(ids::win::test));
    setWindowIcon(resIcon(ids::icon::program));
    testOwner->lockMainMenu();

    buildFrame();
    const bool built = guarded(ownerWnd, [&] {
        // Both bindings keep the module loaded until the window stands.
        const std::string module = ranges::moduleName(rangeIndex);
        const ProcedureAddress<ANSType> answerFn(ranges::ordinal(rangeIndex, ranges::Operation::answerKey),
                                                 module.c_str());
        const ProcedureAddress<GETType> getFn(ranges::ordinal(rangeIndex, ranges::Operation::testQuestion),
                                              module.c_str());
        loadQuestions(rangeIndex, answerFn, getFn);
        openHelp();
    });
    if (!built) {
        // Never shown; going away unlocks the menu again.
        hide();
        deleteLater();
    }
}

void ATestWindow::buildFrame()
{
    // Centres the frame vertically; for example, a 1080-pixel desktop and a 480-pixel frame give y
    // = 300, measured from the lower left at the fixed left edge rects::testLeft.
    const int y = (desktopRect().height() - rects::test.height()) / 2;
    placeFrame(this, desktopFromLowerLeft(rects::testLeft, y, rects::testLeft + rects::test.width(),
                                          y + rects::test.height()));

    notebook = new QTabWidget(this);
    notebook->setObjectName(QString::number(ids::win::testNotebook));
    notebook->setTabPosition(QTabWidget::South);
    // Narrow tabs, so that all 15 are in view at once.
    notebook->setUsesScrollButtons(false);
    notebook->setElideMode(Qt::ElideNone);
    notebook->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 9px; }"));
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(notebook);
}

void ATestWindow::loadQuestions(std::uint32_t rangeIndex, ANSType answers, GETType questions)
{
    // The answer key is read before any page is built; page i then gets the base id testFirstPage
    // + testPageStep * i, and its children take the ids from that base plus 1 to 8.
    answers(rangeIndex, test_ans.data());
    for (std::uint32_t i = 0; i < std::uint32_t(pageCount); ++i) {
        // Zeroed for each page, so a question shorter than the buffer leaves its unused slots
        // empty.
        char test_question[avocab_question_size] = {};
        questions(rangeIndex, i, test_question);
        createTestPage(i, ids::win::testFirstPage + ids::win::testPageStep * i, test_question);
    }
}

void ATestWindow::openHelp()
{
    testHelp = new AHelpWindow(ids::help::testTable, this);
    testHelp->addLibraries(QString::fromLatin1(lexrnhlp));
    testHelp->setTitle(resString(ids::text::helpTitle));
    testOwner->changeInfoArea();
    show();
    raise();
    activateWindow();
    setFocus();
    testHelp->showGeneralHelp();
}

ATestWindow::~ATestWindow()
{
    // This also runs for a window whose construction failed, so both the help and the menu lock
    // are released on that path too.
    delete testHelp;
    testOwner->unlockMainMenu();
}

bool ATestWindow::menuChecked(std::uint32_t id) const
{
    // Reads as unchecked when the owner has no menu item with this id.
    const QAction* item = testOwner->menuItem(id);
    return item && item->isChecked();
}

bool ATestWindow::createTestPage(std::uint32_t qnum, std::uint32_t questId, const char* questArray)
{
    // Ids within a page are offsets from its base b: the page itself is b, choices A to E are b+1
    // to b+5, "No answer" is b+6, the button row is b+7 and the question area is b+8.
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
    // Ids 0 to 4 are answers A to E and 5 is "No answer"; the group keeps one choice checked per
    // page, and checkedId() is -1 until a choice is picked.
    const std::array<ATestButton*, 6> choices {answerA[q], answerB[q], answerC[q], answerD[q], answerE[q], noAnswer[q]};
    for (int k = 0; k < 6; ++k)
        group->addButton(choices[std::size_t(k)], k);
    answerGroup[q] = group;

    auto* row = new ButtonRow(b + 7, page, 0, 0, -1);
    row->layout()->setContentsMargins(6, 0, 6, 0);
    row->setCommandHandler([this](std::uint32_t id) { command(id); });
    buttons[q] = row;
    testDone[q] = row->addButton(ids::cmd::testFinished, resString(ids::text::finished));
    testCancel[q] = row->addButton(ids::cmd::testQuit, resString(ids::text::quit));
    // Cheat buttons as the option stands while the page is built.
    if (menuChecked(ids::cmd::cheat)) {
        // These two buttons exist only when the option was checked at build time; changing it
        // later neither adds nor removes them.
        testCheat[q] = row->addButton(ids::cmd::testSeeAnswer, resString(ids::text::seeAnswer));
        cheatClear[q] = row->addButton(ids::cmd::testClearAnswer, resString(ids::text::clearAnswer));
    }

    // Left and top margins, then the question line over the six choices.
    auto* grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(2);
    grid->setColumnMinimumWidth(0, 20);
    grid->setRowMinimumHeight(0, 15);
    // The question spans columns 1 to 3; column 3 and row 8 absorb the spare space, so the choices
    // stay packed at the top left.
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
    // The area and the button row share the height in the ratio 84 to 16, and the status line
    // keeps just its own minimum height.
    pageLayout->addWidget(area, 84);
    pageLayout->addWidget(row, 16);
    pageLayout->addWidget(testStatus[q], 0);

    notebook->addTab(page, QString::number(qnum + 1));
    return true;
}

bool ATestWindow::command(std::uint32_t id)
{
    switch (id) {
    case ids::cmd::testFinished: {
        // lockResult is set before scoring, so a second "Finished" while the results are being
        // made or shown does nothing.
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
    case ids::cmd::testQuit:
        close();
        return true;
    case ids::cmd::testSeeAnswer:
        // After seeing an answer, the test is never recorded: openResults skips recordResult and
        // doneTest keeps no missed words.
        didResults = 1;
        cheatQuest();
        return false;
    case ids::cmd::testClearAnswer:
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
    // currentIndex is -1 when no tab is current; the clamp turns that into page 0.
    return std::clamp(notebook->currentIndex(), 0, pageCount - 1);
}

void ATestWindow::setStatusText(int page, const QString& text)
{
    testStatus[std::size_t(page)]->setText(text);
}

void ATestWindow::doneTest(std::uint32_t* num_correct, std::uint32_t* num_answered)
{
    // With tabulation off the scores are shown but not recorded. value(i) gives an empty status
    // for a page that has no verdict.
    if (!menuChecked(ids::cmd::tabulate))
        didResults = 1;
    QList<testscoring::Page> pages;
    for (int i = 0; i < pageCount; ++i)
        pages.append({selectedIndex(i), test_ans[std::size_t(i)], testTitle[std::size_t(i)]->text()});
    const testscoring::Result result = testscoring::score(pages);
    for (int i = 0; i < pageCount; ++i)
        setStatusText(i, result.verdicts.value(i));
    *num_correct = result.correct;
    *num_answered = result.answered;
    // Counted when the result is recorded, with the rest of it.
    missedWords = didResults == 0 ? result.missedWords : QStringList();
    if (vRangePtr)
        vRangePtr->showIcon(ids::icon::levelTested);
}

bool ATestWindow::openResults(std::uint32_t num_correct, std::uint32_t num_answered)
{
    // Records at most once per window, since didResults stays 1 afterwards; a later "Finished"
    // shows results again without recording. The result window is a child of this one, so closing
    // the test deletes it as well.
    if (didResults == 0) {
        recordResult(num_correct, num_answered);
        didResults = 1;
    }
    new AResultWindow(this, num_correct, num_answered);
    return true;
}

void ATestWindow::recordResult(std::uint32_t num_correct, std::uint32_t num_answered)
{
    // Stores the missed words, the range number and both counts under the owner's user name,
    // together with the owner's check marks.
    UserRecord(testOwner->userName)
        .addTest({missedWords, std::uint32_t(strRangeIndex), num_correct, num_answered}, testOwner->checkMarks());
}

long ATestWindow::totalQuestions()
{
    // Returns the count given at construction, not the number of pages built.
    return numQuestions;
}

void ATestWindow::cheatQuest()
{
    const int p = pageOnTop();
    // Gives a verdict for the page on top only, from its current choice against the answer key.
    setStatusText(p, testscoring::cheatVerdict(selectedIndex(p), test_ans[std::size_t(p)]));
}

void ATestWindow::clearCheatQuest()
{
    // Also wipes a verdict that doneTest left on that page.
    setStatusText(pageOnTop(), QString());
}
