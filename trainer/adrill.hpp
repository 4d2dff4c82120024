/*
 * Drill window as a widget offering only construction and destruction; the trainer classes are
 * only forward-declared.
 */
#pragma once

#include <QWidget>
#include <QString>
#include <cstdint>

class AVocabularyWindow;
class AVocabularyRange;

class ADrillWindow : public QWidget {
    Q_OBJECT
public:
    ADrillWindow(std::uint32_t windowId, AVocabularyWindow* vWindow, int isWord, std::uint32_t rangeId);
    ~ADrillWindow() override;
};
