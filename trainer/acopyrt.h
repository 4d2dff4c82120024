// Start-up window: product title, version line, notice, continue and quit.
#pragma once

#include <QRect>
#include <QWidget>
#include <cstdint>

class QLabel;
class QPushButton;
class AVocabularyWindow;

class ACopyrightWindow : public QWidget {
    Q_OBJECT
public:
    ACopyrightWindow(std::uint32_t windowId, AVocabularyWindow* vWindow);
    ~ACopyrightWindow() override;
    bool command(std::uint32_t id);

    // The desktop inset on every side by rects::startupInset.
    static QRect startRectangle(const QRect& desktop);

    AVocabularyWindow* vocabWindow;
    QWidget* msgCanvas = nullptr;
    QWidget* buttons = nullptr;
    QLabel* progTitle = nullptr;
    QLabel* version = nullptr;
    QLabel* copyMessage = nullptr;
    QPushButton* continueButton = nullptr;
    QPushButton* quitAllButton = nullptr;

private:
    void buildLayout();
};
