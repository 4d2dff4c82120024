// Result window of the antonym test.
#include "aresult.h"

#include "atest.h"
#include "progressindicator.h"
#include "geometry.h"
#include "lxresources.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
enum : std::uint32_t {
    idResultFrame = 2071,
    idClient = 2072,
    idCorrectGauge = 2073,
    idAnsweredGauge = 2074,
    idCorrectLabel = 2075,
    idAnsweredLabel = 2076,
    idQuit = 2078,
    idProgramIcon = 2062,
    idQuitText = 4881,
};
constexpr std::uint32_t gaugeTicks = 16; // 0 to 15 questions
} // namespace

AResultWindow::AResultWindow(QWidget* ownerWnd, std::uint32_t num_correct, std::uint32_t num_answered)
    : QWidget(ownerWnd, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::number(idResultFrame));
    setWindowTitle(resString(idResultFrame));
    setWindowIcon(resIcon(idProgramIcon));

    clientWindow = new QWidget(this);
    clientWindow->setObjectName(QString::number(idClient));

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
        line->setTextFormat(Qt::PlainText);
        return line;
    };
    level[0] = makeGauge(idCorrectGauge);
    label[0] = makeLabel(idCorrectLabel, QStringLiteral("Number of Correct Answers: ") + QString::number(num_correct));
    level[1] = makeGauge(idAnsweredGauge);
    label[1] = makeLabel(idAnsweredLabel,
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
    const int rowHeights[] = {5, 10, 40, 5, 10, 40, 5};
    for (int r = 0; r < 7; ++r)
        grid->setRowMinimumHeight(r, rowHeights[r]);
    grid->setRowStretch(2, 1);
    grid->setRowStretch(5, 1);

    // "&Quit" as a strip below the client, behind a thin line.
    quitButton = new QPushButton(resString(idQuitText), this);
    quitButton->setObjectName(QString::number(idQuit));
    quitButton->setFixedHeight(30);
    connect(quitButton, &QPushButton::clicked, this, [this] { command(idQuit); });
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(clientWindow, 1);
    frameLayout->addWidget(line);
    frameLayout->addWidget(quitButton);
    // The canvas is as wide as the whole frame: inside the frame's borders
    // it loses a pixel or two of its empty right margin.
    frameLayout->setSizeConstraint(QLayout::SetNoConstraint);

    sizeFrame(this, QSize(400, 300));
    level[0]->moveArmToTick(num_correct);
    level[1]->moveArmToTick(num_answered);

    setFocus();
    show();
}

AResultWindow::~AResultWindow()
{
    ATestWindow::lockResult = 0;
}

bool AResultWindow::command(std::uint32_t id)
{
    if (id != idQuit)
        return false;
    close();
    return true;
}
