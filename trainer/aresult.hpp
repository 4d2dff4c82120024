/*
 * Result window as a widget with only construction and destruction; its owner is any widget, not
 * the main window.
 */
#pragma once

#include <QWidget>
#include <QString>
#include <cstdint>

class AVocabularyWindow;
class AVocabularyRange;

class AResultWindow : public QWidget {
    Q_OBJECT
public:
    AResultWindow(QWidget* ownerWnd, std::uint32_t num_correct, std::uint32_t num_answered);
    ~AResultWindow() override;
};
