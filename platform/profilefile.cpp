#include "profilefile.h"

#include "accesserror.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QtDebug>

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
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
    // Unmarked, our schema is ours all the same: a dump's round trip (or an
    // earlier build) leaves neither the id nor the version.
    else if ((layout.version == layoutVersion || layout.version == 0) && st.text(3) == ourSchema())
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

QString journalOf(const QString& path)
{
    return path + QStringLiteral("-journal");
}

// What page 1 of a database says of it: its page size and its change
// counter, which every write transaction raises by one.
struct Header {
    bool valid = false;
    std::uint32_t pageSize = 0;
    std::uint32_t counter = 0;
};

Header headerIn(const QByteArray& bytes)
{
    Header header;
    if (bytes.size() < 100 || !bytes.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return header;
    const auto byte = [&](int i) { return std::uint32_t(static_cast<unsigned char>(bytes[i])); };
    header.valid = true;
    header.pageSize = byte(16) << 8 | byte(17);
    if (header.pageSize == 1)
        header.pageSize = 65536;
    header.counter = byte(24) << 24 | byte(25) << 16 | byte(26) << 8 | byte(27);
    return header;
}

Header headerOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? headerIn(file.read(100)) : Header {};
}

// A program holds the file's write lock: its journal is in use, not left by
// a program that stopped. Asked through SQLite, which shares the locks of
// this process's connections to the file.
bool writeLockHeld(const QString& path)
{
    try {
        sqlite::Database db(path, 0, sqlite::Database::Access::ReadOnly);
        sqlite3_file* file = nullptr;
        int held = 0;
        if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) == SQLITE_OK && file
            && file->pMethods && file->pMethods->xCheckReservedLock(file, &held) == SQLITE_OK)
            return held != 0;
    } catch (const sqlite::Error&) {
    }
    return false;
}

// What a live journal beside the file is to it. A journal was written for
// the file when the old page 1 it keeps has the file's page size and the
// file's change counter, or the one below it (the interrupted write had
// raised it already). A journal that cannot tell is taken as SQLite takes
// it: one that keeps no page 1 (the file had none, or the write had not
// reached it).
enum class JournalFit { Belongs, Alien, Unreadable };

JournalFit journalFit(const QString& path, const sqlite::Journal& journal)
{
    if (!journal.readable)
        return JournalFit::Unreadable;
    if (!QFileInfo::exists(path))
        return JournalFit::Alien;
    const Header file = headerOf(path);
    if (journal.originalPages == 0)
        // The write made the file: the only page 1 it can have is its own.
        return !file.valid || file.counter <= 1 ? JournalFit::Belongs : JournalFit::Alien;
    if (!file.valid || file.pageSize != journal.pageSize)
        return JournalFit::Alien;
    if (journal.firstPage.isEmpty())
        return JournalFit::Belongs;
    const Header old = headerIn(journal.firstPage);
    const bool fits = old.valid && old.pageSize == file.pageSize
                      && (file.counter == old.counter || file.counter == old.counter + 1);
    return fits ? JournalFit::Belongs : JournalFit::Alien;
}

// A journal that is not applied is kept under a name of its own beside the
// file (never over another one), and the file is taken as it is. Nothing is
// deleted. Empty when it cannot be moved; the journal's own name when
// another program moved it first.
QString putJournalAside(const QString& path)
{
    const QString journal = journalOf(path);
    const QByteArray from = QFile::encodeName(journal);
    for (int n = 1; n < 1000; ++n) {
        const QString aside = journal + QStringLiteral(".stale") + (n == 1 ? QString() : QString::number(n));
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(aside).constData(), RENAME_NOREPLACE)
            == 0)
            return aside;
        if (errno == ENOENT)
            return journal;
        if (errno != EEXIST)
            return QString();
    }
    return QString();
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
}

// A connection keeps what it parsed of the file (schema, text encoding,
// journal mode) however the file changes under it: any change that it did
// not make itself is followed by opening the file afresh, as a start does.
// A journal that is not a file would block the next read for good.
void Connection::ensureCurrent(const QString& storeName)
{
    if (inTransaction())
        return;
    if (const QString kind = nonRegularKind(journalOf(path_)); !kind.isEmpty())
        throw Refusal {QStringLiteral("its journal %1 is not a regular file but %2").arg(journalOf(path_), kind)};
    if (!unchanged())
        open(storeName);
}

