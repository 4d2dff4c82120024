#include "geometry.h"

#include <QGuiApplication>
#include <QScreen>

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
