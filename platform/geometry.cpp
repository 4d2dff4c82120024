#include "geometry.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <qguiapplication_platform.h>

#ifdef LEXORIN_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

#include <algorithm>
#include <functional>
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

QRect desktopAboveBottomStrip(int stripHeight)
{
    const QRect desk = desktopRect();
    return desktopFromLowerLeft(0, stripHeight, desk.width(), desk.height());
}

namespace {
#ifdef LEXORIN_HAVE_XCB
// The extents the window manager declares on the client. Qt works them out
// once and keeps them until the next ConfigureNotify: asked while the window
// manager is still framing the window it keeps none, or the offsets into a
// frame not yet sized (negative), and a window framed where it stands gets
// no ConfigureNotify to correct them. The property is set once the frame
// is complete; before that the window counts as not framed.
std::optional<QMargins> declaredFrameExtents(const QWidget* window)
{
    // The offscreen platform answers for X11 too, with no connection.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window->testAttribute(Qt::WA_WState_Created))
        return std::nullopt;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return std::nullopt;
    static xcb_atom_t extents = XCB_ATOM_NONE;
    if (extents == XCB_ATOM_NONE) {
        static const char name[] = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* atom
            = xcb_intern_atom_reply(c, xcb_intern_atom(c, false, sizeof name - 1, name), nullptr);
        if (!atom)
            return std::nullopt;
        extents = atom->atom;
        free(atom);
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, false, xcb_window_t(window->winId()), extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
    QMargins m;
    if (reply && reply->type == XCB_ATOM_CARDINAL && reply->format == 32 && reply->value_len == 4) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        // The server counts device pixels; the widgets are placed in logical
        // ones, which are larger on a scaled screen.
        const qreal ratio = window->devicePixelRatioF();
        auto logical = [ratio](uint32_t device) { return qRound(qreal(device) / ratio); };
        m = QMargins(logical(v[0]), logical(v[2]), logical(v[1]), logical(v[3])); // left, right, top, bottom
    }
    free(reply);
    return m;
}
#endif
} // namespace

