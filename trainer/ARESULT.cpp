// Result window of the antonym test.
#include "aresult.h"

#include "atest.h"
#include "buttonrow.h"
#include "geometry.h"
#include "lxids.h"
#include "lxrects.h"
#include "lxresources.h"
#include "progressindicator.h"
#include "ranges.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// One tick per possible count, the extra one being zero, so a count equal to
// ranges::questionsPerTest is the last tick index and moveArmToTick never goes past the scale.
constexpr std::uint32_t gaugeTicks = ranges::questionsPerTest + 1; // 0 to 15 questions
} // namespace

// The window deletes itself when closed, and its destructor clears ATestWindow::lockResult, so the
// test window may open another result window only after this one is gone.
AResultWindow::AResultWindow(QWidget* ownerWnd, std::uint32_t num_correct, std::uint32_t num_answered)
    : QWidget(ownerWnd, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::number(ids::win::result));
    setWindowTitle(resString(ids::win::result));
    setWindowIcon(resIcon(ids::icon::program));

    buildLayout(num_correct, num_answered);

    // The arms are set only after the layout is built and the frame is sized: the upper gauge
    // shows the correct count and the lower one the answered count.
    sizeFrame(this, rects::result);
    level[0]->moveArmToTick(num_correct);
    level[1]->moveArmToTick(num_answered);

    setFocus();
    show();
    activateWindow();
}

void AResultWindow::buildLayout(std::uint32_t num_correct, std::uint32_t num_answered)
{
    clientWindow = new QWidget(this);
    clientWindow->setObjectName(QString::number(ids::win::resultClient));

    // Tick i is labelled with the number i, so moveArmToTick(n) points at the text n; for example,
    // 7 correct answers puts the arm on the tick reading "7".
    auto makeGauge = [&](std::uint32_t id) {
        auto* gauge = new ProgressIndicator(clientWindow, gaugeTicks);
        gauge->setObjectName(QString::number(id));
        gauge->setShaftBreadth(25);
        for (std::uint32_t i = 0; i < gaugeTicks; ++i)
            gauge->setTickText(i, QString::number(i));
        return gauge;
    };
    auto makeLabel = [&](std::uint32_t id, const QString& text) {
        auto* line = new QLabel(text, clientWindow);
        line->setObjectName(QString::number(id));
        line->setAlignment(Qt::AlignCenter);
        // Plain text, so the label is shown as written and never read as rich text.
        line->setTextFormat(Qt::PlainText);
        return line;
    };
    level[0] = makeGauge(ids::win::resultCorrectGauge);
    label[0] = makeLabel(ids::win::resultCorrectLabel,
                         QStringLiteral("Number of Correct Answers: ") + QString::number(num_correct));
    level[1] = makeGauge(ids::win::resultAnsweredGauge);
    label[1] = makeLabel(ids::win::resultAnsweredLabel,
                         QStringLiteral("Number of Answered Questions: ") + QString::number(num_answered));

    // Margins round two label-and-gauge pairs; the gauge rows share the
    // height that is left.
    auto* grid = new QGridLayout(clientWindow);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(label[0], 1, 1);
    grid->addWidget(level[0], 2, 1);
    grid->addWidget(label[1], 4, 1);
    grid->addWidget(level[1], 5, 1);
    grid->setColumnMinimumWidth(0, 20);
    grid->setColumnMinimumWidth(1, 360);
    grid->setColumnMinimumWidth(2, 20);
    grid->setColumnStretch(1, 1);
    // Rows 0, 3 and 6 are 5-pixel margins, rows 1 and 4 hold the labels, and rows 2 and 5 hold the
    // gauges at 40 pixels or more; columns 0 and 2 are 20-pixel side margins around the 360-pixel
    // column that alone stretches.
    const int rowHeights[] = {5, 10, 40, 5, 10, 40, 5};
    for (int r = 0; r < 7; ++r)
        grid->setRowMinimumHeight(r, rowHeights[r]);
    grid->setRowStretch(2, 1);
    grid->setRowStretch(5, 1);

    // "&Quit" as a strip below the client, behind a thin line.
    auto* row = new ButtonRow(0, this, 30);
    row->fillWidth();
    row->setCommandHandler([this](std::uint32_t id) { command(id); });
    // The button carries ids::win::resultQuit, the only id that command() acts on.
    quitButton = row->addButton(ids::win::resultQuit, resString(ids::text::quit));
    quitButton->setFixedHeight(30);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(clientWindow, 1);
    frameLayout->addWidget(line);
    frameLayout->addWidget(row);
    // The canvas is as wide as the whole frame: inside the frame's borders
    // it loses a pixel or two of its empty right margin.
    frameLayout->setSizeConstraint(QLayout::SetNoConstraint);
}

AResultWindow::~AResultWindow()
{
    // Lets ATestWindow::command accept "Finished" again, since it ignores that command while
    // lockResult is nonzero.
    ATestWindow::lockResult = 0;
}

bool AResultWindow::command(std::uint32_t id)
{
    // Returns true only when it closes the window; with WA_DeleteOnClose that close deletes the
    // window.
    if (id != ids::win::resultQuit)
        return false;
    close();
    return true;
}
