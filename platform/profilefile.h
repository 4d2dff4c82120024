// The file behind the profile stores: which file the path names, whether
// it is ours, what a crash or another program left in or beside it, and the
// connections of this thread to it. Profile (profile.h) is the stores'
// interface on top of it.
#pragma once

#include "sqlitedatabase.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <sys/stat.h>

namespace profilefile {

constexpr int busyTimeoutMs = 5000;

// Names go into messages quoted and cut to a readable length.
QString quoted(const QString& name);
[[noreturn]] void raise(const QString& message);

// The file is not taken, or not written: why, in words. The file was left
// as it is.
struct Refusal {
    QString cause;
};
// The file is taken but may not be written: why, in words.
struct Unwritable {
    QString cause;
};

// A database failure in words, for the file at path.
QString causeOf(const sqlite::Error& e, const QString& path);

// What the system says of the file the path names: a change that a
// connection did not make itself shows in it, even one that keeps SQLite's
// header counters (a copy put back with cp keeps the inode). Times in ns.
struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec mtime {};
    timespec ctime {};
    bool operator==(const FileState& o) const;
};
std::optional<FileState> fileStateOf(const QString& path);

// What a database file holds, read without writing to it: its schema,
// layout version and application id.
enum Content { Empty, Ours, Foreign };
struct Layout {
    Content content = Foreign;
    int version = 0;
    std::int64_t applicationId = 0;
};

// A connection of the layer to the database file. Between actions the path
// may come to name another file, or another program change the file: each
// action first makes sure that the connection works on the file as it is
// now, and that it is ours.
class Connection {
public:
    Connection(const QString& path, const QString& storeName);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite::Database& db() { return *db_; }
    const QString& path() const { return path_; }
    bool readOnly() const { return !unwritable_.isNull(); }
    // Why a write fails on a read-only connection.
    const QString& unwritableCause() const { return unwritable_; }
    bool inTransaction() const;

    // The path names the file as this connection last left it.
    bool unchanged() const;
    // Before an action outside a transaction: a file replaced or changed
    // underneath in a way that SQLite would not see is opened afresh.
    void ensureCurrent(const QString& storeName);
    // Inside a write transaction just begun: the same, under the lock; a
    // commit of another program is followed when the file still reads as
    // when the connection opened it. False when the connection must be
    // opened afresh and the transaction begun again.
    bool confirmUnderLock();
    // After each transaction of its own.
    void noteOwnState();
    // Opens the file the path names now, in place of the old one; on
    // failure the old connection stays.
    void reopen(const QString& storeName) { open(storeName); }

    // Writes (insertions and updates) and deletions in entry on which
    // their condition holds fail (for tests); an empty one fails nothing.
    void failWritesWhere(const QString& onWrite, const QString& onDelete);

private:
    // What a look at the path found before anything opened it for writing.
    struct Look {
        std::optional<FileState> before;
        bool readOnlyFile = false;
        // The file read as it is or as it will be; none when it is empty.
        std::unique_ptr<sqlite::Database> reader;
        Layout layout;
        bool rollBack = false; // an interrupted write of the file's own waits
        std::optional<FileState> journal; // as read, when it was found live
    };

    void open(const QString& storeName);
    Look look(const QString& storeName);
    void requireWhole(const Look& seen, const QString& storeName);
    bool adopt(Look& seen, const QString& storeName);
    void take(std::unique_ptr<sqlite::Database> db, const QString& unwritableCause,
              const std::optional<FileState>& state);
    std::unique_ptr<sqlite::Database> openWritable(const QString& storeName, const Look& seen);

    QString path_;
    std::unique_ptr<sqlite::Database> db_;
    QString unwritable_; // null: writable
    // The file as this connection last left it, and what it keeps of the
    // file's header.
    std::optional<FileState> state_;
    QByteArray kept_;
};

// A write transaction of the layer, or a savepoint inside one. At the top
// level it begins on the file that the path names now, as it is, holding
// our layout.
class WriteTransaction {
public:
    WriteTransaction(Connection& connection, const QString& storeName);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void commit();

private:
    Connection& connection_;
    std::optional<sqlite::Transaction> tx_;
};

// The connection for the store's action: the one kept for the file the
// data directory's path names, as long as that file is unchanged; else a
// new one. A read-only file is always opened afresh.
std::shared_ptr<Connection> connect(const QString& storeName);

// The data directory ($LEXORIN_DATA_DIR, else $XDG_DATA_HOME/lexorin when
// that is absolute, else ~/.local/share/lexorin) and the database file in it.
QString dataDirectory();
QString databasePath();
// Raises AccessError when the variable that names the data directory does
// not name it in a way that can be followed here.
void requireNamedDataDirectory(const QString& storeName);

// False when the database file is certainly not there: the path or one of
// its directories does not exist.
bool databaseMayExist();

// When the file holds no store any more, it goes with its journal, and the
// data directory with them when nothing else is left in it; checked and
// done under the write lock, so a store that another program makes
// meanwhile stays. The connection is closed.
void removeWhenEmpty(std::shared_ptr<Connection> connection, const QString& storeName);
// Where the file is not, what a stop in the middle of removing it left: a
// journal, and with it the data directory when nothing else is in it.
void removeLeftovers();

// For tests: from now on every write to table entry of the database file at
// path for which condition holds (SQL on the new row, e.g.
// "NEW.key_folded = 'tests'") fails with "disk full (simulated)", on every
// connection of this thread to that file, open now or later. Nothing is
// put into the file.
void failWritesWhere(const QString& path, const QString& condition);
// The same for deletions from entry, the condition on the old row (OLD.*).
void failDeletesWhere(const QString& path, const QString& condition);
void stopFailingWrites(const QString& path);

} // namespace profilefile
