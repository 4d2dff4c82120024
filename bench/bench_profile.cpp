// Cost of the profile stores in the trainer's access patterns: every
// access makes its Profile object, works and lets it go, while the
// connection to the database file stays open. Writes are measured against
// a durable commit on an open raw SQLite connection in the same directory.
#include "avars.h"
#include "profile.h"
#include "profilefile.h"
#include "ranges.h"
#include "ratio.h"
#include "rawdb.h"
#include "userrecord.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A write through a Profile object is one durable commit and little more.
constexpr double goal = 1.5; // Profile object + durable write / one durable commit

const QString user = QStringLiteral("Ann");
const QString tests = QString::fromLatin1(userrecord::tests);

// The stores live in a data directory of their own, filled like a user's.
class DataDir {
public:
    DataDir()
    {
        qputenv("LEXORIN_DATA_DIR", dir_.path().toUtf8());
        Profile levels(stores::levels);
        for (std::uint32_t range = 0; range < ranges::count; range += 2)
            levels.addOrReplaceElementWithKey(rangelevel::key(ranges::numberOf(range)), 1, user);
        Profile scores(stores::scores);
        scores.addOrReplaceElementWithKey(tests, 3, user);
    }
    ~DataDir() { qunsetenv("LEXORIN_DATA_DIR"); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

void openReadClose(benchmark::State& state)
{
    DataDir data;
    for (auto _ : state) {
        Profile scores(stores::scores);
        if (scores.containsApplication(user))
            benchmark::DoNotOptimize(scores.integerWithKey(tests, user));
    }
}
BENCHMARK(openReadClose)->Unit(benchmark::kMicrosecond);

void openWriteClose(benchmark::State& state)
{
    DataDir data;
    bench::RawDatabase raw(data.path() + QStringLiteral("/reference.sqlite3"));
    raw.makeReferenceTable();
    bench::Comparison comparison(state, {"Profile object + durable write", "one durable commit", goal});
    std::int32_t n = 0;
    for (auto _ : state) {
        comparison.step(bench::timeUs([&] {
            Profile scores(stores::scores);
            scores.addOrReplaceElementWithKey(tests, ++n, user);
        }));
        comparison.reference(bench::timeUs([&] { raw.durableCommit(n); }));
    }
    comparison.record();
}
BENCHMARK(openWriteClose)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What every write adds to notice a file changed underneath: the file's
// state before the write, under its lock and after it, and the header's
// counters read once through the connection's handle.
void fileChecksOfOneWrite(benchmark::State& state)
{
    DataDir data;
    const QString path = data.path() + QStringLiteral("/reference.sqlite3");
    bench::RawDatabase raw(path);
    raw.makeReferenceTable();
    sqlite3_file* file = nullptr;
    sqlite3_file_control(raw.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file);
    bench::Comparison comparison(state, {"file checks of one write", "one durable commit", 0.05});
    std::int32_t n = 0;
    char header[16];
    for (auto _ : state) {
        comparison.step(bench::timeUs([&] {
            for (int i = 0; i < 3; ++i)
                benchmark::DoNotOptimize(profilefile::fileStateOf(path));
            benchmark::DoNotOptimize(file->pMethods->xRead(file, header, 16, 24));
        }));
        comparison.reference(bench::timeUs([&] { raw.durableCommit(++n); }));
    }
    comparison.record();
}
// Its iterations are counted, not sized by time: the time reported is the
// checks' alone (some 50 us), while each iteration also makes a durable
// commit (some 20 ms); sized to the checks' time, the run took minutes.
BENCHMARK(fileChecksOfOneWrite)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// The same read on a store that is already open: what making the Profile
// object costs is the difference to openReadClose.
void readOnOpenStore(benchmark::State& state)
{
    DataDir data;
    Profile scores(stores::scores);
    for (auto _ : state) {
        if (scores.containsApplication(user))
            benchmark::DoNotOptimize(scores.integerWithKey(tests, user));
    }
}
BENCHMARK(readOnOpenStore)->Unit(benchmark::kMicrosecond);

// The range iterator: for each of the 53 ranges, open the level store and
// read the range's level when the user and the key are there.
void rangeIteratorPass(benchmark::State& state)
{
    DataDir data;
    for (auto _ : state) {
        int levels = 0;
        for (std::uint32_t range = 0; range < ranges::count; ++range) {
            Profile store(stores::levels);
            const QString key = rangelevel::key(ranges::numberOf(range));
            if (store.containsApplication(user) && store.containsKeyName(key, user))
                levels += store.integerWithKey(key, user);
        }
        benchmark::DoNotOptimize(levels);
    }
}
BENCHMARK(rangeIteratorPass)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::printRatios();
    return 0;
}