QMargins frameMargins(const QWidget* window)
{
#ifdef LEXORIN_HAVE_XCB
    if (const auto declared = declaredFrameExtents(window))
        return *declared;
#endif
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

namespace {
// The frame's top left corner to p. QWidget::move() goes by Qt's own idea
// of the margins, which may be stale: the client is placed instead.
void moveFrame(QWidget* w, const QPoint& p, const QMargins& m)
{
    w->setGeometry(QRect(p + QPoint(m.left(), m.top()), w->size()));
}

const char placerName[] = "lexorinFramePlacer";

void setClientSize(QWidget* window, const QSize& size)
{
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

// Waits on the window for its frame, then sizes it by the frame's margins.
// The window manager moves the client when it frames it and Qt knows the
// margins from then on; but a window made native before it was placed (say
// as the owner of a message box) can be framed where it was asked, with no
// Move or Resize to follow. So the margins are also looked at on a timer
// while the window is shown, for as long as a window manager could take to
// frame a window: a hidden window, or one never framed (no window manager),
// must not keep the program awake.
class FramePlacer : public QObject {
public:
    using Framed = std::function<void(QWidget*, const QMargins&)>;

    FramePlacer(QWidget* window, Framed framed) : QObject(window), window_(window), framed_(std::move(framed))
    {
        setObjectName(QLatin1String(placerName));
        window->installEventFilter(this);
        poll_.setInterval(pollMs);
        connect(&poll_, &QTimer::timeout, this, [this] {
            if (place() || ++polls_ >= maxPolls) {
                poll_.stop();
                deleteLater();
            }
        });
        if (window->isVisible())
            poll_.start();
    }

    // True once the frame's margins were taken into account.
    bool place()
    {
        if (done_)
            return true;
        const QMargins m = frameMargins(window_);
        if (m.isNull())
            return false;
        done_ = true;
        poll_.stop();
        window_->removeEventFilter(this);
        // No longer the window's placer: a placement that framed() sets off
        // (a box placed anew as it is resized) replaces none, so this one is
        // never deleted while it runs.
        setObjectName(QString());
        const Framed framed = std::move(framed_);
        framed(window_, m);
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
            if (place())
                deleteLater();
            break;
        case QEvent::Show:
            if (place())
                deleteLater();
            else if (polls_ < maxPolls)
                poll_.start();
            break;
        case QEvent::Hide:
        case QEvent::Close:
            poll_.stop();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr int pollMs = 20;
    static constexpr int maxPolls = 250; // 5 s of being shown

    QWidget* window_;
    Framed framed_;
    QTimer poll_;
    int polls_ = 0;
    bool done_ = false;
};

// unframedSize until the window is framed; then framed() runs.
void whenFramed(QWidget* window, const QSize& unframedSize, FramePlacer::Framed framed)
{
    // A newer placement replaces one still waiting for the frame.
    delete window->findChild<QObject*>(QLatin1String(placerName), Qt::FindDirectChildrenOnly);
    auto* placer = new FramePlacer(window, std::move(framed));
    if (placer->place()) {
        delete placer;
        return;
    }
    setClientSize(window, unframedSize);
}

// The frame moved into the area, and made smaller only where it cannot fit.
QRect fittedInto(const QRect& frame, const QRect& area)
{
    if (area.contains(frame))
        return frame;
    const QSize size = frame.size().boundedTo(area.size());
    return QRect(QPoint(std::clamp(frame.left(), area.left(), area.right() + 1 - size.width()),
                        std::clamp(frame.top(), area.top(), area.bottom() + 1 - size.height())),
                 size);
}

void place(QWidget* window, std::optional<QPoint> position, const QSize& frameSize)
{
    if (position)
        window->move(*position);
    // Not framed yet: the client takes the whole size until it is.
    whenFramed(window, frameSize, [position, frameSize](QWidget* w, const QMargins& m) {
        setClientSize(w, frameSize.shrunkBy(m).expandedTo(QSize(1, 1)));
        if (position)
            moveFrame(w, *position, m);
    });
}

} // namespace

QRect availableDesktopRect()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return screen->availableGeometry();
    return desktopRect();
}

// A screen smaller than the windows were laid out for (a high scale factor)
// still shows each whole, title bar included.
void placeFrame(QWidget* window, const QRect& frameRect)
{
    const QRect frame = fittedInto(frameRect, desktopRect());
    place(window, frame.topLeft(), frame.size());
}

void sizeFrame(QWidget* window, const QSize& frameSize)
{
    place(window, std::nullopt, frameSize.boundedTo(desktopRect().size()));
}

namespace {
// Moves a framed window into the area, smaller only where it cannot fit.
void moveInto(QWidget* w, const QRect& area, const QMargins& m)
{
    const QRect frame = w->geometry().marginsAdded(m);
    const QRect fitted = fittedInto(frame, area);
    if (fitted == frame)
        return;
    if (fitted.size() != frame.size())
        setClientSize(w, fitted.size().shrunkBy(m).expandedTo(QSize(1, 1)));
    moveFrame(w, fitted.topLeft(), m);
}
} // namespace

void fitOnScreen(QWidget* window, const QSize& clientSize)
{
    const QRect area = availableDesktopRect();
    whenFramed(window, clientSize.boundedTo(area.size()),
               [area](QWidget* w, const QMargins& m) { moveInto(w, area, m); });
}

void keepOnScreen(QWidget* window)
{
    const QRect area = availableDesktopRect();
    whenFramed(window, window->size(), [area](QWidget* w, const QMargins& m) { moveInto(w, area, m); });
}

QMargins expectedFrameMargins(const QWidget* window)
{
    // Not yet on the screen, a window has no frame to go by.
    if (window && window->testAttribute(Qt::WA_Mapped)) {
        const QMargins own = frameMargins(window);
        if (!own.isNull())
            return own;
    }
    // A window framed once keeps its margins while hidden.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QMargins m = other == window ? QMargins() : frameMargins(other);
        if (!m.isNull())
            return m;
    }
    return {};
}

void centreOnScreen(QWidget* window)
{
    const QRect area = availableDesktopRect();
    auto centre = [area](QWidget* w, const QMargins& m) {
        const QSize frame = w->size().grownBy(m);
        moveFrame(
            w, QPoint(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2),
            m);
    };
    centre(window, expectedFrameMargins(window));
    // Again with the frame's own margins, into the area where it cannot fit.
    whenFramed(window, window->size(), [area, centre](QWidget* w, const QMargins& m) {
        centre(w, m);
        moveInto(w, area, m);
    });
}
