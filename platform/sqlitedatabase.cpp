/*
 * Wraps SQLite for the profile stores: it opens a database file in one of several access modes,
 * keeps prepared statements for reuse keyed by their SQL text, and runs transactions or savepoints
 * that roll back unless committed. Failures become sqlite::Error with the result code and a
 * message, plus the system's error for faults of the file itself. Journal::read parses a rollback
 * journal left beside a database, and a VFS registered on first use serves reads from it, so the
 * file can be read as it was before an interrupted write. walSnapshot reads a WAL-mode file
 * through copies into a read-only in-memory database.
 */
#include "sqlitedatabase.h"

#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstring>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sqlite {

bool Error::busy() const
{
    // Only the primary code, the low byte, is compared, so extended codes such as
    // SQLITE_BUSY_SNAPSHOT or SQLITE_LOCKED_SHAREDCACHE count as busy too.
    return (code_ & 0xff) == SQLITE_BUSY || (code_ & 0xff) == SQLITE_LOCKED;
}

bool Error::readOnly() const
{
    // The whole code is compared, and connections are opened with extended codes, so an extended
    // read-only code such as the directory one below does not match here.
    return code_ == SQLITE_READONLY;
}

bool Error::readOnlyDirectory() const
{
    return code_ == SQLITE_READONLY_DIRECTORY;
}

namespace {
std::string describe(sqlite3* db, int rc)
{
    // With a connection, its message is taken. Without one, as when the open itself failed to
    // allocate, the generic text for rc is used.
    std::string cause = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    // The connection's own last result may be older than rc.
    if (cause.empty() || cause == "not an error")
        cause = sqlite3_errstr(rc);
    // The system's error is only meaningful for failures of the file itself.
    const int primary = rc & 0xff;
    const bool fileFault = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_READONLY
                           || primary == SQLITE_PERM || primary == SQLITE_FULL;
    // Only on file faults is the system error asked for, so an errno left by some unrelated call
    // is not appended to a logic or constraint error.
    const int sysErr = db && fileFault ? sqlite3_system_errno(db) : 0;
    if (sysErr != 0)
        cause += std::string(" (") + std::strerror(sysErr) + ")";
    return cause;
}

std::uint32_t bigEndian(const char* bytes, int size)
{
    // Reads size bytes as one unsigned number, most significant first: bytes 00 00 10 00 give
    // 4096.
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | static_cast<unsigned char>(bytes[i]);
    return value;
}

bool powerOfTwoIn(std::uint32_t value, std::uint32_t low, std::uint32_t high)
{
    // value & (value - 1) clears the lowest set bit, so it is zero only for a power of two: 4096
    // passes, 3000 fails. Zero never passes, because low is above it in every call here.
    return value >= low && value <= high && (value & (value - 1)) == 0;
}

bool readAt(int fd, char* buffer, qint64 size, qint64 offset)
{
    // pread may return fewer bytes than asked, so it is repeated. End of file (0) or an error (-1)
    // returns false, so a file shorter than offset + size fails.
    while (size > 0) {
        const ssize_t n = ::pread(fd, buffer, size_t(size), offset);
        if (n <= 0)
            return false;
        buffer += n;
        size -= n;
        offset += n;
    }
    return true;
}

// The rolled-back view: a file of the system's VFS whose reads take the
// pages that the journal holds from the journal, and whose size is the one
// before the interrupted write.
struct RolledBackFile {
    // base must be the first member: SQLite hands back the sqlite3_file* it was given, and
    // rolledBack() casts it to the whole struct.
    sqlite3_file base;
    // The system VFS's own file, allocated with szOsFile bytes by rbOpen. journalFd and journal
    // are also taken there and released by rbClose.
    sqlite3_file* real;
    int journalFd;
    Journal* journal;
};

sqlite3_vfs* systemVfs()
{
    return sqlite3_vfs_find(nullptr);
}

RolledBackFile* rolledBack(sqlite3_file* f)
{
    return reinterpret_cast<RolledBackFile*>(f);
}

int rbClose(sqlite3_file* f)
{
    RolledBackFile* file = rolledBack(f);
    // pMethods is checked so that a real file the system VFS never opened is not closed.
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    sqlite3_free(file->real);
    if (file->journalFd >= 0)
        ::close(file->journalFd);
    delete file->journal;
    return rc;
}

int rbRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset)
{
    RolledBackFile* file = rolledBack(f);
    const Journal& journal = *file->journal;
    const qint64 pageSize = journal.pageSize;
    // The size the file had before the interrupted write: with 3 original pages of 4096 bytes it
    // is 12288, and reads at or past it return zeros.
    const qint64 size = qint64(journal.originalPages) * pageSize;
    auto* out = static_cast<char*>(buffer);
    int rc = SQLITE_OK;
    while (amount > 0) {
        // Pages are numbered from 1: offset 8192 with 4096-byte pages falls in page 3, 0 bytes in,
        // and at most one page's rest is read per round.
        const auto page = std::uint32_t(offset / pageSize + 1);
        const qint64 within = offset % pageSize;
        const int n = int(std::min<qint64>(amount, pageSize - within));
        if (offset >= size) {
            std::memset(out, 0, size_t(amount));
            // A read past the end zero-fills the whole buffer and reports a short read, which
            // SQLite accepts as reading past the end of a file.
            return SQLITE_IOERR_SHORT_READ;
        }
        // journal.pages maps a page number to the offset of its old content in the journal; pages
        // it lacks are unchanged and come from the database file.
        if (const auto it = journal.pages.find(page); it != journal.pages.end()) {
            if (!readAt(file->journalFd, out, n, it->second + within))
                return SQLITE_IOERR_READ;
        } else {
            rc = file->real->pMethods->xRead(file->real, out, n, offset);
            if (rc == SQLITE_IOERR_SHORT_READ)
                rc = SQLITE_OK; // zeros, as the short read filled them
            if (rc != SQLITE_OK)
                return rc;
        }
        out += n;
        offset += n;
        amount -= n;
    }
    return rc;
}

