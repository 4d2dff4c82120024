// Rectangles given with the origin at the lower left and y growing upward,
// as the windows are laid out, turned into Qt's upper-left geometry; and
// top-level windows placed by their frames.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// The desktop: the primary screen's whole area, in Qt coordinates.
QRect desktopRect();

// (x1, y1) lower left and (x2, y2) upper right, exclusive, within an area
// of the given height whose origin is its lower left corner.
QRect fromLowerLeft(int x1, int y1, int x2, int y2, int areaHeight);

// The same on the desktop.
QRect desktopFromLowerLeft(int x1, int y1, int x2, int y2);

// The whole desktop but a strip of that height along its bottom edge.
QRect desktopAboveBottomStrip(int stripHeight);

// The primary screen's available area: the desktop without the panels of
// the desktop environment.
QRect availableDesktopRect();

// Title bar and borders around a top-level window's client; none until the
// window manager has framed the window (and never without one).
QMargins frameMargins(const QWidget* window);

// Places a top-level window so that its whole frame, title bar and borders
// included, covers frameRect (Qt coordinates). The frame's margins are known
// only once the window manager has framed the window: until then the client
// takes the whole size, and it is reduced by the margins once they are
// known. Without a frame (no window manager, offscreen) the client covers
// frameRect. A window of fixed size keeps a fixed size. Waiting for the
// frame stops while the window is hidden and ends after 5 s of being shown.
void placeFrame(QWidget* window, const QRect& frameRect);

// The same for the frame's size alone; the position is left as it is.
void sizeFrame(QWidget* window, const QSize& frameSize);

// A top-level window whose client takes clientSize, or less where its frame
// would not fit the screen's available area; the window manager places it,
// and it is moved into that area if it lies beyond.
void fitOnScreen(QWidget* window, const QSize& clientSize);

// Title bar and borders that a window about to be shown will get: its own
// once framed, else those of another framed top-level window, else none.
QMargins expectedFrameMargins(const QWidget* window);

// Once the window manager has framed the window: moved into the screen's
// available area, and made smaller only where it cannot fit.
void keepOnScreen(QWidget* window);

// The window's frame centred in the screen's available area: now by the
// margins it is expected to get, and again once it is framed.
void centreOnScreen(QWidget* window);
