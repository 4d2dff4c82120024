// The open after a crash: a database of 16,000 users beside the hot journal
// of a large deletion that was killed before it ended. Each open runs in a
// process of its own, so that its peak memory is its own; the file and
// journal are put back before each. Goals: the open with the hot journal
// takes no longer than a normal open of the same file plus twice SQLite's
// own rollback of the same journal, and its peak memory is at most 1.3
// times a normal open's.
#include "profile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double timeGoal = 1.0;   // hot open / (normal open + 2 x rollback)
constexpr double memoryGoal = 1.3; // hot open's peak / normal open's peak
constexpr int users = 16000;
constexpr int rounds = 5;

void exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite: ") + (error ? error : "?"));
}

// The peak resident memory of this process, in kB.
long peakKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// In the child: one open, printed as "<microseconds> <peak kB>".
int openOnce(const char* dir, const std::string& how)
{
    const auto start = std::chrono::steady_clock::now();
    if (how == "layer") {
        qputenv("LEXORIN_DATA_DIR", dir);
        Profile scores(QStringLiteral("LXRNWSCO.INI"));
        if (!scores.containsApplication(QStringLiteral("User00001")))
            return 1;
    } else {
        // SQLite's own rollback: the first read of a plain connection.
        sqlite3* db = nullptr;
        if (sqlite3_open((std::string(dir) + "/profiles.sqlite3").c_str(), &db) != SQLITE_OK)
            return 1;
        exec(db, "SELECT count(*) FROM sqlite_schema");
        sqlite3_close(db);
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    std::printf("%.0f %ld\n", us, peakKb());
    return 0;
}

struct Run {
    double us;
    long kb;
};

Run runChild(const QString& self, const QString& dir, const char* how)
{
    const std::string command = (self + " --open " + dir + " " + how).toStdString();
    FILE* out = ::popen(command.c_str(), "r");
    Run run {0, 0};
    if (!out || std::fscanf(out, "%lf %ld", &run.us, &run.kb) != 2)
        throw std::runtime_error("the open failed: " + command);
    ::pclose(out);
    return run;
}

void copyFiles(const QString& from, const QString& to)
{
    for (const QString& name : QDir(to).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(to + "/" + name);
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden))
        QFile::copy(from + "/" + name, to + "/" + name);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The clean file: the stores of 16,000 users written by the layer's schema.
void makeClean(const QString& dir)
{
    qputenv("LEXORIN_DATA_DIR", dir.toUtf8());
    {
        Profile scores(QStringLiteral("LXRNWSCO.INI"));
        Profile levels(QStringLiteral("LXRNWLVL.INI"));
        Profile missed(QStringLiteral("LXRNWMST.INI"));
    }
    sqlite3* db = nullptr;
    sqlite3_open((dir + "/profiles.sqlite3").toUtf8().constData(), &db);
    exec(db, "BEGIN");
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO entry VALUES (?1, ?2, ?3, 'Integer', ?4, lower(?1), lower(?2), lower(?3))",
                       -1, &st, nullptr);
    const auto put = [&](const char* store, const std::string& app, const std::string& key, int value) {
        sqlite3_bind_text(st, 1, store, -1, SQLITE_STATIC);
        sqlite3_bind_text(st, 2, app.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, value);
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    char name[16];
    for (int u = 1; u <= users; ++u) {
        std::snprintf(name, sizeof name, "User%05d", u);
        for (const char* key : {"Tests", "Correct", "Answered", "LastRange", "Cheat", "Tabulate"})
            put("LXRNWSCO.INI", name, key, 1);
        for (int range = 4896; range < 4896 + 10; ++range)
            put("LXRNWLVL.INI", name, std::to_string(range), 1);
        put("LXRNWMST.INI", name, "abase", 2);
    }
    sqlite3_finalize(st);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

int stopAtCommit(void*)
{
    ::_exit(0);
}

// A deletion of two stores killed before it commits: its journal is hot.
void crash(const QString& dir)
{
    const pid_t child = ::fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open((dir + "/profiles.sqlite3").toUtf8().constData(), &db);
        exec(db, "PRAGMA journal_mode = TRUNCATE; PRAGMA synchronous = FULL");
        sqlite3_commit_hook(db, stopAtCommit, nullptr);
        exec(db, "DELETE FROM entry WHERE store_folded IN ('lxrnwlvl.ini', 'lxrnwmst.ini')");
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--open")
        return openOnce(argv[2], argv[3]);
    const QString self = QFile::decodeName(argv[0]);
    QTemporaryDir root;
    const QString clean = root.filePath("clean"), crashed = root.filePath("crashed"), work = root.filePath("work");
    for (const QString& d : {clean, crashed, work})
        QDir().mkpath(d);
    makeClean(clean);
    copyFiles(clean, crashed);
    crash(crashed);
    const QByteArray journal = [&] {
        QFile f(crashed + "/profiles.sqlite3-journal");
        return f.open(QIODevice::ReadOnly) ? f.read(1) : QByteArray();
    }();
    if (journal.isEmpty() || journal[0] == 0) {
        std::fprintf(stderr, "the killed deletion left no hot journal\n");
        return 1;
    }
    std::printf("file %.1f MB, journal %.1f MB\n", QFileInfo(crashed + "/profiles.sqlite3").size() / 1e6,
                QFileInfo(crashed + "/profiles.sqlite3-journal").size() / 1e6);

    std::vector<double> normal, hot, rollback, normalKb, hotKb;
    for (int i = 0; i < rounds; ++i) {
        copyFiles(clean, work);
        const Run n = runChild(self, work, "layer");
        copyFiles(crashed, work);
        const Run h = runChild(self, work, "layer");
        copyFiles(crashed, work);
        const Run r = runChild(self, work, "sqlite");
        normal.push_back(n.us);
        hot.push_back(h.us);
        rollback.push_back(r.us);
        normalKb.push_back(double(n.kb));
        hotKb.push_back(double(h.kb));
    }
    const double reference = median(normal) + 2 * median(rollback);
    const double timeRatio = median(hot) / reference;
    const double memoryRatio = median(hotKb) / median(normalKb);
    std::printf("open with a hot journal: %.1f ms / normal open %.1f ms + 2 x SQLite's own rollback %.1f ms = %.2f "
                "(goal <= %g: %s)\n",
                median(hot) / 1e3, median(normal) / 1e3, median(rollback) / 1e3, timeRatio, timeGoal,
                timeRatio <= timeGoal ? "met" : "NOT met");
    std::printf("peak memory of the open with a hot journal: %.1f MB / of a normal open: %.1f MB = %.2f "
                "(goal <= %g: %s)\n",
                median(hotKb) / 1024, median(normalKb) / 1024, memoryRatio, memoryGoal,
                memoryRatio <= memoryGoal ? "met" : "NOT met");
    return 0;
}
