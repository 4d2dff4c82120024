// Score window: the current user's test totals.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QGridLayout;
class QLabel;
class QPushButton;
class AVocabularyWindow;
class ProgressIndicator;

class AScoreWindow : public QWidget {
    Q_OBJECT
public:
    // Shows nothing, and locks nothing, when the current user has no record.
    explicit AScoreWindow(AVocabularyWindow* parentWnd);
    ~AScoreWindow() override;

    bool command(std::uint32_t id);

    // Arm position for score of divisor on a gauge of barSize pixels:
    // the exact ratio, one less unless it is 0.
    static int armPixel(std::int32_t score, std::int64_t divisor, int barSize);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Totals {
        std::int32_t tests = 0, correct = 0, answered = 0;
    };
    bool readTotals(QString& user, Totals& totals);
    void buildLayout(const QString& user, const Totals& totals);
    void placeArm(int i);

    AVocabularyWindow* scoreOwner;
    QWidget* clientWindow = nullptr;
    QPushButton* quitButton = nullptr;
    ProgressIndicator* level[2] = {};
    QLabel* label[5] = {};
    bool locked = false;
    std::int32_t armScore = 0;
    std::int64_t armDivisors[2] = {1, 1};
};
