#include "lxresources.h"

QIcon resIcon(std::uint32_t id)
{
    const QString path = QStringLiteral(":/icons/%1.png").arg(id);
    QIcon icon(path);
    return icon.availableSizes().isEmpty() ? QIcon() : icon;
}
