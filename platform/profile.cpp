#include "profile.h"

#include "accesserror.h"
#include "sqlitedatabase.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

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

QString causeOf(const sqlite::Error& e)
{
    if (e.readOnly())
        return QStringLiteral("the file is read-only");
    QString cause = QString::fromUtf8(e.what());
    if (e.busy())
        cause += QStringLiteral(" (another program kept it busy for more than %1 seconds)").arg(busyTimeoutMs / 1000);
    return cause;
}

QString journalMode(sqlite::Database& db, const char* sql)
{
    sqlite::Statement st(db, sql);
    return st.step() ? st.text(0) : QString();
}

// Switching to WAL needs the file to itself and does not wait for a lock,
// so two programs creating the file at once retry here. Once switched, the
// mode stays with the file. Where WAL is impossible the rollback journal
// does, only slower.
void enableWal(sqlite::Database& db)
{
    QDeadlineTimer deadline(busyTimeoutMs);
    for (;;) {
        try {
            if (journalMode(db, "PRAGMA journal_mode") == u"wal")
                return;
            journalMode(db, "PRAGMA journal_mode = WAL");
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

Content inspect(sqlite::Database& db, int* version)
{
    // One statement, so one snapshot: another program may be creating the
    // tables meanwhile.
    sqlite::Statement st(db, "SELECT (SELECT user_version FROM pragma_user_version), "
                             "(SELECT count(*) FROM sqlite_schema), "
                             "(SELECT group_concat(name, '/') FROM (SELECT name FROM sqlite_schema "
                             "WHERE type = 'table' ORDER BY name))");
    if (!st.step())
        return Content::Foreign;
    *version = static_cast<int>(st.integer(0));
    if (st.integer(1) == 0 && *version == 0)
        return Content::Empty;
    if (*version == layoutVersion && st.text(2) == u"entry/store")
        return Content::Ours;
    return Content::Foreign;
}

[[noreturn]] void refuse(const QString& storeName, const QString& path, int version)
{
    const QString what = version > 0 && version != layoutVersion
                             ? QStringLiteral("the file has an unknown layout (version %1)").arg(version)
                             : QStringLiteral("the file is not a profile database of this program");
    raise(QStringLiteral("Cannot open profile store %1 in %2: %3; it was left as it is")
              .arg(quoted(storeName), path, what));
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

// Opens the database file, creating the data directory, the file and the
// tables when missing. Only a new or empty file gets our tables; any other
// file that is not our database is refused and left byte for byte as it
// is. A file that may not be written is opened read-only.
std::unique_ptr<sqlite::Database> openDatabase(const QString& storeName)
{
    const QString dir = Profile::dataDirectory();
    const QString path = Profile::databasePath();
    std::error_code ec;
    std::filesystem::create_directories(QFile::encodeName(dir).toStdString(), ec);
    if (ec)
        raise(QStringLiteral("Cannot open profile store %1: the data directory %2 cannot be "
                             "created: %3")
                  .arg(quoted(storeName), dir, QString::fromStdString(ec.message())));
    const QByteArray file = QFile::encodeName(path);
    const bool readOnly = ::access(file.constData(), F_OK) == 0 && ::access(file.constData(), W_OK) != 0
                          && (errno == EACCES || errno == EROFS);
    // A file that may not be written does not change while no program has
    // it open for writing (no -wal file). It is then read without locks,
    // because anything else creates companion files that take its
    // permissions and keep writes failing once it may be written again.
    using Access = sqlite::Database::Access;
    Access access = Access::ReadWrite;
    if (readOnly)
        access = QFile::exists(path + QStringLiteral("-wal")) ? Access::ReadOnly : Access::Immutable;
    try {
        auto db = std::make_unique<sqlite::Database>(path, busyTimeoutMs, access);
        int version = 0;
        const Content content = inspect(*db, &version);
        if (content == Content::Foreign)
            refuse(storeName, path, version);
        if (readOnly) {
            if (content == Content::Empty)
                raise(QStringLiteral("Cannot open profile store %1: the file %2 is read-only")
                          .arg(quoted(storeName), path));
            return db;
        }
        enableWal(*db);
        // FULL: with WAL, a commit is on disk when it returns.
        db->exec("PRAGMA synchronous = FULL");
        if (content == Content::Empty) {
            sqlite::Transaction tx(*db);
            // Another program may have made the file meanwhile.
            switch (inspect(*db, &version)) {
            case Content::Empty:
                db->exec(schemaSql);
                break;
            case Content::Ours:
                break;
            case Content::Foreign:
                refuse(storeName, path, version);
            }
            tx.commit();
        }
        return db;
    } catch (const sqlite::Error& e) {
        QString cause = causeOf(e);
        const int primary = e.code() & 0xff;
        if (primary == 14 /* SQLITE_CANTOPEN */) {
            const QString why = cantOpenCause(path);
            if (!why.isEmpty())
                cause = why;
        }
        QString message = QStringLiteral("Cannot open profile store %1 in %2: %3").arg(quoted(storeName), path, cause);
        if (primary == 26 /* SQLITE_NOTADB */ || primary == 11 /* SQLITE_CORRUPT */)
            message += QStringLiteral("; the file was left as it is");
        raise(message);
    }
}

// Which file a path names: a file deleted or replaced under the same path
// is another file.
struct FileId {
    dev_t device;
    ino_t inode;
    bool operator==(const FileId&) const = default;
};

std::optional<FileId> fileIdOf(const QByteArray& path)
{
    struct stat st;
    if (::stat(path.constData(), &st) != 0)
        return std::nullopt;
    return FileId {st.st_dev, st.st_ino};
}

// Opening costs several times what a durable write does, so a writable
// database keeps its connection between Profile objects: one per file and
// thread, as long as the path names the file it was opened on and that
// file may be written. Anything else opens afresh, as a read-only file
// always does.
struct OpenConnection {
    std::shared_ptr<sqlite::Database> db;
    FileId file;
};

std::map<QString, OpenConnection>& openConnections()
{
    thread_local std::map<QString, OpenConnection> connections;
    return connections;
}

// Lets a kept connection go. Its write-ahead log is emptied first: when the
// file was moved or deleted, SQLite leaves the log behind at the path, and
// the next file there would take the old file's pages from it.
void release(OpenConnection& connection)
{
    try {
        connection.db->exec("PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const sqlite::Error&) {
        // Busy with a reader: closing does what it can.
    }
    connection.db.reset();
}

std::shared_ptr<sqlite::Database> connect(const QString& storeName)
{
    const QString path = Profile::databasePath();
    const QByteArray file = QFile::encodeName(path);
    auto& connections = openConnections();
    if (const auto it = connections.find(path); it != connections.end()) {
        if (fileIdOf(file) == it->second.file && ::access(file.constData(), W_OK) == 0)
            return it->second.db;
        // Gone before the new one opens: the file's companions are still
        // the old connection's.
        release(it->second);
        connections.erase(it);
    }
    // The files of other data directories that are gone or replaced.
    for (auto it = connections.begin(); it != connections.end();) {
        if (fileIdOf(QFile::encodeName(it->first)) == it->second.file) {
            ++it;
        } else {
            release(it->second);
            it = connections.erase(it);
        }
    }
    std::shared_ptr<sqlite::Database> db = openDatabase(storeName);
    if (!db->readOnly()) {
        if (const auto id = fileIdOf(file))
            connections[path] = {db, *id};
    }
    return db;
}

} // namespace

struct Profile::Impl {
    QString name;
    QString folded;
    QString defaultApp;
    std::shared_ptr<sqlite::Database> db;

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
                      .arg(quoted(name), Profile::databasePath(), what, causeOf(e)));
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
                           sqlite::Statement st(*db, "SELECT value FROM entry "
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
        sqlite::Statement st(*db, "INSERT INTO store(name, folded) VALUES (?1, ?2) "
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
            sqlite::Transaction tx(*db);
            ensureStore();
            // A new key of an existing application takes the application's
            // name as first written; a replaced key keeps its own.
            sqlite::Statement st(*db, R"(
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
            sqlite::Statement st(*db, sql);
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
        d->db = sameConnectionAs->d->db;
    else
        d->db = connect(name);
    d->attempt(QStringLiteral("create the store"), [&] {
        sqlite::Statement exists(*d->db, "SELECT 1 FROM store WHERE folded = ?1");
        exists.bind(1, d->folded);
        if (exists.step())
            return;
        sqlite::Transaction tx(*d->db);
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
        sqlite::Statement st(*d->db, "SELECT 1 FROM entry WHERE store_folded = ?1 "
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
        sqlite::Statement st(*d->db, "SELECT 1 FROM entry WHERE store_folded = ?1 "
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
        sqlite::Statement st(*d->db, "SELECT key, value FROM entry WHERE store_folded = ?1 "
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
        sqlite::Transaction tx(*d->db);
        sqlite::Statement st(*d->db, "DELETE FROM entry WHERE store_folded = ?1 "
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
        sqlite::Transaction tx(*d->db);
        QStringList keys;
        sqlite::Statement read(*d->db, "SELECT key FROM entry WHERE store_folded = ?1 "
                                       "AND application_folded = ?2");
        read.bind(1, d->folded).bind(2, fold(a));
        while (read.step())
            keys.append(read.text(0));
        sqlite::Statement st(*d->db, "DELETE FROM entry WHERE store_folded = ?1 "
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

class BatchTransaction : public sqlite::Transaction {
    using sqlite::Transaction::Transaction;
};

Profile::Batch::Batch(Profile& profile) : profile_(profile)
{
    profile_.d->attempt(QStringLiteral("begin a group of writes"),
                        [&] { tx_ = std::make_unique<BatchTransaction>(*profile_.d->db); });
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
    const auto db = connect(name);
    try {
        sqlite::Transaction tx(*db);
        const QString folded = fold(name);
        sqlite::Statement entries(*db, "DELETE FROM entry WHERE store_folded = ?1");
        entries.bind(1, folded).run();
        sqlite::Statement store(*db, "DELETE FROM store WHERE folded = ?1");
        store.bind(1, folded).run();
        tx.commit();
    } catch (const sqlite::Error& e) {
        raise(QStringLiteral("Profile store %1 in %2: cannot delete the store: %3")
                  .arg(quoted(name), databasePath(), causeOf(e)));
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
