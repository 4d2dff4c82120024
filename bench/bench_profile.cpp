// Cost of the profile stores in the trainer's access patterns: every
// access opens its store, works and closes it again.
#include "avars.h"
#include "profile.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The stores live in a data directory of their own, filled like a user's.
class DataDir {
public:
    DataDir()
    {
        qputenv("LEXORIN_DATA_DIR", dir_.path().toUtf8());
        Profile levels(QString::fromLatin1(lexrnlvl_ini));
        for (int range = 4896; range < 4949; range += 2)
            levels.addOrReplaceElementWithKey(QString::number(range), 1, "Ann");
        Profile scores(QString::fromLatin1(lexrnsco_ini));
        scores.addOrReplaceElementWithKey("Tests", 3, "Ann");
    }
    ~DataDir() { qunsetenv("LEXORIN_DATA_DIR"); }

private:
    QTemporaryDir dir_;
};

void openReadClose(benchmark::State& state)
{
    DataDir data;
    for (auto _ : state) {
        Profile scores(QString::fromLatin1(lexrnsco_ini));
        if (scores.containsApplication("Ann"))
            benchmark::DoNotOptimize(scores.integerWithKey("Tests", "Ann"));
    }
}
BENCHMARK(openReadClose);

void openWriteClose(benchmark::State& state)
{
    DataDir data;
    std::int32_t n = 0;
    for (auto _ : state) {
        Profile scores(QString::fromLatin1(lexrnsco_ini));
        scores.addOrReplaceElementWithKey("Tests", ++n, "Ann");
    }
}
BENCHMARK(openWriteClose);

// The same read on a store that is already open: what opening costs is
// the difference to openReadClose.
void readOnOpenStore(benchmark::State& state)
{
    DataDir data;
    Profile scores(QString::fromLatin1(lexrnsco_ini));
    for (auto _ : state) {
        if (scores.containsApplication("Ann"))
            benchmark::DoNotOptimize(scores.integerWithKey("Tests", "Ann"));
    }
}
BENCHMARK(readOnOpenStore);

// The range iterator: for each of the 53 ranges, open the level store and
// read the range's level when the user and the key are there.
void rangeIteratorPass(benchmark::State& state)
{
    DataDir data;
    for (auto _ : state) {
        int levels = 0;
        for (int range = 4896; range < 4949; ++range) {
            Profile store(QString::fromLatin1(lexrnlvl_ini));
            const QString key = QString::number(range);
            if (store.containsApplication("Ann") && store.containsKeyName(key, "Ann"))
                levels += store.integerWithKey(key, "Ann");
        }
        benchmark::DoNotOptimize(levels);
    }
}
BENCHMARK(rangeIteratorPass)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
