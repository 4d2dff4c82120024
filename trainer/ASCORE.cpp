// Score window: the current user's test totals.
#include "ascore.h"

#include "avars.h"
#include "avocwdw.h"
#include "progressindicator.h"
#include "geometry.h"
#include "lxresources.h"
#include "messagebox.h"
#include "profile.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr std::uint32_t frameId = 2079;
constexpr std::uint32_t programIcon = 2062;
constexpr std::uint32_t clientId = 2080;
constexpr std::uint32_t quitId = 2083;
constexpr std::uint32_t firstLabelId = 2084;
constexpr std::uint32_t firstGaugeId = 2081;
constexpr std::uint32_t gaugeTicks = 11;
constexpr int gaugeBreadth = 25;
constexpr std::int32_t questionsPerTest = 15;

// Percentages of values outside what the trainer writes must not overflow.
std::int64_t percent(std::int32_t score, std::int64_t divisor)
{
    return std::int64_t(score) * 100 / divisor;
}

} // namespace

int AScoreWindow::armPixel(std::int32_t score, std::int64_t divisor, int barSize)
{
    if (divisor == 0)
        divisor = 1;
    std::int64_t pixel = std::int64_t(score) * barSize / divisor;
    if (pixel != 0)
        --pixel;
    return int(std::clamp<std::int64_t>(pixel, 0, std::max(barSize - 1, 0)));
}

AScoreWindow::AScoreWindow(AVocabularyWindow* parentWnd)
    : QWidget(parentWnd, Qt::Window), scoreOwner(parentWnd)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::number(frameId));
    setWindowTitle(resString(frameId));
    setWindowIcon(resIcon(programIcon));

    std::int32_t tests = 0, correct = 0, answered = 0;
    QString user;
    bool hasRecord = false;
    const bool read = guarded(parentWnd, [&] {
        Profile sco(QString::fromLatin1(lexrnsco_ini));
        const QString& name = scoreOwner->userName;
        // The reserved last-user record is nobody's scores.
        if (!sco.containsApplication(name)
            || name.compare(QLatin1String(lastUserName), Qt::CaseInsensitive) == 0)
            return;
        sco.setDefaultApplicationName(name);
        user = name;
        // A record that an option toggle or the closing of the main window
        // began without the totals holds no test yet.
        auto total = [&](const char* key) {
            const QString k = QLatin1String(key);
            return sco.containsKeyName(k) ? sco.integerWithKey(k) : 0;
        };
        tests = total("Tests");
        correct = total("Correct");
        answered = total("Answered");
        hasRecord = true;
    });
    if (!read || !hasRecord) {
        // Nothing to show: the window goes without ever appearing.
        deleteLater();
        return;
    }

    scoreOwner->lockMainMenu();
    locked = true;

    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    clientWindow = new QWidget(this);
    clientWindow->setObjectName(QString::number(clientId));
    auto* grid = new QGridLayout(clientWindow);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    frameLayout->addWidget(clientWindow, 1);

    const std::int64_t answeredDivisor = answered != 0 ? answered : 1;
    // 15 questions a test: beyond 143 million tests that leaves 32 bits.
    const std::int64_t attemptedDivisor = tests != 0 ? questionsPerTest * std::int64_t(tests) : 1;
    const QString texts[5] = {
        QStringLiteral("Scores for User: ") + user,
        QStringLiteral("Correct Answers: ") + QString::number(correct),
        QStringLiteral("Percentage Correct of Answered Questions: ")
            + QString::number(percent(correct, answeredDivisor)) + QLatin1Char('%'),
        QStringLiteral("Percentage Correct of Attempted Questions: ")
            + QString::number(percent(correct, attemptedDivisor)) + QLatin1Char('%'),
        QStringLiteral("Number of Tests Taken: ") + QString::number(tests),
    };
    // Rows are counted from 1 as the canvas counts its cells.
    auto addLabel = [&](int i, int row) {
        label[i] = new QLabel(texts[i], clientWindow);
        label[i]->setObjectName(QString::number(firstLabelId + i));
        label[i]->setTextFormat(Qt::PlainText); // the first holds the user's name
        label[i]->setAlignment(Qt::AlignCenter);
        grid->addWidget(label[i], row - 1, 1);
    };
    auto addGauge = [&](int i, int row) {
        level[i] = new ProgressIndicator(clientWindow, gaugeTicks);
        level[i]->setObjectName(QString::number(firstGaugeId + i));
        level[i]->setShaftBreadth(gaugeBreadth);
        for (std::uint32_t tick = 0; tick < gaugeTicks; ++tick)
            level[i]->setTickText(tick, QString::number(10 * tick));
        grid->addWidget(level[i], row - 1, 1);
    };
    addLabel(0, 2);
    addLabel(1, 3);
    addLabel(2, 4);
    addGauge(0, 5);
    addLabel(3, 7);
    addGauge(1, 8);
    addLabel(4, 9);

    const int columnWidths[3] = {20, 360, 20};
    for (int c = 0; c < 3; ++c)
        grid->setColumnMinimumWidth(c, columnWidths[c]);
    const int rowHeights[10] = {5, 10, 10, 10, 40, 5, 10, 40, 10, 5};
    for (int r = 0; r < 10; ++r)
        grid->setRowMinimumHeight(r, rowHeights[r]);
    // Only the two gauge rows take the height beyond the others.
    grid->setRowStretch(4, 1);
    grid->setRowStretch(7, 1);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    frameLayout->addWidget(line);

    quitButton = new QPushButton(resString(4881), this);
    quitButton->setObjectName(QString::number(quitId));
    quitButton->setAutoDefault(false);
    quitButton->setFixedHeight(30);
    connect(quitButton, &QPushButton::clicked, this, [this] { command(quitId); });
    frameLayout->addWidget(quitButton);

    sizeFrame(this, QSize(440, 340));

    // The gauges get their size from the layout before the arms are placed.
    ensurePolished();
    frameLayout->activate();
    grid->activate();
    armScore = correct;
    armDivisors[0] = answeredDivisor;
    armDivisors[1] = attemptedDivisor;
    placeArms();
    level[0]->installEventFilter(this);

    quitButton->setFocus();
    show();
}

void AScoreWindow::placeArms()
{
    const int barSize = level[0]->armRange();
    for (int i = 0; i < 2; ++i)
        level[i]->moveArmToPixel(armPixel(armScore, armDivisors[i], barSize));
}

// The frame takes its share of the size once the window manager has framed
// the window: the arms follow the gauges' new width.
bool AScoreWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == level[0] && event->type() == QEvent::Resize)
        placeArms();
    return QWidget::eventFilter(watched, event);
}

AScoreWindow::~AScoreWindow()
{
    // When the main window itself is going, it is past its own destructor
    // here and no longer an AVocabularyWindow: nothing to unlock then.
    if (locked)
        if (auto* owner = qobject_cast<AVocabularyWindow*>(parentWidget()))
            owner->unlockMainMenu();
}

bool AScoreWindow::command(std::uint32_t id)
{
    if (id != quitId)
        return false;
    close();
    return true;
}
