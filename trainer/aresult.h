// Outcome of one antonym test: correct and answered questions, as lines
// of text and as gauges from 0 to 15.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

class QLabel;
class QPushButton;
class ProgressIndicator;

class AResultWindow : public QWidget {
    Q_OBJECT
public:
    // Owned by the test window that scored; deletes itself when closed.
    AResultWindow(QWidget* ownerWnd, std::uint32_t num_correct, std::uint32_t num_answered);
    ~AResultWindow() override; // lets "&Finished" work again

    // "&Quit" (ids::win::resultQuit) closes; any other command is left unhandled.
    bool command(std::uint32_t id);

private:
    void buildLayout(std::uint32_t num_correct, std::uint32_t num_answered);

    QWidget* clientWindow = nullptr;
    QPushButton* quitButton = nullptr;
    std::array<ProgressIndicator*, 2> level {};
    std::array<QLabel*, 2> label {};
};
