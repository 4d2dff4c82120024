#include "profile.h"

#include "accesserror.h"
#include "sqlitedatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <sys/stat.h>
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
// key and goes with its last.

namespace {

constexpr int busyTimeoutMs = 5000;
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

QString fold(const QString& name)
{
    return name.toCaseFolded();
}

// Names go into messages quoted; a very long name is cut and control
// characters (a NUL would end the message) are shown as U+FFFD.
QString quoted(const QString& name)
{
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

[[noreturn]] void raise(const QString& message)
{
    throw AccessError(message.toStdString());
}

// Why a file is not taken, in words.
struct Refusal {
    QString cause;
};

QString dataDirectoryOf(const QString& path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return QFileInfo(resolved.isEmpty() ? path : resolved).absolutePath();
}

QString causeOf(const sqlite::Error& e, const QString& path)
{
    if (e.readOnlyDirectory())
        return QStringLiteral("the data directory %1 is read-only").arg(dataDirectoryOf(path));
    if (e.readOnly())
        return QStringLiteral("the file is read-only");
    QString cause = QString::fromUtf8(e.what());
    if (e.busy())
        cause += QStringLiteral(" (another program kept it busy for more than %1 seconds)").arg(busyTimeoutMs / 1000);
    return cause;
}

std::int64_t pragmaInteger(sqlite::Database& db, const char* sql)
{
    sqlite::Statement st(db, sql);
    return st.step() ? st.integer(0) : 0;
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
enum class Content { Empty, Ours, Foreign };

struct Layout {
    Content content = Content::Foreign;
    int version = 0;
    std::int64_t applicationId = 0;
};

// Our files carry it from their creation; files of earlier builds have 0
// and are known by their layout alone.
constexpr std::int64_t applicationId = 0x4C58524E; // "LXRN"

// Columns of our tables as pragma_table_info gives them: name, declared
// type, not null, place in the primary key.
const char* const storeColumns = "name TEXT 1 0, folded TEXT 1 1";
const char* const entryColumns = "store TEXT 1 0, application TEXT 1 0, key TEXT 1 0, type TEXT 1 0, value  1 0, "
                                 "store_folded TEXT 1 1, application_folded TEXT 1 2, key_folded TEXT 1 3";

Layout inspect(sqlite::Database& db)
{
    // One statement, so one snapshot: another program may be creating the
    // tables meanwhile.
    sqlite::Statement st(db, R"(
        SELECT (SELECT user_version FROM pragma_user_version),
               (SELECT application_id FROM pragma_application_id),
               (SELECT count(*) FROM sqlite_schema),
               (SELECT group_concat(name, '/') FROM (SELECT name FROM sqlite_schema
                                                     WHERE type = 'table' ORDER BY name)),
               (SELECT group_concat(name || ' ' || type || ' ' || "notnull" || ' ' || pk, ', ')
                FROM (SELECT * FROM pragma_table_info('store') ORDER BY cid)),
               (SELECT group_concat(name || ' ' || type || ' ' || "notnull" || ' ' || pk, ', ')
                FROM (SELECT * FROM pragma_table_info('entry') ORDER BY cid)))");
    Layout layout;
    if (!st.step())
        return layout;
    layout.version = static_cast<int>(st.integer(0));
    layout.applicationId = st.integer(1);
    if (layout.applicationId != 0 && layout.applicationId != applicationId)
        return layout;
    if (st.integer(2) == 0 && layout.version == 0)
        layout.content = Content::Empty;
    else if (layout.version == layoutVersion && st.text(3) == u"entry/store" && st.text(4) == QLatin1String(storeColumns)
             && st.text(5) == QLatin1String(entryColumns))
        layout.content = Content::Ours;
    return layout;
}

QString refusalCause(const Layout& layout)
{
    const bool oursOrUnmarked = layout.applicationId == 0 || layout.applicationId == applicationId;
    if (oursOrUnmarked && layout.version > 0 && layout.version != layoutVersion)
        return QStringLiteral("the file has an unknown layout (version %1)").arg(layout.version);
    return QStringLiteral("the file is not a profile database of this program");
}

[[noreturn]] void refuse(const QString& storeName, const QString& path, const QString& cause)
{
    raise(QStringLiteral("Cannot open profile store %1 in %2: %3; it was left as it is")
              .arg(quoted(storeName), path, cause));
}

// Why the file cannot be opened when SQLite only says that it cannot: the
// system's answer for the file, or for creating it in its directory.
QString cantOpenCause(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    if (::access(file.constData(), F_OK) == 0) {
        if (::access(file.constData(), R_OK) != 0)
            return QStringLiteral("the file cannot be read: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }
    const QString dir = QFileInfo(path).absolutePath();
    if (::access(QFile::encodeName(dir).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("the file cannot be created in %1: %2")
            .arg(dir, QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

// Which file a path names (after links): a file deleted or replaced under
// the same path is another file.
struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> fileIdOf(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return FileId {st.st_dev, st.st_ino};
}

// What the path names when it is not a regular file; empty when it is one,
// or nothing.
QString nonRegularKind(const QString& path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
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

// The header's file format versions (bytes 18 and 19) say 2 for WAL mode.
bool inWalMode(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") && (header[18] == 2 || header[19] == 2);
}

// A connection of the layer to the database file. The path may come to
// name another file, or the file change, between actions: every write
// transaction first makes sure that it works on the file the path names
// now, with our layout.
class Connection {
public:
    explicit Connection(const QString& storeName) : path_(Profile::databasePath()) { open(storeName); }

    sqlite::Database& db() { return *db_; }
    const QString& path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    bool inTransaction() const { return sqlite3_get_autocommit(db_->handle()) == 0; }
    // The path names the file the connection was opened on, and it may be
    // written.
    bool current() const
    {
        return fileIdOf(path_) == file_ && ::access(QFile::encodeName(path_).constData(), W_OK) == 0;
    }
    // Opens the file the path names now, in place of the old one; on
    // failure the old connection stays.
    void reopen(const QString& storeName) { open(storeName); }

    // Inside a write transaction just begun: when another program changed
    // the file since, it must still be ours.
    void checkLayout()
    {
        const std::int64_t version = pragmaInteger(*db_, "PRAGMA data_version");
        if (version == dataVersion_)
            return;
        const Layout layout = inspect(*db_);
        if (layout.content != Content::Ours)
            throw Refusal {refusalCause(layout)};
        dataVersion_ = version;
    }

private:
    void open(const QString& storeName);
    std::unique_ptr<sqlite::Database> openWritable(const QString& storeName, Layout layout);

    QString path_;
    std::unique_ptr<sqlite::Database> db_;
    std::optional<FileId> file_;
    bool readOnly_ = false;
    std::int64_t dataVersion_ = 0;
};

// Opens the database file, creating the data directory, the file and the
// tables when missing. Only a new or empty file gets our tables; any other
// file that is not our database is refused and left, with the files beside
// it, byte for byte as it is: it is read over a read-only connection before
// anything opens it for writing. A file that may not be written is opened
// read-only.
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
    try {
        for (int attempt = 0;; ++attempt) {
            const std::optional<FileId> before = fileIdOf(path_);
            std::unique_ptr<sqlite::Database> reader;
            Layout layout;
            layout.content = Content::Empty;
            if (hasWalFrames(path_)) {
                // Any connection that reads the log would make an index
                // file, and a writable one would empty the log into the file.
                reader = sqlite::Database::snapshot(path_);
                layout = inspect(*reader);
            } else if (exists && QFileInfo(path_).size() > 0) {
                // Without its log the file alone is the database; a reading
                // connection on a WAL-mode file would make the log and its
                // index, a read-only file keeps them read-only.
                const bool alone = readOnly || inWalMode(path_);
                reader = std::make_unique<sqlite::Database>(path_, busyTimeoutMs,
                                                            alone ? Access::Immutable : Access::ReadOnly);
                layout = inspect(*reader);
            }
            if (layout.content == Content::Foreign)
                refuse(storeName, path_, refusalCause(layout));
            if (readOnly) {
                if (layout.content == Content::Empty)
                    raise(QStringLiteral("Cannot open profile store %1: the file %2 is read-only")
                              .arg(quoted(storeName), path_));
                db_ = std::move(reader);
                file_ = before;
                readOnly_ = true;
                return;
            }
            reader.reset();
            std::unique_ptr<sqlite::Database> db = openWritable(storeName, layout);
            // Replaced between the look and the open: look again.
            const std::optional<FileId> after = fileIdOf(path_);
            if (before && after != before && attempt < 3)
                continue;
            dataVersion_ = pragmaInteger(*db, "PRAGMA data_version");
            db_ = std::move(db);
            file_ = after;
            readOnly_ = false;
            return;
        }
    } catch (const sqlite::Error& e) {
        QString cause = causeOf(e, path_);
        const int primary = e.code() & 0xff;
        if (primary == 14 /* SQLITE_CANTOPEN */) {
            const QString why = cantOpenCause(path_);
            if (!why.isEmpty())
                cause = why;
        }
        QString message = QStringLiteral("Cannot open profile store %1 in %2: %3").arg(quoted(storeName), path_, cause);
        if (primary == 26 /* SQLITE_NOTADB */ || primary == 11 /* SQLITE_CORRUPT */)
            message += QStringLiteral("; the file was left as it is");
        raise(message);
    }
}

std::unique_ptr<sqlite::Database> Connection::openWritable(const QString& storeName, Layout layout)
{
    auto db = std::make_unique<sqlite::Database>(path_, busyTimeoutMs, sqlite::Database::Access::ReadWrite);
    useRollbackJournal(*db);
    if (layout.content == Content::Ours && layout.applicationId == applicationId) {
        // As it was seen: nothing to write.
        layout = inspect(*db);
        if (layout.content == Content::Ours && layout.applicationId == applicationId)
            return db;
    }
    sqlite::Transaction tx(*db);
    // Another program may have made or changed the file meanwhile.
    layout = inspect(*db);
    switch (layout.content) {
    case Content::Empty:
        db->exec(schemaSql);
        break;
    case Content::Ours:
        break;
    case Content::Foreign:
        refuse(storeName, path_, refusalCause(layout));
    }
    if (layout.applicationId != applicationId)
        db->exec(QByteArray("PRAGMA application_id = " + QByteArray::number(applicationId)).constData());
    tx.commit();
    return db;
}

// A write transaction of the layer, or a savepoint inside one. At the top
// level it begins on the file that the path names (a file moved over it is
// taken) and holding our layout (another program may have changed it).
class WriteTransaction {
public:
    WriteTransaction(Connection& connection, const QString& storeName)
    {
        for (int attempt = 0;; ++attempt) {
            // A read-only file is opened afresh by each Profile: its writes
            // fail.
            if (connection.readOnly()) {
                tx_.emplace(connection.db());
                return;
            }
            if (!connection.inTransaction() && !connection.current())
                connection.reopen(storeName);
            tx_.emplace(connection.db());
            if (tx_->nested())
                return;
            // Replaced while the lock was taken: begin again on the new one.
            if (connection.current() || attempt == 3)
                break;
            tx_.reset();
        }
        connection.checkLayout();
    }
    void commit() { tx_->commit(); }

private:
    std::optional<sqlite::Transaction> tx_;
};

// Opening costs several times what a durable write does, so a writable
// database keeps its connection between Profile objects: one per file and
// thread. A connection whose path names another file now, or one that may
// not be written any more, opens afresh; a read-only file is always opened
// afresh.
std::map<QString, std::shared_ptr<Connection>>& openConnections()
{
    thread_local std::map<QString, std::shared_ptr<Connection>> connections;
    return connections;
}

std::shared_ptr<Connection> connect(const QString& storeName)
{
    const QString path = Profile::databasePath();
    auto& connections = openConnections();
    // The files of other data directories that are gone or replaced.
    for (auto it = connections.begin(); it != connections.end();) {
        if (it->first != path && !it->second->inTransaction() && !it->second->current())
            it = connections.erase(it);
        else
            ++it;
    }
    if (const auto it = connections.find(path); it != connections.end()) {
        const std::shared_ptr<Connection> kept = it->second;
        // Inside a group of writes the group's file stays.
        if (kept->inTransaction() || kept->current())
            return kept;
        connections.erase(it);
    }
    auto connection = std::make_shared<Connection>(storeName);
    if (!connection->readOnly())
        connections[path] = connection;
    return connection;
}

} // namespace

struct Profile::Impl {
    QString name;
    QString folded;
    QString defaultApp;
    std::shared_ptr<Connection> conn;

    sqlite::Database& db() const { return conn->db(); }

    // The application an operation means: the default one for a null name.
    QString appOrDefault(const QString& app) const { return app.isNull() ? defaultApp : app; }

    // Runs fn, turning a database failure into the layer's error with what
    // was being done.
    template <class Fn>
    auto attempt(const QString& what, Fn fn) const
    {
        try {
            return fn();
        } catch (const sqlite::Error& e) {
            raise(QStringLiteral("Profile store %1 in %2: cannot %3: %4")
                      .arg(quoted(name), conn->path(), what, causeOf(e, conn->path())));
        } catch (const Refusal& r) {
            raise(QStringLiteral("Profile store %1 in %2: cannot %3: %4; it was left as it is")
                      .arg(quoted(name), conn->path(), what, r.cause));
        }
    }

    // An empty name never reaches the store.
    void requireNames(const QString& app, const QString* key, const QString& what) const
    {
        if (app.isEmpty())
            raise(QStringLiteral("Profile store %1: cannot %2: no application name given").arg(quoted(name), what));
        if (key && key->isEmpty())
            raise(QStringLiteral("Profile store %1: cannot %2: no key name given").arg(quoted(name), what));
    }

    struct Value {
        bool isInteger;
        std::int64_t number;
        QString text;
    };

    // The key's value, or nothing when the application or key is missing.
    std::optional<Value> lookup(const QString& key, const QString& app) const
    {
        if (app.isEmpty() || key.isEmpty())
            return std::nullopt;
        return attempt(QStringLiteral("read key %1 of application %2").arg(quoted(key), quoted(app)),
                       [&]() -> std::optional<Value> {
                           sqlite::Statement st(db(), "SELECT value FROM entry "
                                                     "WHERE store_folded = ?1 AND "
                                                     "application_folded = ?2 AND key_folded = ?3");
                           st.bind(1, folded).bind(2, fold(app)).bind(3, fold(key));
                           if (!st.step())
                               return std::nullopt;
                           if (st.isInteger(0))
                               return Value {true, st.integer(0), {}};
                           return Value {false, 0, st.text(0)};
                       });
    }

    [[noreturn]] void raiseMissing(const QString& key, const QString& app, const Profile& p) const
    {
        if (!p.containsApplication(app))
            raise(QStringLiteral("Profile store %1: no application %2").arg(quoted(name), quoted(app)));
        raise(QStringLiteral("Profile store %1: application %2 has no key %3")
                  .arg(quoted(name), quoted(app), quoted(key)));
    }

    // Makes sure the store has its row; done inside every write so that a
    // store deleted while this object was open comes back with the write.
    void ensureStore()
    {
        sqlite::Statement st(db(), "INSERT INTO store(name, folded) VALUES (?1, ?2) "
                                  "ON CONFLICT(folded) DO NOTHING");
        st.bind(1, name).bind(2, folded).run();
    }

    void put(const QString& key, const QString& app, const char* type,
             const std::function<void(sqlite::Statement&)>& bindValue)
    {
        const QString a = appOrDefault(app);
        const QString what = QStringLiteral("write key %1 of application %2").arg(quoted(key), quoted(a));
        requireNames(a, &key, what);
        attempt(what, [&] {
            WriteTransaction tx(*conn, name);
            ensureStore();
            // A new key of an existing application takes the application's
            // name as first written; a replaced key keeps its own.
            sqlite::Statement st(db(), R"(
                INSERT INTO entry(store, application, key, type, value,
                                  store_folded, application_folded, key_folded)
                VALUES ((SELECT name FROM store WHERE folded = ?1),
                        coalesce((SELECT application FROM entry
                                  WHERE store_folded = ?1 AND application_folded = ?2
                                  LIMIT 1), ?4),
                        ?5, ?6, ?7, ?1, ?2, ?3)
                ON CONFLICT(store_folded, application_folded, key_folded)
                DO UPDATE SET type = excluded.type, value = excluded.value)");
            st.bind(1, folded).bind(2, fold(a)).bind(3, fold(key)).bind(4, a).bind(5, key);
            st.bind(6, QString::fromLatin1(type));
            bindValue(st);
            st.run();
            tx.commit();
        });
    }

    QStringList names(const char* sql, const QString& app, const QString& what) const
    {
        return attempt(what, [&] {
            sqlite::Statement st(db(), sql);
            st.bind(1, folded);
            if (!app.isNull())
                st.bind(2, fold(app));
            QStringList result;
            while (st.step())
                result.append(st.text(0));
            return result;
        });
    }
};

Profile::Profile(const QString& name) : Profile(name, nullptr) {}

Profile::Profile(const QString& name, const Profile& sameConnectionAs) : Profile(name, &sameConnectionAs) {}

Profile::Profile(const QString& name, const Profile* sameConnectionAs) : d(std::make_unique<Impl>())
{
    d->name = name;
    d->folded = fold(name);
    if (name.isEmpty())
        raise(QStringLiteral("Cannot open a profile store without a name"));
    if (sameConnectionAs)
        d->conn = sameConnectionAs->d->conn;
    else
        d->conn = connect(name);
    d->attempt(QStringLiteral("create the store"), [&] {
        {
            // Gone before the write, which may open the connection afresh.
            sqlite::Statement exists(d->db(), "SELECT 1 FROM store WHERE folded = ?1");
            exists.bind(1, d->folded);
            if (exists.step())
                return;
        }
        WriteTransaction tx(*d->conn, d->name);
        d->ensureStore();
        tx.commit();
    });
}

Profile::~Profile() = default;

const QString& Profile::name() const
{
    return d->name;
}

bool Profile::containsApplication(const QString& app) const
{
    const QString a = d->appOrDefault(app);
    if (a.isEmpty())
        return false;
    return d->attempt(QStringLiteral("look for application %1").arg(quoted(a)), [&] {
        sqlite::Statement st(d->db(), "SELECT 1 FROM entry WHERE store_folded = ?1 "
                                     "AND application_folded = ?2 LIMIT 1");
        st.bind(1, d->folded).bind(2, fold(a));
        return st.step();
    });
}

bool Profile::containsKeyName(const QString& key, const QString& app) const
{
    const QString a = d->appOrDefault(app);
    if (a.isEmpty() || key.isEmpty())
        return false;
    return d->attempt(QStringLiteral("look for key %1 of application %2").arg(quoted(key), quoted(a)), [&] {
        sqlite::Statement st(d->db(), "SELECT 1 FROM entry WHERE store_folded = ?1 "
                                     "AND application_folded = ?2 "
                                     "AND key_folded = ?3");
        st.bind(1, d->folded).bind(2, fold(a)).bind(3, fold(key));
        return st.step();
    });
}

std::int32_t Profile::integerWithKey(const QString& key, const QString& app) const
{
    const QString a = d->appOrDefault(app);
    const auto value = d->lookup(key, a);
    if (!value)
        d->raiseMissing(key, a, *this);
    Element e;
    e.store_ = d->name;
    e.app_ = a;
    e.key_ = key;
    e.isInteger_ = value->isInteger;
    e.number_ = value->number;
    return e.integer();
}

std::int32_t Profile::Element::integer() const
{
    if (!isInteger_)
        raise(QStringLiteral("Profile store %1: key %2 of application %3 holds a text, not an "
                             "integer")
                  .arg(quoted(store_), quoted(key_), quoted(app_)));
    // Written by other means than ours: cutting it to 32 bits would read a
    // different number.
    if (number_ < std::numeric_limits<std::int32_t>::min() || number_ > std::numeric_limits<std::int32_t>::max())
        raise(QStringLiteral("Profile store %1: key %2 of application %3 holds %4, beyond a "
                             "32-bit integer")
                  .arg(quoted(store_), quoted(key_), quoted(app_), QString::number(number_)));
    return static_cast<std::int32_t>(number_);
}

QString Profile::Element::text() const
{
    return isInteger_ ? QString::number(number_) : text_;
}

std::vector<Profile::Element> Profile::elementsOfApplication(const QString& app) const
{
    const QString a = d->appOrDefault(app);
    if (a.isEmpty())
        return {};
    return d->attempt(QStringLiteral("read the keys of application %1").arg(quoted(a)), [&] {
        sqlite::Statement st(d->db(), "SELECT key, value FROM entry WHERE store_folded = ?1 "
                                     "AND application_folded = ?2 ORDER BY key_folded, key");
        st.bind(1, d->folded).bind(2, fold(a));
        std::vector<Element> elements;
        while (st.step()) {
            Element e;
            e.store_ = d->name;
            e.app_ = a;
            e.key_ = st.text(0);
            e.isInteger_ = st.isInteger(1);
            if (e.isInteger_)
                e.number_ = st.integer(1);
            else
                e.text_ = st.text(1);
            elements.push_back(std::move(e));
        }
        return elements;
    });
}

// An integer reads as its decimal text.
QString Profile::elementWithKey(const QString& key, const QString& app) const
{
    const QString a = d->appOrDefault(app);
    const auto value = d->lookup(key, a);
    if (!value)
        d->raiseMissing(key, a, *this);
    return value->isInteger ? QString::number(value->number) : value->text;
}

void Profile::addOrReplaceElementWithKey(const QString& key, std::int32_t value, const QString& app)
{
    d->put(key, app, "Integer", [&](sqlite::Statement& st) { st.bind(7, std::int64_t {value}); });
}

void Profile::addOrReplaceElementWithKey(const QString& key, const QString& text, const QString& app)
{
    // A null text is stored as an empty one.
    const QString t = text.isNull() ? QStringLiteral("") : text;
    d->put(key, app, "String", [&](sqlite::Statement& st) { st.bind(7, t); });
}

void Profile::deleteElementWithKey(const QString& key, const QString& app)
{
    const QString a = d->appOrDefault(app);
    const QString what = QStringLiteral("delete key %1 of application %2").arg(quoted(key), quoted(a));
    d->requireNames(a, &key, what);
    d->attempt(what, [&] {
        WriteTransaction tx(*d->conn, d->name);
        sqlite::Statement st(d->db(), "DELETE FROM entry WHERE store_folded = ?1 "
                                     "AND application_folded = ?2 AND key_folded = ?3");
        st.bind(1, d->folded).bind(2, fold(a)).bind(3, fold(key)).run();
        tx.commit();
    });
}

QStringList Profile::deleteElementWithApplication(const QString& app)
{
    const QString a = d->appOrDefault(app);
    const QString what = QStringLiteral("delete application %1").arg(quoted(a));
    d->requireNames(a, nullptr, what);
    return d->attempt(what, [&] {
        // Read first: a RETURNING clause makes the delete itself slower
        // than reading and deleting together.
        WriteTransaction tx(*d->conn, d->name);
        QStringList keys;
        sqlite::Statement read(d->db(), "SELECT key FROM entry WHERE store_folded = ?1 "
                                       "AND application_folded = ?2");
        read.bind(1, d->folded).bind(2, fold(a));
        while (read.step())
            keys.append(read.text(0));
        sqlite::Statement st(d->db(), "DELETE FROM entry WHERE store_folded = ?1 "
                                     "AND application_folded = ?2");
        st.bind(1, d->folded).bind(2, fold(a)).run();
        tx.commit();
        return keys;
    });
}

void Profile::setDefaultApplicationName(const QString& app)
{
    d->defaultApp = app;
}

QString Profile::defaultApplicationName() const
{
    return d->defaultApp;
}

Profile::Cursor::Cursor(const Profile& profile)
    : names_(profile.d->names("SELECT min(application) FROM entry WHERE store_folded = ?1 "
                              "GROUP BY application_folded "
                              "ORDER BY application_folded, min(application)",
                              QString(), QStringLiteral("list the applications")))
{
}

Profile::Cursor::Cursor(const Profile& profile, const QString& app)
{
    const QString a = profile.d->appOrDefault(app);
    if (a.isEmpty())
        return;
    names_ = profile.d->names("SELECT key FROM entry WHERE store_folded = ?1 "
                              "AND application_folded = ?2 ORDER BY key_folded, key",
                              a, QStringLiteral("list the keys of application %1").arg(quoted(a)));
}

bool Profile::Cursor::setToFirst()
{
    pos_ = 0;
    return isValid();
}

bool Profile::Cursor::setToNext()
{
    if (isValid())
        ++pos_;
    return isValid();
}

bool Profile::Cursor::isValid() const
{
    return pos_ >= 0 && pos_ < names_.size();
}

QString Profile::Cursor::current() const
{
    if (!isValid())
        raise(QStringLiteral("A profile cursor was read past its last name"));
    return names_.at(pos_);
}

QString Profile::applicationOrKeyAt(const Cursor& cursor) const
{
    return cursor.current();
}

class BatchTransaction : public WriteTransaction {
    using WriteTransaction::WriteTransaction;
};

Profile::Batch::Batch(Profile& profile) : profile_(profile)
{
    profile_.d->attempt(QStringLiteral("begin a group of writes"),
                        [&] { tx_ = std::make_unique<BatchTransaction>(*profile_.d->conn, profile_.d->name); });
}

Profile::Batch::~Batch() = default;

void Profile::Batch::commit()
{
    if (!tx_)
        return;
    profile_.d->attempt(QStringLiteral("write a group of writes"), [&] { tx_->commit(); });
    tx_.reset();
}

void Profile::deleteProfile(const QString& name)
{
    if (name.isEmpty())
        raise(QStringLiteral("Cannot delete a profile store without a name"));
    const auto connection = connect(name);
    try {
        WriteTransaction tx(*connection, name);
        sqlite::Database& db = connection->db();
        const QString folded = fold(name);
        sqlite::Statement entries(db, "DELETE FROM entry WHERE store_folded = ?1");
        entries.bind(1, folded).run();
        sqlite::Statement store(db, "DELETE FROM store WHERE folded = ?1");
        store.bind(1, folded).run();
        tx.commit();
    } catch (const sqlite::Error& e) {
        raise(QStringLiteral("Profile store %1 in %2: cannot delete the store: %3")
                  .arg(quoted(name), connection->path(), causeOf(e, connection->path())));
    } catch (const Refusal& r) {
        raise(QStringLiteral("Profile store %1 in %2: cannot delete the store: %3; it was left as it is")
                  .arg(quoted(name), connection->path(), r.cause));
    }
}

QString Profile::dataDirectory()
{
    QString dir = qEnvironmentVariable("LEXORIN_DATA_DIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/lexorin");
    return QDir::cleanPath(QFileInfo(dir).absoluteFilePath());
}

QString Profile::databasePath()
{
    return dataDirectory() + QStringLiteral("/profiles.sqlite3");
}