int rbWrite(sqlite3_file*, const void*, int, sqlite3_int64)
{
    // The view is read-only: nothing is written and the file is never truncated.
    return SQLITE_READONLY;
}
int rbTruncate(sqlite3_file*, sqlite3_int64)
{
    return SQLITE_READONLY;
}
int rbSync(sqlite3_file*, int)
{
    return SQLITE_OK;
}
int rbFileSize(sqlite3_file* f, sqlite3_int64* size)
{
    const Journal& journal = *rolledBack(f)->journal;
    *size = sqlite3_int64(journal.originalPages) * journal.pageSize;
    return SQLITE_OK;
}
int rbLock(sqlite3_file*, int)
{
    // No lock is taken or checked, so another program holding the file locked does not block reads
    // of this view.
    return SQLITE_OK;
}
int rbCheckReservedLock(sqlite3_file*, int* out)
{
    *out = 0;
    return SQLITE_OK;
}
int rbFileControl(sqlite3_file*, int, void*)
{
    return SQLITE_NOTFOUND;
}
int rbSectorSize(sqlite3_file*)
{
    return 512;
}
int rbDeviceCharacteristics(sqlite3_file*)
{
    // Declaring the file immutable makes SQLite read it without locking and without looking for a
    // hot journal of its own.
    return SQLITE_IOCAP_IMMUTABLE;
}

