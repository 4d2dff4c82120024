#include "profilefile.h"

#include "accesserror.h"
#include "profile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <unistd.h>

// Layout of profiles.sqlite3 (version 1):
//   store(name, folded)   one row per store that exists, name as first written
//   entry(store, application, key, type, value,
//         store_folded, application_folded, key_folded)
//     one row per key; type is 'String' or 'Integer', value a text or an
//     integer accordingly. The *_folded columns hold the names case-folded:
//     they carry the case-insensitive matching and, with the primary key,
//     the order of names (folded, then as written).
// An application is just the rows that name it, so it comes with its first
// key and goes with its last. Nothing else is in a file of ours: a file
// with any other table, index, trigger or view is another program's.

namespace profilefile {

namespace {

constexpr int layoutVersion = 1;

const char* const schemaSql = R"(
CREATE TABLE IF NOT EXISTS store(
    name   TEXT NOT NULL,
    folded TEXT NOT NULL PRIMARY KEY
);
CREATE TABLE IF NOT EXISTS entry(
    store       TEXT NOT NULL,
    application TEXT NOT NULL,
    key         TEXT NOT NULL,
    type        TEXT NOT NULL,
    value       NOT NULL,
    store_folded       TEXT NOT NULL,
    application_folded TEXT NOT NULL,
    key_folded         TEXT NOT NULL,
    PRIMARY KEY (store_folded, application_folded, key_folded),
    CHECK (application <> '' AND key <> ''),
    CHECK ((type = 'Integer' AND typeof(value) = 'integer')
        OR (type = 'String' AND typeof(value) = 'text'))
);
PRAGMA user_version = 1;
)";

// Our files carry it from their creation; files of earlier builds have 0
// and are known by their schema alone.
constexpr std::int64_t ourApplicationId = 0x4C58524E; // "LXRN"

// The whole schema of a database in one text: every table, index, trigger
// and view with its SQL.
const char* const schemaTextSql = "(SELECT group_concat(type || ' ' || name || ' ' || tbl_name || ' ' || "
                                  "coalesce(sql, '-'), char(10)) "
                                  "FROM (SELECT * FROM main.sqlite_schema ORDER BY type, name))";

QString dataDirectoryOf(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return QFileInfo(resolved.isEmpty() ? path : resolved).absolutePath();
}

// The rollback journal, truncated at each commit: between writes the file
// alone is the whole database (WAL would keep the writes of a session in
// the -wal file, and trust its cache when the file is replaced), and with
// synchronous FULL a commit is on disk when it returns. The mode belongs to
// the connection; leaving a WAL-mode file (made by an earlier build) needs
// the file to itself and does not wait for a lock, so it is retried here.
void useRollbackJournal(sqlite::Database& db)
{
    QDeadlineTimer deadline(busyTimeoutMs);
    for (;;) {
        try {
            db.exec("PRAGMA journal_mode = TRUNCATE");
            db.exec("PRAGMA synchronous = FULL");
            return;
        } catch (const sqlite::Error& e) {
            if (!e.busy() || deadline.hasExpired())
                throw;
        }
        QThread::msleep(5);
    }
}

// What a database file holds, read without writing to it.
enum Content { Empty, Ours, Foreign };

struct Layout {
    Content content = Foreign;
    int version = 0;
    std::int64_t applicationId = 0;
};

// The schema text of a new file of ours, as SQLite keeps it.
const QString& ourSchema()
{
    static const QString text = [] {
        sqlite::Database db(QStringLiteral(":memory:"), 0);
        db.exec(schemaSql);
        sqlite::Statement st(db, (QByteArray("SELECT ") + schemaTextSql).constData());
        return st.step() ? st.text(0) : QString();
    }();
    return text;
}

Layout inspect(sqlite::Database& db)
{
    // One statement, so one snapshot: another program may be creating the
    // tables meanwhile.
    sqlite::Statement st(db, (QByteArray("SELECT (SELECT user_version FROM pragma_user_version), "
                                         "(SELECT application_id FROM pragma_application_id), "
                                         "(SELECT count(*) FROM main.sqlite_schema), ")
                              + schemaTextSql)
                                 .constData());
    Layout layout;
    if (!st.step())
        return layout;
    layout.version = static_cast<int>(st.integer(0));
    layout.applicationId = st.integer(1);
    if (layout.applicationId != 0 && layout.applicationId != ourApplicationId)
        return layout;
    if (st.integer(2) == 0 && layout.version == 0)
        layout.content = Empty;
    else if (layout.version == layoutVersion && st.text(3) == ourSchema())
        layout.content = Ours;
    return layout;
}

QString refusalCause(const Layout& layout)
{
    const bool oursOrUnmarked = layout.applicationId == 0 || layout.applicationId == ourApplicationId;
    if (oursOrUnmarked && layout.version > 0 && layout.version != layoutVersion)
        return QStringLiteral("the file has an unknown layout (version %1)").arg(layout.version);
    return QStringLiteral("the file is not a profile database of this program");
}

[[noreturn]] void refuse(const QString& storeName, const QString& path, const QString& cause)
{
    raise(QStringLiteral("Cannot open profile store %1 in %2: %3; it was left as it is")
              .arg(quoted(storeName), path, cause));
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool writable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// Why the file cannot be opened when SQLite only says that it cannot: the
// system's answer for the file, or for creating it in its directory.
QString cantOpenCause(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    if (::access(file.constData(), F_OK) == 0) {
        if (::access(file.constData(), R_OK) != 0)
            return QStringLiteral("the file cannot be read: %1").arg(systemError(errno));
        return QString();
    }
    const QString dir = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(dir).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("the file cannot be created in %1: %2").arg(dir, systemError(errno));
    return QString();
}

// What the path names when it is not a regular file, or cannot be looked
// at; empty when it is one, or nothing.
QString nonRegularKind(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0) {
        const int error = errno;
        if (error == ELOOP)
            return QStringLiteral("a loop of symbolic links");
        if (error == ENOENT)
            return QString();
        return QStringLiteral("something that cannot be looked at (%1)").arg(systemError(error));
    }
    if (S_ISREG(st.st_mode))
        return QString();
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a directory");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(st.st_mode))
        return QStringLiteral("a block device");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a special file");
}

bool hasWalFrames(const QString& path)
{
    return QFileInfo(path + QStringLiteral("-wal")).size() > 0;
}

// A journal that holds a write: one left by a program that stopped in the
// middle of it (hot, rolled back by the next connection that may), or, for
// a moment, one being written. A finished write leaves it empty.
bool hasLiveJournal(const QString& path)
{
    QFile journal(path + QStringLiteral("-journal"));
    if (!journal.open(QIODevice::ReadOnly))
        return false;
    const QByteArray first = journal.read(1);
    return !first.isEmpty() && first[0] != 0;
}

// The header's file format versions (bytes 18 and 19) say 2 for WAL mode.
bool inWalMode(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") && (header[18] == 2 || header[19] == 2);
}

// Bytes 24 to 39 of the database file, read through the connection's own
// handle: opening and closing the file here would drop the locks that
// SQLite holds on it. Empty when they cannot be read.
QByteArray counters(sqlite::Database& db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return QByteArray();
    QByteArray bytes(16, '\0');
    return file->pMethods->xRead(file, bytes.data(), 16, 24) == SQLITE_OK ? bytes : QByteArray();
}

// Conditions of the test seam by file, and the connections they apply to.
struct Faults {
    QString onWrite;
    QString onDelete;
};
std::map<QString, Faults>& failingWrites()
{
    thread_local std::map<QString, Faults> conditions;
    return conditions;
}

std::set<Connection*>& liveConnections()
{
    thread_local std::set<Connection*> connections;
    return connections;
}

// Opening costs several times what a durable write does, so a writable
// database keeps its connection between Profile objects: one per file and
// thread.
std::map<QString, std::shared_ptr<Connection>>& keptConnections()
{
    // The registry first, so that it outlives the connections at exit.
    liveConnections();
    thread_local std::map<QString, std::shared_ptr<Connection>> connections;
    return connections;
}

} // namespace

