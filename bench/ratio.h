// Goals stated as a ratio to a reference measured in the same run: the two
// are timed alternately, so both see the same machine load, and the ratio
// of their medians is printed against the goal when the program ends.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Ratio {
    std::string what;      // the measured step
    std::string reference; // what it is measured against
    double goal;           // 0: shown for comparison only
    double us = 0;
    double referenceUs = 0;
};

inline std::vector<Ratio>& ratios()
{
    static std::vector<Ratio> all;
    return all;
}

// Microseconds that fn takes.
template <class Fn>
double timeUs(Fn&& fn)
{
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Collects the times of one benchmark; record() keeps the medians, shows
// them as counters and reports the step's time to Google Benchmark.
class Comparison {
public:
    Comparison(benchmark::State& state, Ratio ratio) : state_(state), ratio_(std::move(ratio)) {}

    void step(double us)
    {
        us_.push_back(us);
        state_.SetIterationTime(us / 1e6);
    }
    void reference(double us) { referenceUs_.push_back(us); }

    // A second comparison of the same benchmark names its counters with a
    // suffix of its own.
    void record(const std::string& counterSuffix = {})
    {
        ratio_.us = median(us_);
        ratio_.referenceUs = median(referenceUs_);
        state_.counters["median_us" + counterSuffix] = ratio_.us;
        state_.counters["reference_us" + counterSuffix] = ratio_.referenceUs;
        state_.counters["ratio" + counterSuffix] = ratio_.referenceUs > 0 ? ratio_.us / ratio_.referenceUs : 0;
        ratios().push_back(ratio_);
    }

private:
    benchmark::State& state_;
    Ratio ratio_;
    std::vector<double> us_;
    std::vector<double> referenceUs_;
};

// One line per goal; Google Benchmark may run a benchmark more than once,
// and then the last run counts.
inline void printRatios()
{
    std::vector<Ratio> last;
    for (auto it = ratios().rbegin(); it != ratios().rend(); ++it) {
        if (std::none_of(last.begin(), last.end(),
                         [&](const Ratio& r) { return r.what == it->what && r.reference == it->reference; }))
            last.push_back(*it);
    }
    std::reverse(last.begin(), last.end());
    for (const Ratio& r : last) {
        const double ratio = r.referenceUs > 0 ? r.us / r.referenceUs : 0;
        std::printf("%s: %.1f us / %s: %.1f us = %.2f", r.what.c_str(), r.us, r.reference.c_str(), r.referenceUs,
                    ratio);
        if (r.goal > 0)
            std::printf(" (goal <= %g: %s)", r.goal, ratio <= r.goal ? "met" : "NOT met");
        std::printf("\n");
    }
}

} // namespace bench
