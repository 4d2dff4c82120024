// Shared helpers of the test suites.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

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
