// Antonym test of one word range: 15 questions, one notebook page each.
#pragma once

#include "avocab.h"
#include "ranges.h"

#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <cstdint>

class QButtonGroup;
class QLabel;
class QPushButton;
class QTabWidget;
class AHelpWindow;
class AResultWindow;
class AVocabularyRange;
class AVocabularyWindow;

class ATestWindow : public QWidget {
    Q_OBJECT
    friend class AResultWindow; // releases lockResult when it goes

public:
    static constexpr int pageCount = int(ranges::questionsPerTest);

    // A choice of a test page.
    class ATestButton : public QRadioButton {
    public:
        ATestButton(std::uint32_t windowId, QWidget* parentOwner, const QString& stringWord);
    };

    ATestWindow(AVocabularyWindow* ownerWnd, std::uint32_t rangeIndex, AVocabularyRange* rangePtr, long setQuestions);
    ~ATestWindow() override;

protected:
    // "&Finished", "&Quit", "&See Answer", "&Clear Answer".
    bool command(std::uint32_t id);

    virtual bool createTestPage(std::uint32_t qnum, std::uint32_t questId, const char* questArray);
    virtual bool openResults(std::uint32_t num_correct, std::uint32_t num_answered);
    virtual void doneTest(std::uint32_t* num_correct, std::uint32_t* num_answered);
    virtual long totalQuestions();
    virtual void cheatQuest();
    virtual void clearCheatQuest();

    // 1 from the start of a scoring until its result window is gone; one
    // flag for every test window, so at most one result window exists.
    static long lockResult;

private:
    // Construction: the frame and its notebook, then the pages from the
    // bound module's answer key and questions, then the help viewer.
    void buildFrame();
    void loadQuestions(std::uint32_t rangeIndex, ANSType answers, GETType questions);
    void openHelp();
    // Missed words, level, totals, options and last range in one batch.
    void recordResult(std::uint32_t num_correct, std::uint32_t num_answered);

    bool menuChecked(std::uint32_t id) const;
    int selectedIndex(int page) const; // 0-4 "(A)"-"(E)", 5 "(No answer)", -1 none
    int pageOnTop() const;
    void setStatusText(int page, const QString& text);

    AVocabularyWindow* testOwner;
    QTabWidget* notebook = nullptr;
    std::array<QWidget*, pageCount> fullCanvas {};
    std::array<QWidget*, pageCount> testCanvas {};
    std::array<QWidget*, pageCount> buttons {};
    std::array<QLabel*, pageCount> testTitle {};
    std::array<QLabel*, pageCount> testStatus {}; // the page's status line
    std::array<QButtonGroup*, pageCount> answerGroup {};
    std::array<ATestButton*, pageCount> answerA {}, answerB {}, answerC {}, answerD {}, answerE {};
    std::array<ATestButton*, pageCount> noAnswer {};
    std::array<QPushButton*, pageCount> testDone {};
    std::array<QPushButton*, pageCount> testCancel {};
    std::array<QPushButton*, pageCount> testCheat {};  // only with cheat mode
    std::array<QPushButton*, pageCount> cheatClear {}; // only with cheat mode
    AHelpWindow* testHelp = nullptr;
    long numQuestions;
    long didResults = 0;
    long strRangeIndex;
    AVocabularyRange* vRangePtr;
    // The window's own answer key: a second test window must not replace it.
    std::array<std::uint32_t, pageCount> test_ans {};
    // Words of the wrong choices, from doneTest() to openResults().
    QStringList missedWords;
};
