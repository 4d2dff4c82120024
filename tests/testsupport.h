// Shared helpers of the test suites.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>

#include <sqlite3.h>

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

// From now on every write to the profile database for which condition holds
// (SQL on the new row of table entry, e.g. "NEW.key_folded = 'tests'")
// fails, as a full disk would fail it at that moment.
inline void failWritesWhere(const QString& databasePath, const QString& condition)
{
    const QString sql = QStringLiteral(
        "CREATE TRIGGER fail_insert BEFORE INSERT ON entry WHEN %1 "
        "BEGIN SELECT RAISE(ABORT, 'disk full (simulated)'); END; "
        "CREATE TRIGGER fail_update BEFORE UPDATE ON entry WHEN %1 "
        "BEGIN SELECT RAISE(ABORT, 'disk full (simulated)'); END;").arg(condition);
    sqlite3* db = nullptr;
    sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    const QByteArray error = sqlite3_errmsg(db);
    sqlite3_close(db);
    QVERIFY2(rc == SQLITE_OK, error.constData());
}

inline void stopFailingWrites(const QString& databasePath)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(databasePath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_busy_timeout(db, 5000);
    const int rc = sqlite3_exec(db, "DROP TRIGGER fail_insert; DROP TRIGGER fail_update;", nullptr, nullptr,
                                nullptr);
    sqlite3_close(db);
    QCOMPARE(rc, SQLITE_OK);
}

// Path of the profile_child helper, built beside the tests.
inline QString profileChildProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/profile_child");
}
