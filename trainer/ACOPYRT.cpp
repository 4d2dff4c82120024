// Start-up window: product title, version line, notice, continue and quit.
#include "acopyrt.h"

#include "avocwdw.h"
#include "geometry.h"
#include "lxresources.h"
#include "messagebox.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {
constexpr std::uint32_t canvasId = 2053;
constexpr std::uint32_t titleId = 2054;
constexpr std::uint32_t versionId = 2055;
constexpr std::uint32_t noticeId = 2052;
constexpr std::uint32_t buttonRowId = 2051;
constexpr std::uint32_t continueId = 5888;
constexpr std::uint32_t quitId = 5889;
constexpr int buttonRowHeight = 82;
constexpr int inset = 80;

QFont fontOf(const QStringList& families, int points, QFont::StyleHint hint)
{
    QFont font;
    font.setFamilies(families);
    font.setPointSize(points);
    font.setStyleHint(hint);
    return font;
}
} // namespace

ACopyrightWindow::ACopyrightWindow(std::uint32_t windowId, AVocabularyWindow* vWindow)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint), vocabWindow(vWindow)
{
    setObjectName(QString::number(windowId));
    setWindowTitle(resString(windowId));

    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    // Title, version line and notice stacked 60 : 10 : 30.
    msgCanvas = new QWidget(this);
    msgCanvas->setObjectName(QString::number(canvasId));
    auto* panes = new QVBoxLayout(msgCanvas);
    panes->setContentsMargins(12, 12, 12, 0);

    progTitle = new QLabel(resString(4870), msgCanvas);
    progTitle->setObjectName(QString::number(titleId));
    progTitle->setAlignment(Qt::AlignCenter);
    progTitle->setFont(fontOf({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}, 38,
                              QFont::Serif));

    version = new QLabel(resString(4873), msgCanvas);
    version->setObjectName(QString::number(versionId));
    version->setAlignment(Qt::AlignCenter);
    version->setFont(fontOf({QStringLiteral("Helv"), QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans")},
                            10, QFont::SansSerif));

    copyMessage = new QLabel(resString(4868), msgCanvas);
    copyMessage->setObjectName(QString::number(noticeId));
    copyMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    copyMessage->setWordWrap(true);

    panes->addWidget(progTitle, 60);
    panes->addWidget(version, 10);
    panes->addWidget(copyMessage, 30);

    // The button row below the client: 40 pixels in from the left, 50
    // between the buttons, the buttons centred in its height.
    buttons = new QWidget(this);
    buttons->setObjectName(QString::number(buttonRowId));
    buttons->setFixedHeight(buttonRowHeight);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(40, 0, 40, 0);
    row->setSpacing(50);

    continueButton = new QPushButton(resString(4869), buttons);
    continueButton->setObjectName(QString::number(continueId));
    continueButton->setFocusPolicy(Qt::StrongFocus);
    quitAllButton = new QPushButton(resString(4871), buttons);
    quitAllButton->setObjectName(QString::number(quitId));
    quitAllButton->setFocusPolicy(Qt::StrongFocus);
    row->addWidget(continueButton);
    row->addWidget(quitAllButton);
    row->addStretch(1);

    frameLayout->addWidget(msgCanvas, 1);
    frameLayout->addWidget(buttons);

    continueButton->setFocus();
    connect(continueButton, &QPushButton::clicked, this, [this] { command(continueId); });
    connect(quitAllButton, &QPushButton::clicked, this, [this] { command(quitId); });

    placeFrame(this, startRectangle(desktopRect()));
    setFixedSize(size()); // a dialog border: no sizing
    show();
}

ACopyrightWindow::~ACopyrightWindow() = default;

bool ACopyrightWindow::command(std::uint32_t id)
{
    switch (id) {
    case continueId:
        hide();
        guarded(vocabWindow, [this] { vocabWindow->loadContents(this); });
        break;
    case quitId:
        std::exit(0); // at once: no question, nothing stored
    default:
        break;
    }
    return false;
}

QRect ACopyrightWindow::startRectangle(const QRect& desktop)
{
    const QRect local = fromLowerLeft(inset, inset, desktop.width() - inset, desktop.height() - inset,
                                      desktop.height());
    return local.translated(desktop.topLeft());
}
