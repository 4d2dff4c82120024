// Rectangles given with the origin at the lower left and y growing upward,
// as the windows are laid out, turned into Qt's upper-left geometry.
#pragma once

#include <QRect>

class QScreen;

// The desktop: the primary screen's whole area, in Qt coordinates.
QRect desktopRect();

// (x1, y1) lower left and (x2, y2) upper right, exclusive, within an area
// of the given height whose origin is its lower left corner.
QRect fromLowerLeft(int x1, int y1, int x2, int y2, int areaHeight);

// The same on the desktop.
QRect desktopFromLowerLeft(int x1, int y1, int x2, int y2);
