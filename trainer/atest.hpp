/*
 * Test window as a widget built from the main window, a range index, a range object and a question
 * count.
 */
#pragma once

#include <QWidget>
#include <QString>
#include <cstdint>

class AVocabularyWindow;
class AVocabularyRange;

class ATestWindow : public QWidget {
    Q_OBJECT
public:
    ATestWindow(AVocabularyWindow* ownerWnd, std::uint32_t rangeIndex, AVocabularyRange* rangePtr, long setQuestions);
    ~ATestWindow() override;
};
