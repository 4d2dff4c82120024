// Start-up window: product title, version line, notice, continue and quit.
#include "acopyrt.h"

#include "avocwdw.h"
#include "buttonrow.h"
#include "geometry.h"
#include "lxids.h"
#include "lxrects.h"
#include "lxresources.h"
#include "messagebox.h"

#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdlib>

namespace {
constexpr int buttonRowHeight = 82;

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
    buildLayout();
    continueButton->setFocus();

    placeFrame(this, startRectangle(desktopRect()));
    setFixedSize(size()); // a dialog border: no sizing
    show();
    activateWindow();
    // The focus frame from the start, as after a Tab key: the user sees
    // what Space will do. (Showing the window takes it away again.)
    setAttribute(Qt::WA_KeyboardFocusChange);
}

ACopyrightWindow::~ACopyrightWindow() = default;

void ACopyrightWindow::buildLayout()
{
    auto* frameLayout = new QVBoxLayout(this);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);

    // Title, version line and notice stacked 60 : 10 : 30.
    msgCanvas = new QWidget(this);
    msgCanvas->setObjectName(QString::number(ids::win::startupCanvas));
    auto* panes = new QVBoxLayout(msgCanvas);
    panes->setContentsMargins(12, 12, 12, 0);

    progTitle = new QLabel(resString(ids::text::programName), msgCanvas);
    progTitle->setObjectName(QString::number(ids::win::startupTitle));
    progTitle->setAlignment(Qt::AlignCenter);
    progTitle->setFont(
        fontOf({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")}, 38, QFont::Serif));

    version = new QLabel(resString(ids::text::version), msgCanvas);
    version->setObjectName(QString::number(ids::win::startupVersion));
    version->setAlignment(Qt::AlignCenter);
    version->setFont(fontOf({QStringLiteral("Helv"), QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans")},
                            10, QFont::SansSerif));

    copyMessage = new QLabel(resString(ids::text::notice), msgCanvas);
    copyMessage->setObjectName(QString::number(ids::win::startupNotice));
    copyMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    copyMessage->setWordWrap(true);

    panes->addWidget(progTitle, 60);
    panes->addWidget(version, 10);
    panes->addWidget(copyMessage, 30);

    // The button row below the client: 40 pixels in from the left, 50
    // between the buttons, the buttons centred in its height.
    auto* row = new ButtonRow(ids::win::startupButtons, this, buttonRowHeight, 0, 50);
    row->layout()->setContentsMargins(40, 0, 40, 0);
    row->setCommandHandler([this](std::uint32_t id) { command(id); });
    buttons = row;
    continueButton = row->addButton(ids::cmd::startupContinue, resString(ids::text::continueText));
    quitAllButton = row->addButton(ids::cmd::startupQuit, resString(ids::text::quitProgram));

    frameLayout->addWidget(msgCanvas, 1);
    frameLayout->addWidget(buttons);
}

bool ACopyrightWindow::command(std::uint32_t id)
{
    switch (id) {
    case ids::cmd::startupContinue:
        hide();
        guarded(vocabWindow, [this] { vocabWindow->loadContents(this); });
        break;
    case ids::cmd::startupQuit:
        std::exit(0); // at once: no question, nothing stored
    default:
        break;
    }
    return false;
}

QRect ACopyrightWindow::startRectangle(const QRect& desktop)
{
    const QRect local
        = fromLowerLeft(rects::startupInset, rects::startupInset, desktop.width() - rects::startupInset,
                        desktop.height() - rects::startupInset, desktop.height());
    return local.translated(desktop.topLeft());
}