// Version 1 methods. The trailing null entries are the later versions' members, which this view
// does not offer.
const sqlite3_io_methods rolledBackMethods = {
    1, rbClose, rbRead, rbWrite, rbTruncate, rbSync, rbFileSize, rbLock, rbLock,
    rbCheckReservedLock, rbFileControl, rbSectorSize, rbDeviceCharacteristics,
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

int rbOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    RolledBackFile* file = rolledBack(f);
    // pMethods stays null until everything is in place, so a failed open leaves SQLite no method
    // of a half-opened file to call, and each failure path frees what it took itself.
    file->base.pMethods = nullptr;
    file->journalFd = -1;
    file->journal = nullptr;
    // Only the database file itself: an immutable connection makes no other.
    if (!name || !(flags & SQLITE_OPEN_MAIN_DB))
        return SQLITE_CANTOPEN;
    sqlite3_vfs* real = systemVfs();
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(real->szOsFile));
    if (!file->real)
        return SQLITE_NOMEM;
    // Zeroed so that the real file's pMethods stays null when the system open fails.
    std::memset(file->real, 0, size_t(real->szOsFile));
    const int rc = real->xOpen(real, name, file->real, SQLITE_OPEN_READONLY | SQLITE_OPEN_MAIN_DB, outFlags);
    const QString journalPath = QFile::decodeName(name) + QStringLiteral("-journal");
    auto journal = std::make_unique<Journal>(Journal::read(journalPath));
    const int fd = ::open(QFile::encodeName(journalPath).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Without a readable journal the open fails with SQLITE_CANTOPEN rather than showing the
    // file's current content as the rolled-back one.
    if (rc != SQLITE_OK || !journal->readable || fd < 0) {
        if (fd >= 0)
            ::close(fd);
        if (rc == SQLITE_OK)
            file->real->pMethods->xClose(file->real);
        sqlite3_free(file->real);
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    file->journalFd = fd;
    file->journal = journal.release();
    file->base.pMethods = &rolledBackMethods;
    return SQLITE_OK;
}

int rbDelete(sqlite3_vfs*, const char*, int)
{
    // Deleting is refused like writing; the remaining VFS calls below go straight to the system's
    // default VFS.
    return SQLITE_READONLY;
}
int rbAccess(sqlite3_vfs*, const char* name, int flags, int* out)
{
    return systemVfs()->xAccess(systemVfs(), name, flags, out);
}
int rbFullPathname(sqlite3_vfs*, const char* name, int n, char* out)
{
    return systemVfs()->xFullPathname(systemVfs(), name, n, out);
}
int rbRandomness(sqlite3_vfs*, int n, char* out)
{
    return systemVfs()->xRandomness(systemVfs(), n, out);
}
int rbSleep(sqlite3_vfs*, int us)
{
    return systemVfs()->xSleep(systemVfs(), us);
}
int rbCurrentTime(sqlite3_vfs*, double* t)
{
    return systemVfs()->xCurrentTime(systemVfs(), t);
}
int rbGetLastError(sqlite3_vfs*, int n, char* out)
{
    return systemVfs()->xGetLastError ? systemVfs()->xGetLastError(systemVfs(), n, out) : 0;
}

const char* rolledBackVfs()
{
    // Registered once, on the first call, through a function-local static whose initialisation C++
    // runs only once. The sqlite3_vfs itself is static because SQLite keeps a pointer to it. The 0
    // keeps the system VFS as the default for every other connection.
    static const char* const name = [] {
        static sqlite3_vfs vfs;
        vfs.iVersion = 1;
        vfs.szOsFile = int(sizeof(RolledBackFile));
        vfs.mxPathname = systemVfs()->mxPathname;
        vfs.zName = "lexorin-rolledback";
        vfs.xOpen = rbOpen;
        vfs.xDelete = rbDelete;
        vfs.xAccess = rbAccess;
        vfs.xFullPathname = rbFullPathname;
        vfs.xRandomness = rbRandomness;
        vfs.xSleep = rbSleep;
        vfs.xCurrentTime = rbCurrentTime;
        vfs.xGetLastError = rbGetLastError;
        sqlite3_vfs_register(&vfs, 0);
        return vfs.zName;
    }();
    return name;
}
} // namespace

