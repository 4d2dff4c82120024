// A small RAII layer over the SQLite C API: a connection, prepared
// statements with bound parameters only, and write transactions.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite {

// Any SQLite failure: the result code and the cause in words (with the
// system's error when SQLite saw one).
class Error : public std::runtime_error {
public:
    Error(int code, const std::string& cause) : std::runtime_error(cause), code_(code) {}
    int code() const { return code_; }
    // SQLITE_BUSY: another connection held the lock past the busy timeout.
    bool busy() const;
    // SQLITE_READONLY: a write on a connection or file that allows none.
    bool readOnly() const;
    // A write that needs a new file beside the database in a directory
    // that may not be written.
    bool readOnlyDirectory() const;

private:
    int code_;
};

class Database {
public:
    enum class Access {
        ReadWrite, // created when missing
        ReadOnly,
        Immutable, // read-only, no locks and no companion files: for a file
                   // that nobody changes while it is open
        RolledBack, // as Immutable, but read as it will be once the write
                    // interrupted in its journal is rolled back: the pages
                    // that the journal holds are read from it, and nothing
                    // is written or copied
    };
    // The open itself reads nothing: a damaged file shows with the first
    // statement.
    Database(const QString& path, int busyTimeoutMs, Access access = Access::ReadWrite);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A database file read as it and its WAL log stand, without changing
    // either or making files beside them: both are copied aside, the log's
    // frames are taken into the copy there, and the result is held in
    // memory, read-only.
    static std::unique_ptr<Database> walSnapshot(const QString& path);

    // Runs SQL without parameters (pragmas, schema).
    void exec(const char* sql);

    [[noreturn]] void fail(int rc) const;
    sqlite3* handle() const { return db_; }

private:
    friend class Statement;
    // A statement prepared once serves every later use of the same SQL
    // while the connection lives; one in use is not handed out twice.
    sqlite3_stmt* acquire(const char* sql);
    void release(sqlite3_stmt* stmt);

    sqlite3* db_ = nullptr;
    // Idle statements by their SQL text (kept by the statement itself).
    std::unordered_map<std::string_view, sqlite3_stmt*> idle_;
};

// What a rollback journal holds, read as SQLite plays it back: its first
// header, and where each page's old content lies in it. Records after the
// first one whose checksum fails are not played back, nor listed here.
struct Journal {
    bool readable = false; // a header SQLite would play back
    bool complete = false; // every record it announces is there and sound
    std::uint32_t pageSize = 0;
    std::uint32_t originalPages = 0; // the file's size before the write
    std::map<std::uint32_t, std::int64_t> pages; // page number -> offset of its image
    QByteArray firstPage; // the old page 1, when the journal holds it

    static Journal read(const QString& path);
};

class Statement {
public:
    Statement(Database& db, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are numbered from 1, as in "?1".
    Statement& bind(int index, const QString& text);
    Statement& bind(int index, std::int64_t value);

    // Next row: true while there is one.
    bool step();
    // Runs a statement that returns no rows.
    void run();

    bool isInteger(int column) const;
    QString text(int column) const;
    std::int64_t integer(int column) const;

private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE: takes the write lock at once (waiting up to the busy
// timeout), so that a write never fails halfway for a lock. Rolled back
// unless committed. Inside another transaction it is a savepoint, so a
// group of writes can be made all-or-nothing by an outer transaction.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    // A savepoint inside a transaction opened elsewhere.
    bool nested() const { return nested_; }

private:
    Database& db_;
    bool open_ = true;
    bool nested_ = false;
};

} // namespace sqlite
