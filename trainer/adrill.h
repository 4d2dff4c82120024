// Drill window: asks the 75 words of one range, a definition for the word
// or a word for its definition, and records the user's judgements.
#pragma once

#include "avocab.h"
#include "drillorder.h"
#include "profile.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class AHelpWindow;
class AVocabularyWindow;
class ADrillWindow;

// Return and keypad Enter in the answer field reveal and compare the answer.
class ADrillWindowKeyHandler : public QObject {
public:
    explicit ADrillWindowKeyHandler(ADrillWindow* pwin);
    ~ADrillWindowKeyHandler() override;

    // True when the key was consumed.
    bool virtualKeyPress(QKeyEvent* kbdevt);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ADrillWindow* parent;
};

class ADrillWindow : public QWidget {
    Q_OBJECT
public:
    // windowId: ids::win::firstDrill + range index (its string is the range
    // name); isWord 1 shows definitions and asks for words, 0 the reverse.
    // Builds and shows the window with its first question. When the word
    // database module or a store fails, the user is told and the window
    // closes itself again.
    ADrillWindow(std::uint32_t windowId, AVocabularyWindow* vWindow, int isWord, std::uint32_t rangeId);
    ~ADrillWindow() override;

    // Commands of the six buttons; always false.
    bool command(std::uint32_t id);

    void checkCorrect();
    void nextQuestion();
    void clearWordMistake();
    void setWordMistake();

    // State between questions, for the owner and the tests.
    bool isRepeatingMistakes() const { return errorMode != 0; }
    std::uint32_t pickedInPass() const { return pass.drawn(); }
    std::uint32_t correctRun() const { return accTotal; }
    QString currentWordText() const { return QString::fromUtf8(word_data.data()); }
    AHelpWindow* helpWindow() const;

    // Generator behind every draw; std::rand by default, seeded by each new
    // drill window with (minutes + seconds of the local time) % 32767.
    // Tests may point it at a generator of their own to fix the draws;
    // it must return values >= 0.
    static int (*randomSource)();

private:
    using WordBuffer = std::array<char, avocab_word_size>;
    using DefnBuffer = std::array<char, avocab_defn_size>;

    // Construction, in this order: the first draw, the range's bounds and
    // first word from the module, the window's controls, its help viewer.
    void startFirstPass();
    void bindWords();
    void buildLayout();
    void buildButtons(); // part of the layout
    void openHelp();

    void lookupDrawnWord();
    void lookupMissedWord();
    // Moves missedAt to the first missed word from where it stands that lies
    // between first_word and last_word; false when there is none.
    bool walkMissedWords();
    void endRepetition();
    void showQuestion();
    // Reports a failure of a module or store and closes the window.
    void runGuarded(const std::function<void()>& fn);

    QWidget* buttons = nullptr;
    std::uint32_t currentWord = 0;
    drillorder::Pass pass;
    DefnBuffer defn_data {};
    QPointer<AHelpWindow> drillHelp;
    QLabel* drillPrompt = nullptr;
    QLabel* drillHello = nullptr;
    std::int32_t errorMode = 0;
    // The user's missed words as they stood when the repetition began, and
    // the one being asked.
    std::vector<Profile::Element> missedWords;
    std::size_t missedAt = 0;
    WordBuffer first_word {};
    QPushButton* helpButton = nullptr;
    QPushButton* ignoreButton = nullptr;
    std::int32_t isWordDrill = 0;
    std::unique_ptr<ADrillWindowKeyHandler> keyh;
    WordBuffer last_word {};
    std::uint32_t accTotal = 0;
    QWidget* msgCanvas = nullptr;
    QPushButton* noButton = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* quitButton = nullptr;
    std::uint32_t rangeIndex = 0;
    QLineEdit* responseEntry = nullptr;
    QLabel* theAnswer = nullptr;
    // Cleared when the main window goes first: it owns this window and
    // destroys it from its own destructor.
    AVocabularyWindow* vocabWindow = nullptr;
    WordBuffer word_data {};
    QPushButton* yesButton = nullptr;
    QLabel* yourAnswer = nullptr;
};