QString quoted(const QString& name)
{
    // A very long name is cut and control characters (a NUL would end the
    // message) are shown as U+FFFD.
    constexpr qsizetype maxShown = 60;
    QString shown = name.left(maxShown);
    for (QChar& c : shown) {
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    }
    if (name.size() > maxShown)
        shown += QStringLiteral("...");
    return u'"' + shown + u'"';
}

void raise(const QString& message)
{
    throw AccessError(message.toStdString());
}

QString causeOf(const sqlite::Error& e, const QString& path)
{
    if (e.readOnlyDirectory())
        return QStringLiteral("the data directory %1 is read-only").arg(dataDirectoryOf(path));
    if (e.readOnly())
        return QStringLiteral("the file is read-only");
    if (e.code() == SQLITE_READONLY_ROLLBACK)
        return QStringLiteral("a write interrupted earlier cannot be rolled back on a read-only connection");
    QString cause = QString::fromUtf8(e.what());
    if (e.busy())
        cause += QStringLiteral(" (another program kept it busy for more than %1 seconds)").arg(busyTimeoutMs / 1000);
    return cause;
}

bool FileState::operator==(const FileState& o) const
{
    return device == o.device && inode == o.inode && size == o.size && mtime.tv_sec == o.mtime.tv_sec
           && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
}

