// One drill judgement and the next question: the store writes of the
// judgement, the module binding and the lookup of the next word, as the
// user's click drives them. Reports the median and 99th percentile of the
// single steps besides Google Benchmark's mean.
#include "adrill.h"
#include "avars.h"
#include "avocwdw.h"
#include "messagebox.h"
#include "profile.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

const QString user = QStringLiteral("Bench");

void report(benchmark::State& state, std::vector<double>& micros)
{
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) { return micros[static_cast<std::size_t>(q * double(micros.size() - 1))]; };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
}

// judgement: 5491 "&Correct", 5492 "&Incorrect", 5493 "i&Gnore".
void judgeAndNext(benchmark::State& state, std::uint32_t judgement, std::uint32_t range)
{
    QTemporaryDir dir;
    qputenv("LEXORIN_DATA_DIR", dir.path().toUtf8());
    QString failure;
    setMessageBoxHook([&failure](const MessageBoxCall& call) {
        if (call.severity == MsgSeverity::Error)
            failure = call.text;
        return MsgResult::Ok;
    });
    {
        Profile score(QString::fromUtf8(lexrnsco_ini));
        for (const char* key : {"Tests", "Correct", "Answered", "Cheat"})
            score.addOrReplaceElementWithKey(QString::fromUtf8(key), 0, user);
        score.addOrReplaceElementWithKey(QStringLiteral("LastRange"), std::int32_t(firstRangeNumber), user);
        score.addOrReplaceElementWithKey(QStringLiteral("Tabulate"), 1, user);
    }
    auto* main = new AVocabularyWindow(2062, QStringLiteral("-u") + user);
    main->loadContents(nullptr);
    auto* drill = new ADrillWindow(2144 + range, main, 1, range);
    auto* ok = drill->findChild<QPushButton*>(QStringLiteral("5488"));
    auto* judge = drill->findChild<QPushButton*>(QString::number(judgement));
    if (!failure.isEmpty() || !ok || !judge) {
        // Timing a drill that could not load its words would measure nothing.
        state.SkipWithError(failure.isEmpty() ? "the drill window was not built" : qPrintable(failure));
        delete main;
        setMessageBoxHook({});
        qunsetenv("LEXORIN_DATA_DIR");
        return;
    }

    std::vector<double> micros;
    for (auto _ : state) {
        ok->click(); // reveal: not part of what is measured
        const auto start = std::chrono::steady_clock::now();
        judge->click();
        const auto end = std::chrono::steady_clock::now();
        const double us = std::chrono::duration<double, std::micro>(end - start).count();
        micros.push_back(us);
        state.SetIterationTime(us / 1e6);
    }
    report(state, micros);

    delete main;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMessageBoxHook({});
    qunsetenv("LEXORIN_DATA_DIR");
}

void BM_DrillCorrectNext(benchmark::State& state) { judgeAndNext(state, 5491, 0); }
void BM_DrillIncorrectNext(benchmark::State& state) { judgeAndNext(state, 5492, 0); }
void BM_DrillIgnoreNext(benchmark::State& state) { judgeAndNext(state, 5493, 0); }
void BM_DrillIncorrectNextModule2(benchmark::State& state) { judgeAndNext(state, 5492, 52); }

BENCHMARK(BM_DrillCorrectNext)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrillIncorrectNext)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrillIgnoreNext)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrillIncorrectNextModule2)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The modules are built beside the programs, not beside the benchmarks.
    if (qEnvironmentVariableIsEmpty("LEXORIN_MODULE_PATH"))
        qputenv("LEXORIN_MODULE_PATH", LEXORIN_BIN_DIR);
    // The offscreen platform's chatter would drown the table.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
