#include "geometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <optional>

QRect desktopRect()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->geometry();
    return QRect(0, 0, 1024, 768);
}

QRect fromLowerLeft(int x1, int y1, int x2, int y2, int areaHeight)
{
    return QRect(x1, areaHeight - y2, x2 - x1, y2 - y1);
}

QRect desktopFromLowerLeft(int x1, int y1, int x2, int y2)
{
    const QRect desk = desktopRect();
    return fromLowerLeft(x1, y1, x2, y2, desk.height()).translated(desk.topLeft());
}

namespace {

const char placerName[] = "lexorinFramePlacer";

QMargins frameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

void setClientSize(QWidget* window, const QSize& size)
{
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

// Waits on the window for its frame: the window manager moves the client
// when it frames it, and Qt knows the margins from then on.
class FramePlacer : public QObject {
public:
    FramePlacer(QWidget* window, std::optional<QPoint> position, QSize frameSize)
        : QObject(window), window_(window), position_(position), frameSize_(frameSize)
    {
        setObjectName(QLatin1String(placerName));
        window->installEventFilter(this);
    }

    // True once the size took the frame into account.
    bool place()
    {
        const QMargins m = frameMargins(window_);
        if (m.isNull())
            return false;
        done_ = true;
        window_->removeEventFilter(this);
        setClientSize(window_, frameSize_.shrunkBy(m).expandedTo(QSize(1, 1)));
        if (position_)
            window_->move(*position_); // a top-level's position is its frame's
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_ || done_)
            return false;
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            if (place())
                deleteLater();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QWidget* window_;
    std::optional<QPoint> position_;
    QSize frameSize_;
    bool done_ = false;
};

void place(QWidget* window, std::optional<QPoint> position, const QSize& frameSize)
{
    // A newer placement replaces one still waiting for the frame.
    delete window->findChild<QObject*>(QLatin1String(placerName), Qt::FindDirectChildrenOnly);
    if (position)
        window->move(*position);
    auto* placer = new FramePlacer(window, position, frameSize);
    if (placer->place()) {
        delete placer;
        return;
    }
    // Not framed yet: the client takes the whole size until it is.
    setClientSize(window, frameSize);
}

} // namespace

void placeFrame(QWidget* window, const QRect& frameRect)
{
    place(window, frameRect.topLeft(), frameRect.size());
}

void sizeFrame(QWidget* window, const QSize& frameSize)
{
    place(window, std::nullopt, frameSize);
}