namespace {
// What a connection keeps of the file's header once it has read it: page
// size, file format versions and reserved space (bytes 16 to 23), schema
// format, cache size, auto-vacuum and text encoding (44 to 59), incremental
// vacuum (64 to 67). Read through the connection's own handle: opening and
// closing the file here would drop the locks that SQLite holds on it.
QByteArray keptHeader(sqlite::Database& db)
{
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
        || !file->pMethods)
        return QByteArray();
    QByteArray bytes(68, '\0');
    if (file->pMethods->xRead(file, bytes.data(), 68, 0) != SQLITE_OK)
        return QByteArray();
    return bytes.mid(16, 8) + bytes.mid(44, 16) + bytes.mid(64, 4);
}
} // namespace

// Under the lock, another program's commit is followed on this connection
// when the file still reads as the connection read it when it was opened:
// the same file, header and layout. Anything else, such as a copy in
// another encoding or journal mode put back with cp, is opened afresh.
bool Connection::confirmUnderLock()
{
    if (unchanged())
        return true;
    const std::optional<FileState> now = fileStateOf(path_);
    if (readOnly() || !now || !state_ || now->inode != state_->inode || kept_.isEmpty()
        || !nonRegularKind(journalOf(path_)).isEmpty() || keptHeader(*db_) != kept_)
        return false;
    try {
        const Layout layout = inspect(*db_);
        if (layout.content != Ours || layout.version != layoutVersion || layout.applicationId != ourApplicationId)
            return false;
    } catch (const sqlite::Error& e) {
        if (e.busy())
            throw;
        return false;
    }
    state_ = now;
    return true;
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
// tables when missing: it looks at what is there without writing, then
// adopts it. On failure the old connection stays.
void Connection::open(const QString& storeName)
{
    const QString dir = QFileInfo(path_).absolutePath();
    std::error_code ec;
    std::filesystem::create_directories(QFile::encodeName(dir).toStdString(), ec);
    if (ec)
        raise(QStringLiteral("Cannot open profile store %1: the data directory %2 cannot be "
                             "created: %3")
                  .arg(quoted(storeName), dir, QString::fromStdString(ec.message())));
    try {
        // A file replaced or a journal rolled back between the look and the
        // adoption is looked at again.
        for (int attempt = 0;; ++attempt) {
            std::optional<Look> seen;
            try {
                seen = look(storeName);
            } catch (const sqlite::Error& e) {
                const int primary = e.code() & 0xff;
                const bool moved = e.code() == SQLITE_READONLY_ROLLBACK || primary == SQLITE_CANTOPEN
                                   || primary == SQLITE_BUSY || primary == SQLITE_IOERR;
                if (moved && attempt < 3)
                    continue;
                throw;
            }
            if (adopt(*seen, storeName) || attempt == 3)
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

// What is at the path, read without writing to it or making files beside
// it: the file as it is, or, when a log or an interrupted write lies beside
// it, as it will be once that is taken in or rolled back. A journal that was
// not written for the file is put aside first, unless the file is another
// program's.
Connection::Look Connection::look(const QString& storeName)
{
    // SQLite would open a device or a directory and make its journal beside
    // what the link points at, and block on a pipe.
    if (const QString kind = nonRegularKind(path_); !kind.isEmpty())
        refuse(storeName, path_, QStringLiteral("it is not a regular file but %1").arg(kind));
    const QString journalPath = journalOf(path_);
    if (const QString kind = nonRegularKind(journalPath); !kind.isEmpty())
        refuse(storeName, path_, QStringLiteral("its journal %1 is not a regular file but %2").arg(journalPath, kind));
    using Access = sqlite::Database::Access;
    const QByteArray file = QFile::encodeName(path_);
    Look seen;
    seen.before = fileStateOf(path_);
    seen.readOnlyFile = seen.before && ::access(file.constData(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
    seen.layout.content = Empty;
    if (hasWalFrames(path_)) {
        seen.reader = sqlite::Database::walSnapshot(path_);
        seen.layout = inspect(*seen.reader);
        return seen;
    }
    std::optional<JournalFit> fit;
    bool complete = false;
    if (hasLiveJournal(path_) && !writeLockHeld(path_)) {
        seen.journal = fileStateOf(journalPath);
        const sqlite::Journal journal = sqlite::Journal::read(journalPath);
        fit = journalFit(path_, journal);
        complete = journal.complete;
    }
    if (fit == JournalFit::Belongs) {
        seen.reader = std::make_unique<sqlite::Database>(path_, busyTimeoutMs, Access::RolledBack);
        seen.layout = inspect(*seen.reader);
        seen.rollBack = true;
        // A whole journal of the file's own gives back the file as its last
        // write left it; a journal cut short, only part of it.
        if (!complete)
            requireWhole(seen, storeName);
        return seen;
    }
    if (seen.before && seen.before->size > 0) {
        // Without its log the file alone is the database; a reading
        // connection on a WAL-mode file would make the log and its index, a
        // read-only file keeps them read-only, and one beside a journal
        // would roll it back.
        const bool alone = seen.readOnlyFile || fit || inWalMode(path_);
        seen.reader = std::make_unique<sqlite::Database>(path_, busyTimeoutMs, alone ? Access::Immutable : Access::ReadOnly);
        seen.layout = inspect(*seen.reader);
    }
    if (fit && seen.layout.content != Foreign) {
        // Whatever the journal held, the file may be half written.
        requireWhole(seen, storeName);
        const QString aside = putJournalAside(path_);
        const int error = errno;
        const QString what = *fit == JournalFit::Unreadable ? QStringLiteral("cannot be read as a journal")
                                                            : QStringLiteral("was not written for this file");
        if (aside.isEmpty())
            refuse(storeName, path_,
                   QStringLiteral("the journal %1 %2 (a file put back after a crash?) and cannot be moved "
                                  "aside: %3; move it away to use the file")
                       .arg(journalPath, what, systemError(error)));
        if (aside != journalPath)
            qWarning().noquote() << QStringLiteral("The journal %1 %2; it was kept as %3 and %4 taken as it is")
                                        .arg(journalPath, what, aside, path_);
    }
    return seen;
}

// After a write was interrupted the file must be whole, as it will be read,
// before anything is changed: else it is refused, and left with its journal.
void Connection::requireWhole(const Look& seen, const QString& storeName)
{
    if (!seen.reader || seen.layout.content == Foreign)
        return;
    sqlite::Statement check(*seen.reader, "PRAGMA integrity_check(1)");
    const QString result = check.step() ? check.text(0) : QString();
    // A program that began to write meanwhile changed what was read.
    if (fileStateOf(journalOf(path_)) != seen.journal)
        throw sqlite::Error(SQLITE_BUSY, "the journal changed while the file was read");
    if (result != QStringLiteral("ok"))
        refuse(storeName, path_,
               QStringLiteral("the file is damaged (%1) where a write to it was interrupted; a backup of it can be "
                              "put in its place")
                   .arg(result));
}

// Takes what the look found: a file of another program is refused and left
// as it is; a read-only one is read; else the file is opened for writing,
// an interrupted write rolled back, and a new or empty file gets our
// tables. False when the path names another file by now.
bool Connection::adopt(Look& seen, const QString& storeName)
{
    if (seen.layout.content == Foreign)
        refuse(storeName, path_, refusalCause(seen.layout));
    if (seen.readOnlyFile) {
        if (seen.layout.content == Empty)
            raise(QStringLiteral("Cannot open profile store %1: the file %2 is read-only").arg(quoted(storeName), path_));
        take(std::move(seen.reader), QStringLiteral("the file is read-only"), seen.before);
        return true;
    }
    std::unique_ptr<sqlite::Database> db;
    try {
        db = openWritable(storeName, seen);
    } catch (const sqlite::Error& e) {
        if (!seen.rollBack || e.busy())
            throw;
        // The interrupted write cannot be rolled back here: the file is read
        // as it will be once it is.
        const QString journalPath = journalOf(path_);
        QString cause;
        if (!writable(dataDirectoryOf(path_)) && !writable(journalPath))
            cause = QStringLiteral("the data directory %1 is read-only, so the interrupted write in %2 cannot be "
                                   "rolled back")
                        .arg(dataDirectoryOf(path_), journalPath);
        else
            cause = QStringLiteral("the interrupted write in %1 cannot be rolled back: %2")
                        .arg(journalPath, causeOf(e, path_));
        if (seen.layout.content == Empty)
            raise(QStringLiteral("Cannot open profile store %1 in %2: %3").arg(quoted(storeName), path_, cause));
        take(std::move(seen.reader), cause, seen.before);
        return true;
    }
    seen.reader.reset();
    const std::optional<FileState> after = fileStateOf(path_);
    if (seen.before && after && after->inode != seen.before->inode)
        return false;
    take(std::move(db), QString(), after);
    if (const auto it = failingWrites().find(path_); it != failingWrites().end())
        failWritesWhere(it->second.onWrite, it->second.onDelete);
    return true;
}

void Connection::take(std::unique_ptr<sqlite::Database> db, const QString& unwritableCause,
                      const std::optional<FileState>& state)
{
    db_ = std::move(db);
    unwritable_ = unwritableCause;
    state_ = state;
    kept_ = unwritable_.isNull() ? keptHeader(*db_) : QByteArray();
}

std::unique_ptr<sqlite::Database> Connection::openWritable(const QString& storeName, const Look& seen)
{
    auto db = std::make_unique<sqlite::Database>(path_, busyTimeoutMs, sqlite::Database::Access::ReadWrite);
    useRollbackJournal(*db);
    const Layout& layout = seen.layout;
    if (layout.content == Ours && layout.applicationId == ourApplicationId && layout.version == layoutVersion) {
        // As it was seen: nothing to write.
        const Layout now = inspect(*db);
        if (now.content == Ours && now.applicationId == ourApplicationId && now.version == layoutVersion)
            return db;
    }
    sqlite::Transaction tx(*db);
    // Another program may have made or changed the file meanwhile.
    const Layout now = inspect(*db);
    switch (now.content) {
    case Empty:
        db->exec(schemaSql);
        break;
    case Ours:
        if (now.version != layoutVersion)
            db->exec("PRAGMA user_version = 1");
        break;
    case Foreign:
        refuse(storeName, path_, refusalCause(now));
    }
    if (now.applicationId != ourApplicationId)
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

namespace {
// The variable that names the data directory, or its base, when it is set:
// a relative XDG_DATA_HOME is ignored, as the base-directory rule says.
const char* directoryVariable()
{
    if (!qgetenv("LEXORIN_DATA_DIR").isEmpty())
        return "LEXORIN_DATA_DIR";
    if (qgetenv("XDG_DATA_HOME").startsWith('/'))
        return "XDG_DATA_HOME";
    return nullptr;
}
} // namespace

QString dataDirectory()
{
    const char* variable = directoryVariable();
    QString dir = variable ? QFile::decodeName(qgetenv(variable)) : QDir::homePath() + QStringLiteral("/.local/share");
    if (!variable || qstrcmp(variable, "XDG_DATA_HOME") == 0)
        dir += QStringLiteral("/lexorin");
    return QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
}

void requireNamedDataDirectory(const QString& storeName)
{
    // A name that is not UTF-8 would be read as another folder's.
    const char* variable = directoryVariable();
    if (!variable)
        return;
    const QByteArray bytes = qgetenv(variable);
    if (QFile::encodeName(QFile::decodeName(bytes)) != bytes)
        raise(QStringLiteral("Cannot open profile store %1: the folder that %2 names is not written in UTF-8 (%3); "
                             "rename it or name another one")
                  .arg(quoted(storeName), QString::fromLatin1(variable), QFile::decodeName(bytes)));
}

QString databasePath()
{
    return dataDirectory() + QStringLiteral("/profiles.sqlite3");
}

bool databaseMayExist()
{
    struct stat st;
    if (::lstat(QFile::encodeName(databasePath()).constData(), &st) == 0)
        return true;
    return errno != ENOENT && errno != ENOTDIR;
}

std::shared_ptr<Connection> connect(const QString& storeName)
{
    requireNamedDataDirectory(storeName);
    const QString path = databasePath();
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

namespace {
// Through SQLite's file system layer, as its own deletions are.
bool removeFile(const QString& path)
{
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    return vfs->xDelete(vfs, QFile::encodeName(path).constData(), 0) == SQLITE_OK;
}
} // namespace

void removeWhenEmpty(std::shared_ptr<Connection> connection, const QString& storeName)
{
    const QString path = connection->path();
    bool removed = false;
    {
        WriteTransaction tx(*connection, storeName);
        sqlite::Statement st(connection->db(), "SELECT (SELECT count(*) FROM store) + (SELECT count(*) FROM entry)");
        // Under the lock, nothing but the file and its empty journal: another
        // program that waits for the lock finds the path empty, and its next
        // action makes the file anew. The journal goes first, so that a stop
        // in between leaves an empty file, which the next deletion removes.
        if (st.step() && st.integer(0) == 0) {
            if (QFileInfo(journalOf(path)).isFile())
                removeFile(journalOf(path));
            removed = removeFile(path);
        }
    }
    if (!removed)
        return;
    keptConnections().erase(path);
    connection.reset();
    ::rmdir(QFile::encodeName(QFileInfo(path).absolutePath()).constData());
}

void removeLeftovers()
{
    const QString path = databasePath();
    // Without its file, a journal has nothing to be rolled back onto. An
    // empty data directory alone may be the user's own.
    if (QFileInfo(journalOf(path)).isFile() && !QFileInfo::exists(path) && removeFile(journalOf(path)))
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
