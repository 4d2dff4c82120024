// The references of the store benchmarks: SQLite used directly, on an open
// connection, with the durability the profile stores promise (synchronous
// FULL) in their journal mode (the rollback journal, truncated at commit),
// or in another mode for comparison.
#pragma once

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace bench {

class RawDatabase {
public:
    static constexpr const char* storesMode = "TRUNCATE";

    explicit RawDatabase(const QString& path, const char* journalMode = storesMode)
    {
        if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK)
            fail();
        sqlite3_busy_timeout(db_, 5000);
        exec((std::string("PRAGMA journal_mode = ") + journalMode).c_str());
        exec("PRAGMA synchronous = FULL");
    }
    ~RawDatabase() { sqlite3_close(db_); }
    sqlite3* handle() const { return db_; }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    void exec(const char* sql)
    {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }

    // Prepares sql, binds the texts to ?1, ?2, ... and calls row() for
    // every row.
    template <class Row>
    void query(const char* sql, std::initializer_list<QByteArray> texts, Row row)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK)
            fail();
        int i = 0;
        for (const QByteArray& t : texts)
            sqlite3_bind_text(st, ++i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            row(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE)
            fail();
    }
    void run(const char* sql, std::initializer_list<QByteArray> texts)
    {
        query(sql, texts, [](sqlite3_stmt*) {});
    }

    // One durable commit: a row written in its own write transaction.
    void durableCommit(std::int64_t n)
    {
        exec("BEGIN IMMEDIATE");
        run("INSERT OR REPLACE INTO reference(k, v) VALUES ('k', ?1)", {QByteArray::number(n)});
        exec("COMMIT");
    }
    void makeReferenceTable() { exec("CREATE TABLE IF NOT EXISTS reference(k TEXT PRIMARY KEY, v)"); }

private:
    [[noreturn]] void fail() { throw std::runtime_error(std::string("sqlite: ") + sqlite3_errmsg(db_)); }
    sqlite3* db_ = nullptr;
};

} // namespace bench