std::optional<FileState> fileStateOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileState {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

Connection::Connection(const QString& path, const QString& storeName) : path_(path)
{
    open(storeName);
    liveConnections().insert(this);
}

Connection::~Connection()
{
    liveConnections().erase(this);
}

bool Connection::inTransaction() const
{
    return sqlite3_get_autocommit(db_->handle()) == 0;
}

bool Connection::unchanged() const
{
    return state_ && fileStateOf(path_) == state_;
}

void Connection::noteOwnState()
{
    state_ = fileStateOf(path_);
    header_ = readOnly() ? QByteArray() : counters(*db_);
}

// Another program changed the file, or put another in its place: SQLite
// reads it afresh when the counters moved, but trusts its cache when they
// stand as it last saw them, so then only a new connection reads what is
// there now. A file changed by another program must still be ours.
bool Connection::followChange()
{
    const std::optional<FileState> now = fileStateOf(path_);
    // A file that may not be written any more is opened afresh, read-only.
    if (readOnly() || !now || !state_ || now->inode != state_->inode || !writable(path_))
        return false;
    const QByteArray bytes = counters(*db_);
    if (bytes.isEmpty() || bytes == header_)
        return false;
    Layout layout;
    try {
        layout = inspect(*db_);
    } catch (const sqlite::Error& e) {
        // Such as a write interrupted meanwhile that cannot be rolled back
        // here: a new connection finds out what to do with it.
        if (e.busy())
            throw;
        return false;
    }
    if (layout.content != Ours)
        throw Refusal {refusalCause(layout)};
    state_ = now;
    header_ = bytes;
    return true;
}

void Connection::ensureCurrent(const QString& storeName)
{
    if (inTransaction() || unchanged())
        return;
    if (!followChange())
        open(storeName);
}

bool Connection::confirmUnderLock()
{
    return unchanged() || followChange();
}

void Connection::failWritesWhere(const QString& onWrite, const QString& onDelete)
{
    if (!db_ || readOnly())
        return;
    db_->exec("DROP TRIGGER IF EXISTS temp.fail_insert; DROP TRIGGER IF EXISTS temp.fail_update; "
              "DROP TRIGGER IF EXISTS temp.fail_delete");
    const QString raise = QStringLiteral("BEGIN SELECT RAISE(ABORT, 'disk full (simulated)'); END;");
    QString sql;
    if (!onWrite.isEmpty())
        sql += QStringLiteral("CREATE TEMP TRIGGER fail_insert BEFORE INSERT ON main.entry WHEN %1 %2 "
                              "CREATE TEMP TRIGGER fail_update BEFORE UPDATE ON main.entry WHEN %1 %2 ")
                   .arg(onWrite, raise);
    if (!onDelete.isEmpty())
        sql += QStringLiteral("CREATE TEMP TRIGGER fail_delete BEFORE DELETE ON main.entry WHEN %1 %2")
                   .arg(onDelete, raise);
    if (!sql.isEmpty())
        db_->exec(sql.toUtf8().constData());
}

// Opens the database file, creating the data directory, the file and the
// tables when missing. Only a new or empty file gets our tables; any other
// file whose whole schema is not ours is refused and left, with the files
// beside it, byte for byte as it is: it is read over a read-only connection,
// or as a copy recovered aside when a log or an interrupted write lies
// beside it, before anything opens it for writing. A file of ours whose
// write was interrupted is rolled back. A file that may not be written is
// read.
void Connection::open(const QString& storeName)
{
    const QString dir = QFileInfo(path_).absolutePath();
    std::error_code ec;
    std::filesystem::create_directories(QFile::encodeName(dir).toStdString(), ec);
    if (ec)
        raise(QStringLiteral("Cannot open profile store %1: the data directory %2 cannot be "
                             "created: %3")
                  .arg(quoted(storeName), dir, QString::fromStdString(ec.message())));
    // SQLite would open a device or a directory and make its journal beside
    // what the link points at.
    if (const QString kind = nonRegularKind(path_); !kind.isEmpty())
        refuse(storeName, path_, QStringLiteral("it is not a regular file but %1").arg(kind));
    const QByteArray file = QFile::encodeName(path_);
    const bool exists = ::access(file.constData(), F_OK) == 0;
    const bool readOnly = exists && ::access(file.constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
    using Access = sqlite::Database::Access;
    using Companion = sqlite::Database::Companion;
    try {
        for (int attempt = 0;; ++attempt) {
            const std::optional<FileState> before = fileStateOf(path_);
            std::unique_ptr<sqlite::Database> reader;
            Layout layout;
            layout.content = Empty;
            const bool wal = hasWalFrames(path_);
            const bool journal = !wal && hasLiveJournal(path_);
            try {
                if (wal || journal) {
                    // A reading connection would make the log's index file,
                    // a writable one empty the log into the file or roll the
                    // journal back, and an immutable one read the pages half
                    // written: a copy is read.
                    reader = sqlite::Database::snapshot(path_, wal ? Companion::Wal : Companion::Journal);
                    layout = inspect(*reader);
                } else if (exists && QFileInfo(path_).size() > 0) {
                    // Without its log the file alone is the database; a
                    // reading connection on a WAL-mode file would make the log
                    // and its index, a read-only file keeps them read-only.
                    const bool alone = readOnly || inWalMode(path_);
                    reader = std::make_unique<sqlite::Database>(path_, busyTimeoutMs,
                                                                alone ? Access::Immutable : Access::ReadOnly);
                    layout = inspect(*reader);
                }
            } catch (const sqlite::Error& e) {
                // A write interrupted since the look: look again.
                if (e.code() == SQLITE_READONLY_ROLLBACK && attempt < 3)
                    continue;
                throw;
            }
            if (layout.content == Foreign)
                refuse(storeName, path_, refusalCause(layout));
            if (readOnly) {
                if (layout.content == Empty)
                    raise(QStringLiteral("Cannot open profile store %1: the file %2 is read-only")
                              .arg(quoted(storeName), path_));
                db_ = std::move(reader);
                unwritable_ = QStringLiteral("the file is read-only");
                state_ = before;
                header_.clear();
                return;
            }
            std::unique_ptr<sqlite::Database> db;
            try {
                db = openWritable(storeName, layout.content, layout.applicationId);
            } catch (const sqlite::Error& e) {
                if (!journal || e.busy())
                    throw;
                // The interrupted write cannot be rolled back here: its
                // copy, rolled back, is read.
                const QString journalPath = path_ + QStringLiteral("-journal");
                QString cause;
                if (!writable(dataDirectoryOf(path_)) && !writable(journalPath))
                    cause = QStringLiteral("the data directory %1 is read-only, so the interrupted "
                                           "write in %2 cannot be rolled back")
                                .arg(dataDirectoryOf(path_), journalPath);
                else
                    cause = QStringLiteral("the interrupted write in %1 cannot be rolled back: %2")
                                .arg(journalPath, causeOf(e, path_));
                if (layout.content == Empty)
                    raise(QStringLiteral("Cannot open profile store %1 in %2: %3").arg(quoted(storeName), path_, cause));
                db_ = std::move(reader);
                unwritable_ = cause;
                state_ = before;
                header_.clear();
                return;
            }
            reader.reset();
            // Replaced between the look and the open: look again.
            const std::optional<FileState> after = fileStateOf(path_);
            if (before && after && after->inode != before->inode && attempt < 3)
                continue;
            db_ = std::move(db);
            unwritable_ = QString();
            state_ = after;
            header_ = counters(*db_);
            if (const auto it = failingWrites().find(path_); it != failingWrites().end())
                failWritesWhere(it->second.onWrite, it->second.onDelete);
            return;
        }
    } catch (const sqlite::Error& e) {
        QString cause = causeOf(e, path_);
        const int primary = e.code() & 0xff;
        if (primary == SQLITE_CANTOPEN) {
            const QString why = cantOpenCause(path_);
            if (!why.isEmpty())
                cause = why;
        }
        QString message = QStringLiteral("Cannot open profile store %1 in %2: %3").arg(quoted(storeName), path_, cause);
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            message += QStringLiteral("; the file was left as it is");
        raise(message);
    }
}

std::unique_ptr<sqlite::Database> Connection::openWritable(const QString& storeName, int layoutContent,
                                                           std::int64_t applicationId)
{
    auto db = std::make_unique<sqlite::Database>(path_, busyTimeoutMs, sqlite::Database::Access::ReadWrite);
    useRollbackJournal(*db);
    if (layoutContent == Ours && applicationId == ourApplicationId) {
        // As it was seen: nothing to write. The first read rolls an
        // interrupted write back.
        const Layout layout = inspect(*db);
        if (layout.content == Ours && layout.applicationId == ourApplicationId)
            return db;
    }
    sqlite::Transaction tx(*db);
    // Another program may have made or changed the file meanwhile.
    const Layout layout = inspect(*db);
    switch (layout.content) {
    case Empty:
        db->exec(schemaSql);
        break;
    case Ours:
        break;
    case Foreign:
        refuse(storeName, path_, refusalCause(layout));
    }
    if (layout.applicationId != ourApplicationId)
        db->exec(QByteArray("PRAGMA application_id = " + QByteArray::number(ourApplicationId)).constData());
    tx.commit();
    return db;
}

WriteTransaction::WriteTransaction(Connection& connection, const QString& storeName) : connection_(connection)
{
    if (connection.inTransaction()) {
        tx_.emplace(connection.db());
        return;
    }
    for (int attempt = 0;; ++attempt) {
        connection.ensureCurrent(storeName);
        if (connection.readOnly())
            throw Unwritable {connection.unwritableCause()};
        tx_.emplace(connection.db());
        if (connection.confirmUnderLock())
            return;
        // Replaced while the lock was taken: begin again on the new one.
        tx_.reset();
        if (attempt == 3)
            throw Refusal {QStringLiteral("the file was replaced again and again while it was being written")};
        connection.reopen(storeName);
    }
}

WriteTransaction::~WriteTransaction()
{
    if (!tx_)
        return;
    const bool topLevel = !tx_->nested();
    tx_.reset();
    // A rolled-back write may have touched the file too.
    if (topLevel)
        connection_.noteOwnState();
}

void WriteTransaction::commit()
{
    tx_->commit();
    const bool topLevel = !tx_->nested();
    tx_.reset();
    if (topLevel)
        connection_.noteOwnState();
}

bool databaseMayExist()
{
    struct stat st;
    if (::lstat(QFile::encodeName(Profile::databasePath()).constData(), &st) == 0)
        return true;
    return errno != ENOENT && errno != ENOTDIR;
}

std::shared_ptr<Connection> connect(const QString& storeName)
{
    const QString path = Profile::databasePath();
    auto& connections = keptConnections();
    // The files of other data directories that are gone or replaced.
    for (auto it = connections.begin(); it != connections.end();) {
        if (it->first != path && !it->second->inTransaction() && !it->second->unchanged())
            it = connections.erase(it);
        else
            ++it;
    }
    if (const auto it = connections.find(path); it != connections.end()) {
        const std::shared_ptr<Connection> kept = it->second;
        // Inside a group of writes the group's file stays; otherwise the
        // connection's first action makes sure of the file.
        if (kept->inTransaction() || fileStateOf(path))
            return kept;
        connections.erase(it);
    }
    auto connection = std::make_shared<Connection>(path, storeName);
    if (!connection->readOnly())
        connections[path] = connection;
    return connection;
}

void removeWhenEmpty(std::shared_ptr<Connection> connection, const QString& storeName)
{
    const QString path = connection->path();
    bool removed = false;
    {
        WriteTransaction tx(*connection, storeName);
        sqlite::Statement st(connection->db(), "SELECT (SELECT count(*) FROM store) + (SELECT count(*) FROM entry)");
        // Under the lock, nothing but the file and its empty journal: another
        // program that waits for the lock finds the path empty, and its next
        // action makes the file anew.
        if (st.step() && st.integer(0) == 0 && ::unlink(QFile::encodeName(path).constData()) == 0) {
            ::unlink(QFile::encodeName(path + QStringLiteral("-journal")).constData());
            removed = true;
        }
    }
    if (!removed)
        return;
    keptConnections().erase(path);
    connection.reset();
    ::rmdir(QFile::encodeName(QFileInfo(path).absolutePath()).constData());
}

namespace {
void setFaults(const QString& path, const Faults& faults)
{
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (faults.onWrite.isEmpty() && faults.onDelete.isEmpty())
        failingWrites().erase(file);
    else
        failingWrites()[file] = faults;
    for (Connection* c : liveConnections()) {
        if (c->path() == file)
            c->failWritesWhere(faults.onWrite, faults.onDelete);
    }
}

Faults faultsOf(const QString& path)
{
    const auto it = failingWrites().find(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return it == failingWrites().end() ? Faults {} : it->second;
}
} // namespace

void failWritesWhere(const QString& path, const QString& condition)
{
    setFaults(path, {condition, faultsOf(path).onDelete});
}

void failDeletesWhere(const QString& path, const QString& condition)
{
    setFaults(path, {faultsOf(path).onWrite, condition});
}

void stopFailingWrites(const QString& path)
{
    setFaults(path, {});
}

} // namespace profilefile
