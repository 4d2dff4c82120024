// Score window: the current user's test totals.
#include "ascore.h"

#include "avars.h"
#include "avocwdw.h"
#include "buttonrow.h"
#include "escapekey.h"
#include "geometry.h"
#include "lxids.h"
#include "lxrects.h"
#include "lxresources.h"
#include "messagebox.h"
#include "namelabel.h"
#include "profile.h"
#include "progressindicator.h"
#include "scorearith.h"
#include "userrecord.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr std::uint32_t gaugeTicks = 11;
constexpr int gaugeBreadth = 25;
} // namespace

int AScoreWindow::armPixel(std::int32_t score, std::int64_t divisor, int barSize)
{
    return scorearith::armPixel(score, divisor, barSize);
}

AScoreWindow::AScoreWindow(AVocabularyWindow* parentWnd) : QWidget(parentWnd, Qt::Window), scoreOwner(parentWnd)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::number(ids::win::score));
    setWindowTitle(resString(ids::win::score));
    setWindowIcon(resIcon(ids::icon::program));

    QString user;
    Totals totals;
    if (!readTotals(user, totals)) {
        // Nothing to show: the window goes without ever appearing.
        deleteLater();
        return;
    }

    scoreOwner->lockMainMenu();
    locked = true;

    buildLayout(user, totals);
    sizeFrame(this, rects::score);

    // The gauges get their size from the layout before the arms are placed.
    ensurePolished();
    layout()->activate();
    clientWindow->layout()->activate();
    armScore = totals.correct;
    armDivisors[0] = scorearith::answeredDivisor(totals.answered);
    armDivisors[1] = scorearith::attemptedDivisor(totals.tests);
    for (int i = 0; i < 2; ++i) {
        placeArm(i);
        level[i]->installEventFilter(this);
    }

    quitButton->setFocus();
    closeOnEscape(this, [this] { command(ids::win::scoreQuit); }); // Escape is "&Quit"
    show();
    activateWindow();
}

// The current user's totals; false when there is no record to show or the
// store failed (which is said).
bool AScoreWindow::readTotals(QString& user, Totals& totals)
{
    bool hasRecord = false;
    const bool read = guarded(scoreOwner, [&] {
        Profile sco(stores::scores);
        const QString& name = scoreOwner->userName;
        // The reserved last-user record is nobody's scores.
        if (!sco.containsApplication(name) || isLastUserRecord(name))
            return;
        sco.setDefaultApplicationName(name);
        user = name;
        // A record that an option toggle or the closing of the main window
        // began without the totals holds no test yet.
        auto total = [&](const char* key) {
            const QString k = QLatin1String(key);
            return sco.containsKeyName(k) ? sco.integerWithKey(k) : 0;
        };
        totals.tests = total(userrecord::tests);
        totals.correct = total(userrecord::correct);
        totals.answered = total(userrecord::answered);
        hasRecord = true;
    });
    return read && hasRecord;
}

void AScoreWindow::buildLayout(const QString& user, const Totals& totals)
{
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    clientWindow = new QWidget(this);
    clientWindow->setObjectName(QString::number(ids::win::scoreClient));
    auto* grid = new QGridLayout(clientWindow);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    frameLayout->addWidget(clientWindow, 1);

    const std::int64_t ofAnswered = scorearith::percent(totals.correct, scorearith::answeredDivisor(totals.answered));
    const std::int64_t ofAttempted = scorearith::percent(totals.correct, scorearith::attemptedDivisor(totals.tests));
    const QString texts[5] = {
        QStringLiteral("Scores for User: ") + user,
        QStringLiteral("Correct Answers: ") + QString::number(totals.correct),
        QStringLiteral("Percentage Correct of Answered Questions: ") + QString::number(ofAnswered) + QLatin1Char('%'),
        QStringLiteral("Percentage Correct of Attempted Questions: ") + QString::number(ofAttempted) + QLatin1Char('%'),
        QStringLiteral("Number of Tests Taken: ") + QString::number(totals.tests),
    };
    // Rows are counted from 1 as the canvas counts its cells.
    auto addLabel = [&](int i, int row) {
        // The first holds the user's name.
        label[i] = i == 0 ? new NameLabel(texts[i], clientWindow) : new QLabel(texts[i], clientWindow);
        label[i]->setObjectName(QString::number(ids::win::scoreFirstLabel + i));
        label[i]->setTextFormat(Qt::PlainText);
        label[i]->setAlignment(Qt::AlignCenter);
        grid->addWidget(label[i], row - 1, 1);
    };
    auto addGauge = [&](int i, int row) {
        level[i] = new ProgressIndicator(clientWindow, gaugeTicks);
        level[i]->setObjectName(QString::number(ids::win::scoreFirstGauge + i));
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

    // "&Quit" is the strip below the client.
    auto* row = new ButtonRow(0, this, 30);
    row->fillWidth();
    row->setCommandHandler([this](std::uint32_t id) { command(id); });
    quitButton = row->addButton(ids::win::scoreQuit, resString(ids::text::quit));
    quitButton->setFixedHeight(30);
    frameLayout->addWidget(row);
}

// Each arm from its own gauge's width: the frame's share of the size
// reaches the gauges one after the other.
void AScoreWindow::placeArm(int i)
{
    level[i]->moveArmToPixel(armPixel(armScore, armDivisors[i], level[i]->armRange()));
}

// Once the window manager has framed the window, the arms follow the
// gauges' new width.
bool AScoreWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        for (int i = 0; i < 2; ++i)
            if (watched == level[i])
                placeArm(i);
    }
    return QWidget::eventFilter(watched, event);
}

AScoreWindow::~AScoreWindow()
{
    if (locked)
        AVocabularyWindow::unlockMainMenuOf(parentWidget());
}

bool AScoreWindow::command(std::uint32_t id)
{
    if (id != ids::win::scoreQuit)
        return false;
    close();
    return true;
}