// The journal's layout is SQLite's: a header (magic, record count, checksum
// seed, original page count, sector size, page size) padded to the sector
// size, then records of page number, old content and checksum; a journal
// synced more than once has further headers, each at a sector boundary.
Journal Journal::read(const QString& path)
{
    // A journal that cannot be opened gives the default Journal. readable and complete become true
    // only once the first header passes its checks. complete turns false again at the first bad or
    // missing record, and pages read before that one are kept.
    Journal journal;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return journal;
    struct stat st;
    // Anything but a regular file counts as size 0, so none of its content is read.
    const qint64 size = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? st.st_size : 0;
    static const char magic[8] = {char(0xd9), char(0xd5), char(0x05), char(0xf9),
                                  char(0x20), char(0xa1), char(0x63), char(0xd7)};
    qint64 header = 0;
    std::uint32_t sectorSize = 0;
    bool done = false;
    std::vector<char> block;
    // 28 bytes are the header fields named above: 8 of magic and five numbers of 4 bytes each.
    while (!done && header + 28 <= size) {
        char h[28];
        // After the first header, anything else ends the journal.
        if (!readAt(fd, h, 28, header) || std::memcmp(h, magic, 8) != 0)
            break;
        std::uint32_t records = bigEndian(h + 8, 4);
        const std::uint32_t seed = bigEndian(h + 12, 4);
        // Only the first header gives the page count and sizes; later headers give their own
        // record count and checksum seed.
        if (header == 0) {
            journal.originalPages = bigEndian(h + 16, 4);
            sectorSize = bigEndian(h + 20, 4);
            journal.pageSize = bigEndian(h + 24, 4);
            if (!powerOfTwoIn(sectorSize, 32, 65536) || !powerOfTwoIn(journal.pageSize, 512, 65536))
                break;
            journal.readable = journal.complete = true;
        }
        const qint64 recordSize = qint64(journal.pageSize) + 8;
        qint64 offset = header + sectorSize;
        // A count of all ones is taken from the file's size: 12320 bytes after the header, with
        // 4096-byte pages and so 4104-byte records, give 3 records.
        if (records == 0xffffffff)
            records = std::uint32_t(std::max<qint64>(0, size - offset) / recordSize);
        // Read a block of records at a time, checked as SQLite checks them
        // before it plays one back.
        const qint64 perBlock = std::max<qint64>(1, (qint64(1) << 20) / recordSize);
        for (qint64 left = records; left > 0 && !done;) {
            // Records are read in blocks of about 1 MiB: with 4104-byte records, 255 a time.
            qint64 n = std::min(perBlock, left);
            if (offset + n * recordSize > size)
                n = (size - offset) / recordSize;
            block.resize(size_t(n * recordSize));
            if (n <= 0 || !readAt(fd, block.data(), n * recordSize, offset)) {
                journal.complete = false;
                done = true;
                break;
            }
            for (qint64 i = 0; i < n; ++i, offset += recordSize, --left) {
                const char* record = block.data() + i * recordSize;
                const char* page = record + 4;
                std::uint32_t sum = seed;
                // The checksum is the seed plus every 200th byte counted down from pageSize - 200:
                // for 4096-byte pages, bytes 3896, 3696, ... 96, 20 bytes in all.
                for (qint64 j = qint64(journal.pageSize) - 200; j > 0; j -= 200)
                    sum += static_cast<unsigned char>(page[j]);
                const std::uint32_t pageNumber = bigEndian(record, 4);
                // Page 0 does not exist, and a record that fails its checksum ends the journal, as
                // in SQLite's own playback.
                if (pageNumber == 0 || sum != bigEndian(page + journal.pageSize, 4)) {
                    journal.complete = false;
                    done = true;
                    break;
                }
                // emplace keeps the first record of a page, the oldest content, which is what
                // undoing the write must restore; later copies of that page are ignored. Page 1 is
                // also kept whole in firstPage.
                if (journal.pages.emplace(pageNumber, offset + 4).second && pageNumber == 1)
                    journal.firstPage = QByteArray(page, journal.pageSize);
            }
        }
        // The next header starts at the next sector boundary.
        header = offset == 0 ? 0 : ((offset - 1) / sectorSize + 1) * sectorSize;
        // A header that counts no records ends the reading.
        if (records == 0)
            break;
    }
    ::close(fd);
    return journal;
}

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
    case Access::RolledBack:
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = "file:" + QUrl::toPercentEncoding(path, "/") + "?immutable=1";
        break;
    }
    const int rc = sqlite3_open_v2(name.constData(), &db_, flags,
                                   access == Access::RolledBack ? rolledBackVfs() : nullptr);
    if (rc != SQLITE_OK) {
        // The message is taken before sqlite3_close, because it comes from the handle that
        // sqlite3_open_v2 can leave behind even when it fails.
        const std::string cause = describe(db_, rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw Error(rc, cause);
    }
    sqlite3_busy_timeout(db_, busyTimeoutMs);
}

