// One drill judgement and the next question as the user's click drives
// them: the store writes of the judgement, the module binding and the
// lookup of the next word. Measured against two durable commits on an open
// raw SQLite connection in the same directory, in the stores' journal mode
// (the goal), and in WAL mode (for the record of what keeping the file
// whole between actions costs).
#include "adrill.h"
#include "avars.h"
#include "avocwdw.h"
#include "lxids.h"
#include "messagebox.h"
#include "profile.h"
#include "ranges.h"
#include "rawdb.h"
#include "userrecord.h"
#include "windowbench.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

const QString user = QStringLiteral("Bench");
constexpr double goal = 1.5;

// missed: the word asked is in the user's missed words before the
// judgement (with a count that the judgement lowers but does not end).
void judgeAndNext(benchmark::State& state, std::uint32_t judgement, const char* judgementName, std::uint32_t range,
                  bool missed = false)
{
    QTemporaryDir dir;
    qputenv("LEXORIN_DATA_DIR", dir.path().toUtf8());
    QString failure;
    setMessageBoxHook([&failure](const MessageBoxCall& call) {
        if (call.severity == MsgSeverity::Error)
            failure = call.text;
        return MsgResult::Ok;
    });
    UserRecord(user).create({false, true});
    auto* main = new AVocabularyWindow(ids::win::main, QStringLiteral("-u") + user);
    main->loadContents(nullptr);
    auto* drill = new ADrillWindow(ids::win::firstDrill + range, main, 1, range);
    auto* ok = drill->findChild<QPushButton*>(QString::number(ids::cmd::drillOk));
    auto* judge = drill->findChild<QPushButton*>(QString::number(judgement));
    bench::RawDatabase raw(dir.path() + QStringLiteral("/reference.sqlite3"));
    raw.makeReferenceTable();
    bench::RawDatabase rawWal(dir.path() + QStringLiteral("/reference-wal.sqlite3"), "WAL");
    rawWal.makeReferenceTable();

    if (!failure.isEmpty() || !ok || !judge) {
        // Timing a drill that could not load its words would measure nothing.
        state.SkipWithError(failure.isEmpty() ? "the drill window was not built" : qPrintable(failure));
    } else {
        const std::string what = std::string(judgementName) + (missed ? " on a missed word" : "")
                                 + " + next question, range " + std::to_string(range + 1) + " ("
                                 + ranges::moduleName(range) + ")";
        bench::Comparison comparison(state, {what, std::string("two durable commits (") + raw.storesMode + ")", goal});
        bench::Comparison againstWal(state, {what, "two durable commits (WAL)", 0});
        std::int64_t n = 0;
        for (auto _ : state) {
            // Not part of what is measured: the word made a missed one, the
            // answer revealed.
            if (missed) {
                Profile mistakes(stores::missed);
                mistakes.addOrReplaceElementWithKey(drill->currentWordText(), std::int32_t(2), user);
            }
            ok->click();
            const double us = bench::timeUs([&] { judge->click(); });
            comparison.step(us);
            againstWal.step(us);
            comparison.reference(bench::timeUs([&] {
                raw.durableCommit(++n);
                raw.durableCommit(++n);
            }));
            againstWal.reference(bench::timeUs([&] {
                rawWal.durableCommit(++n);
                rawWal.durableCommit(++n);
            }));
        }
        comparison.record();
        againstWal.record("_wal");
    }
    delete main;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMessageBoxHook({});
    qunsetenv("LEXORIN_DATA_DIR");
}

constexpr std::uint32_t firstModuleRange = 0;
constexpr std::uint32_t secondModuleRange = ranges::count - 1;

// Each judgement on a range of either module.
BENCHMARK_CAPTURE(judgeAndNext, correct_module1, ids::cmd::drillCorrect, "&Correct", firstModuleRange)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(judgeAndNext, correct_missed_module1, ids::cmd::drillCorrect, "&Correct", firstModuleRange, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(judgeAndNext, incorrect_module1, ids::cmd::drillIncorrect, "&Incorrect", firstModuleRange)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(judgeAndNext, ignore_module1, ids::cmd::drillIgnore, "i&Gnore", firstModuleRange)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(judgeAndNext, correct_module2, ids::cmd::drillCorrect, "&Correct", secondModuleRange)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(judgeAndNext, correct_missed_module2, ids::cmd::drillCorrect, "&Correct", secondModuleRange, true)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(judgeAndNext, incorrect_module2, ids::cmd::drillIncorrect, "&Incorrect", secondModuleRange)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(judgeAndNext, ignore_module2, ids::cmd::drillIgnore, "i&Gnore", secondModuleRange)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowBenchmarks(argc, argv);
}
