// Shared helpers of the test suites.
#pragma once

#include <QByteArray>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>

// An empty data directory for one test; LEXORIN_DATA_DIR points at it
// while the object lives.
class FreshDataDir {
public:
    FreshDataDir() { qputenv("LEXORIN_DATA_DIR", dir_.path().toUtf8()); }
    ~FreshDataDir() { qunsetenv("LEXORIN_DATA_DIR"); }
    FreshDataDir(const FreshDataDir&) = delete;
    FreshDataDir& operator=(const FreshDataDir&) = delete;
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Directory of the built programs and modules (set by CTest).
inline QString binDir() { return qEnvironmentVariable("LEXORIN_BIN_DIR"); }

// Whether the label shows the characters of its text, line by line, rather
// than reading it as markup.
inline bool showsLiterally(const QLabel* label)
{
    const QFontMetrics metrics(label->font());
    const QStringList lines = label->text().split(QLatin1Char('\n'));
    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QSize hint = label->sizeHint();
    return hint.width() >= widest && hint.height() < (lines.size() + 1) * metrics.height();
}

// User names that markup would turn into something else: large coloured
// text, a local image (a big one, written into dir).
inline QStringList markupNames(const QString& dir)
{
    const QString image = dir + QStringLiteral("/big.png");
    QImage(300, 300, QImage::Format_RGB32).save(image);
    return {QStringLiteral("U<b>x</b><font color=red size=7>RED</font>"),
            QStringLiteral("<img src=\"%1\">").arg(image)};
}
