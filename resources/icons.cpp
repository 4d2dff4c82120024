#include "lxresources.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// Every range shows one of four level icons: each image is decoded once
// and shared, until the application goes (the pixmaps must not outlive it).
QHash<std::uint32_t, QIcon>& iconCache()
{
    static QHash<std::uint32_t, QIcon> icons;
    return icons;
}

} // namespace

QIcon resIcon(std::uint32_t id)
{
    QHash<std::uint32_t, QIcon>& icons = iconCache();
    if (const auto it = icons.constFind(id); it != icons.constEnd())
        return *it;
    QIcon icon(QStringLiteral(":/icons/%1.png").arg(id));
    if (icon.availableSizes().isEmpty())
        icon = QIcon();
    if (icons.isEmpty())
        qAddPostRoutine([] { iconCache().clear(); });
    icons.insert(id, icon);
    return icon;
}
