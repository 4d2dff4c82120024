// What the trainer's lists share: the byte order of names and words, and
// the doubled font of the range container and the missed-words list.
#pragma once

#include <QByteArray>
#include <QFont>

#include <algorithm>
#include <cstring>

// Unsigned byte order of UTF-8 texts; a text that begins with another is
// the greater.
inline int compareBytes(const QByteArray& a, const QByteArray& b)
{
    const auto n = static_cast<std::size_t>(std::min(a.size(), b.size()));
    if (int c = std::memcmp(a.constData(), b.constData(), n))
        return c;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// A font twice the size of the given one, in whichever unit it is set.
inline QFont doubledFont(QFont font)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * 2);
    else
        font.setPixelSize(font.pixelSize() * 2);
    return font;
}
