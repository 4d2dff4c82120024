// One use of a word database module as the trainer makes it for every
// question: load the module, bind the operation by ordinal, call it once,
// unload. The second module's use is measured against the first's in the
// same run, the two alternating so that both see the same machine load;
// the ratio of their medians is printed with its goal.
#include "avocab.h"
#include "dynamiclibrary.h"

#include <QByteArray>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double goal = 1.5; // lxrnatw2 use / lxrnatw1 use

double median(std::vector<double>& v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The drill's next word by index (ordinals 5 and 6).
void lookupWord(const char* module, std::uint32_t ordinal, std::uint32_t range, std::uint32_t word)
{
    ProcedureAddress<LOOKUPType> lookupFn(ordinal, module);
    char word_data[avocab_word_size];
    char defn_data[avocab_defn_size];
    lookupFn(range, word, word_data, defn_data);
    benchmark::DoNotOptimize(word_data);
    benchmark::DoNotOptimize(defn_data);
}

// A missed word's definition, found by its spelling (ordinals 7 and 8).
void lookupByWord(const char* module, std::uint32_t ordinal, std::uint32_t range, const char* word)
{
    ProcedureAddress<LOOKUP2Type> lookupFn2(ordinal, module);
    char defn_data[avocab_defn_size];
    lookupFn2(range, word, defn_data, avocab_range_words);
    benchmark::DoNotOptimize(defn_data);
}

struct Ratio {
    std::string name;
    double module1Us;
    double module2Us;
};
std::vector<Ratio> ratios;

template <class Use1, class Use2>
void compare(benchmark::State& state, const char* name, Use1 use1, Use2 use2)
{
    std::vector<double> us1;
    std::vector<double> us2;
    std::uint32_t i = 0;
    auto timed = [](auto use, std::uint32_t n) {
        const auto start = std::chrono::steady_clock::now();
        use(n);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        // Each goes first every other time, so neither pays for the other's unload.
        if (i % 2 == 0) {
            us1.push_back(timed(use1, i));
            us2.push_back(timed(use2, i));
        } else {
            us2.push_back(timed(use2, i));
            us1.push_back(timed(use1, i));
        }
        ++i;
    }
    const double m1 = median(us1);
    const double m2 = median(us2);
    state.counters["lxrnatw1_us"] = m1;
    state.counters["lxrnatw2_us"] = m2;
    state.counters["ratio"] = m1 > 0 ? m2 / m1 : 0;
    ratios.push_back({name, m1, m2});
}

// Word index and range vary so that every use reads other table entries.
void BM_ModuleUseLookupWord(benchmark::State& state)
{
    compare(
        state, "lookup_word", [](std::uint32_t i) { lookupWord("LXRNATW1", 5, i % 3, i % avocab_range_words); },
        [](std::uint32_t i) { lookupWord("LXRNATW2", 6, 3 + i % 50, i % avocab_range_words); });
}

// The last word of a range: the longest scan.
void BM_ModuleUseLookupByWord(benchmark::State& state)
{
    compare(
        state, "lookup_wordw", [](std::uint32_t) { lookupByWord("LXRNATW1", 7, 2, "antecede"); },
        [](std::uint32_t) { lookupByWord("LXRNATW2", 8, 52, "zephyr"); });
}

BENCHMARK(BM_ModuleUseLookupWord)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ModuleUseLookupByWord)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // The modules are built beside the programs, not beside the benchmarks.
    if (qEnvironmentVariableIsEmpty("LEXORIN_MODULE_PATH"))
        qputenv("LEXORIN_MODULE_PATH", LEXORIN_BIN_DIR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Google Benchmark may run a benchmark more than once; the last run counts.
    std::vector<Ratio> last;
    for (auto it = ratios.rbegin(); it != ratios.rend(); ++it) {
        if (std::none_of(last.begin(), last.end(), [&](const Ratio& r) { return r.name == it->name; }))
            last.push_back(*it);
    }
    std::reverse(last.begin(), last.end());
    for (const Ratio& r : last) {
        const double ratio = r.module1Us > 0 ? r.module2Us / r.module1Us : 0;
        std::printf("one use, %s: lxrnatw2 %.1f us / lxrnatw1 %.1f us = %.2f (goal <= %.1f: %s)\n", r.name.c_str(),
                    r.module2Us, r.module1Us, ratio, goal, ratio <= goal ? "met" : "NOT met");
    }
    return 0;
}
