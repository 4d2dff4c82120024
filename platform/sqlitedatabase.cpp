#include "sqlitedatabase.h"

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <cstring>

namespace sqlite {

bool Error::busy() const
{
    return (code_ & 0xff) == SQLITE_BUSY || (code_ & 0xff) == SQLITE_LOCKED;
}

bool Error::readOnly() const
{
    return code_ == SQLITE_READONLY;
}

bool Error::readOnlyDirectory() const
{
    return code_ == SQLITE_READONLY_DIRECTORY;
}

namespace {
std::string describe(sqlite3* db, int rc)
{
    std::string cause = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (cause.empty())
        cause = sqlite3_errstr(rc);
    // The system's error is only meaningful for failures of the file itself.
    const int primary = rc & 0xff;
    const bool fileFault = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY
                           || primary == SQLITE_PERM || primary == SQLITE_FULL;
    const int sysErr = db && fileFault ? sqlite3_system_errno(db) : 0;
    if (sysErr != 0)
        cause += std::string(" (") + std::strerror(sysErr) + ")";
    return cause;
}
} // namespace

Database::Database(const QString& path, int busyTimeoutMs, Access access)
{
    QByteArray name = path.toUtf8();
    int flags = SQLITE_OPEN_EXRESCODE;
    switch (access) {
    case Access::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Access::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Access::Immutable:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = "file:" + QUrl::toPercentEncoding(path, "/") + "?immutable=1";
        break;
    }
    const int rc = sqlite3_open_v2(name.constData(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const std::string cause = describe(db_, rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(rc, cause);
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs);
}

std::unique_ptr<Database> Database::snapshot(const QString& path, Companion companion)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        throw Error(SQLITE_CANTOPEN, "no temporary directory to read the file in: " + dir.errorString().toStdString());
    const QString copy = dir.filePath(QStringLiteral("snapshot.sqlite3"));
    const QString suffix = companion == Companion::Wal ? QStringLiteral("-wal") : QStringLiteral("-journal");
    // The companion first: frames the log gains meanwhile are ignored for a
    // file that does not hold them yet, while a file copied first could miss
    // pages that a checkpoint has moved out of the log; a journal holds the
    // old content of every page that its write changes in the file.
    if (!QFile::copy(path + suffix, copy + suffix))
        throw Error(SQLITE_CANTOPEN, "the file " + (path + suffix).toStdString() + " cannot be read");
    if (!QFile::copy(path, copy))
        throw Error(SQLITE_CANTOPEN, "the file cannot be read: " + QFile(path).errorString().toStdString());
    // The copies took the permissions of a read-only original.
    for (const QString& name : {copy, copy + suffix})
        QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
    QByteArray image;
    {
        Database recovered(copy, 0);
        // Into the file and out of WAL mode, which memory cannot hold; the
        // first read rolls an interrupted write back.
        recovered.exec("PRAGMA journal_mode = DELETE");
        recovered.exec("SELECT count(*) FROM sqlite_schema");
        sqlite3_int64 size = 0;
        unsigned char* bytes = sqlite3_serialize(recovered.db_, "main", &size, 0);
        if (!bytes)
            recovered.fail(SQLITE_NOMEM);
        image = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
        sqlite3_free(bytes);
    }
    auto db = std::make_unique<Database>(QStringLiteral(":memory:"), 0);
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(image.size()) + 1));
    if (!bytes)
        db->fail(SQLITE_NOMEM);
    std::memcpy(bytes, image.constData(), size_t(image.size()));
    const int rc = sqlite3_deserialize(db->db_, "main", bytes, image.size(), image.size(),
                                       SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK)
        db->fail(rc);
    return db;
}

Database::~Database()
{
    // Statements in use are released by their owners before this runs.
    for (const auto& [sql, stmt] : idle_)
        sqlite3_finalize(stmt);
    sqlite3_close(db_);
}

sqlite3_stmt* Database::acquire(const char* sql)
{
    if (const auto it = idle_.find(std::string_view(sql)); it != idle_.end()) {
        sqlite3_stmt* stmt = it->second;
        idle_.erase(it);
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        fail(rc);
    }
    return stmt;
}

void Database::release(sqlite3_stmt* stmt)
{
    if (!stmt)
        return;
    // Reset, it holds no lock and no snapshot; its error was seen by step().
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    const char* sql = sqlite3_sql(stmt);
    if (!sql || !idle_.emplace(std::string_view(sql), stmt).second)
        sqlite3_finalize(stmt);
}

void Database::exec(const char* sql)
{
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

void Database::fail(int rc) const
{
    throw Error(rc, describe(db_, rc));
}

Statement::Statement(Database& db, const char* sql) : db_(db), stmt_(db.acquire(sql)) {}

Statement::~Statement()
{
    db_.release(stmt_);
}

Statement& Statement::bind(int index, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    const int rc = sqlite3_bind_text64(stmt_, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                       SQLITE_TRANSIENT, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        db_.fail(rc);
    return *this;
}

Statement& Statement::bind(int index, std::int64_t value)
{
    const int rc = sqlite3_bind_int64(stmt_, index, value);
    if (rc != SQLITE_OK)
        db_.fail(rc);
    return *this;
}

bool Statement::step()
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    db_.fail(rc);
}

void Statement::run()
{
    while (step()) {}
}

bool Statement::isInteger(int column) const
{
    return sqlite3_column_type(stmt_, column) == SQLITE_INTEGER;
}

QString Statement::text(int column) const
{
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    return data ? QString::fromUtf8(data, size) : QString();
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

Transaction::Transaction(Database& db) : db_(db), nested_(sqlite3_get_autocommit(db.handle()) == 0)
{
    Statement(db_, nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE").run();
}

Transaction::~Transaction()
{
    if (!open_)
        return;
    if (nested_)
        sqlite3_exec(db_.handle(), "ROLLBACK TO nested; RELEASE nested", nullptr, nullptr, nullptr);
    else
        sqlite3_exec(db_.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    Statement(db_, nested_ ? "RELEASE nested" : "COMMIT").run();
    open_ = false;
}

} // namespace sqlite
