/*
 * Score window as a widget built from the main window, with only construction and destruction.
 */
#pragma once

#include <QWidget>
#include <QString>
#include <cstdint>

class AVocabularyWindow;
class AVocabularyRange;

class AScoreWindow : public QWidget {
    Q_OBJECT
public:
    AScoreWindow(AVocabularyWindow* parentWnd);
    ~AScoreWindow() override;
};