std::unique_ptr<Database> Database::walSnapshot(const QString& path)
{
    // The file and its log are copied into a temporary directory, so the original is never
    // written: opening a WAL database writes to its files.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw Error(SQLITE_CANTOPEN, "no temporary directory to read the file in: " + dir.errorString().toStdString());
    const QString copy = dir.filePath(QStringLiteral("snapshot.sqlite3"));
    const QString suffix = QStringLiteral("-wal");
    // The log first: frames it gains meanwhile are ignored for a file that
    // does not hold them yet, while a file copied first could miss pages
    // that a checkpoint has moved out of the log.
    for (const QString& from : {path + suffix, path}) {
        QFile source(from);
        const QString to = from == path ? copy : copy + suffix;
        if (!source.copy(to))
            throw Error(SQLITE_CANTOPEN, "the file " + from.toStdString() + " cannot be read: "
                                             + source.errorString().toStdString());
        // The copies took the permissions of a read-only original.
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
    }
    QByteArray image;
    {
        // Busy timeout 0: no other connection uses the private copy.
        Database recovered(copy, 0);
        // Into the file and out of WAL mode, which memory cannot hold.
        recovered.exec("PRAGMA journal_mode = DELETE");
        // Reading the schema makes the connection open the copy and take in its log.
        recovered.exec("SELECT count(*) FROM sqlite_schema");
        sqlite3_int64 size = 0;
        unsigned char* bytes = sqlite3_serialize(recovered.db_, "main", &size, 0);
        // No pages: an empty database, which has no image.
        if (!bytes && size > 0)
            recovered.fail(SQLITE_NOMEM);
        image = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
        sqlite3_free(bytes);
    }
    auto db = std::make_unique<Database>(QStringLiteral(":memory:"), 0);
    // An empty file gives an empty in-memory database.
    if (image.isEmpty())
        return db;
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(image.size()) + 1));
    if (!bytes)
        db->fail(SQLITE_NOMEM);
    std::memcpy(bytes, image.constData(), size_t(image.size()));
    // FREEONCLOSE hands the buffer to SQLite, which frees it when the connection closes; READONLY
    // refuses writes to the image.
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
    // A statement taken from idle_ is removed from it, so two Statements with the same SQL open at
    // once each get their own prepared statement.
    if (const auto it = idle_.find(std::string_view(sql)); it != idle_.end()) {
        sqlite3_stmt* stmt = it->second;
        idle_.erase(it);
        return stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    // PERSISTENT because statements are kept in idle_ for reuse. On failure, whatever was prepared
    // is finalised before fail() throws.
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
    // The key views the statement's own SQL text, which lives as long as the statement does. When
    // an equal text is already idle, this one is finalised, so at most one statement per text
    // waits.
    if (!sql || !idle_.emplace(std::string_view(sql), stmt).second)
        sqlite3_finalize(stmt);
}

void Database::exec(const char* sql)
{
    // exec() keeps no statement in idle_ and may run several statements in one string.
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
    // fail() throws, so step() returns only true or false.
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
    // A NULL column gives a null QString.
    return data ? QString::fromUtf8(data, size) : QString();
}

std::int64_t Statement::integer(int column) const
{
    // SQLite converts other types to an integer; NULL gives 0.
    return sqlite3_column_int64(stmt_, column);
}

Transaction::Transaction(Database& db) : db_(db), nested_(sqlite3_get_autocommit(db.handle()) == 0)
{
    Statement(db_, nested_ ? "SAVEPOINT nested" : "BEGIN IMMEDIATE").run();
}

Transaction::~Transaction()
{
    // Nothing to undo after a successful commit.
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
    // open_ turns false only after the commit ran without throwing, so a failed COMMIT or RELEASE
    // still rolls back in the destructor.
    open_ = false;
}

} // namespace sqlite
