// The missed-words window with every word of both modules missed (3,975):
// opening it, against one raw query of the words plus filling a list
// widget with them; and "&Clear Missed Words", against one raw transaction
// deleting them.
#include "amistake.h"
#include "avars.h"
#include "avocab.h"
#include "avocwdw.h"
#include "dynamiclibrary.h"
#include "lxids.h"
#include "messagebox.h"
#include "profile.h"
#include "ranges.h"
#include "rawdb.h"
#include "userrecord.h"
#include "windowbench.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QString user = QStringLiteral("Bench");

// A data directory whose user has missed every word once or more; a copy
// of the missed words in a file of its own puts them back after a clear.
class MissedEverything {
public:
    MissedEverything()
    {
        // The data directory is set before any UserRecord or Profile is made, so the user, the
        // stores and the two raw connections below all use the temporary directory.
        qputenv("LEXORIN_DATA_DIR", dir_.path().toUtf8());
        UserRecord(user).create({false, true});
        Profile missed(stores::missed);
        // Every word of every range goes in through one batch that is committed once, after both
        // loops.
        Profile::Batch batch(missed);
        for (std::uint32_t range = 0; range < ranges::count; ++range) {
            const std::string module = ranges::moduleName(range);
            // Binds the module that serves this range to its word-by-index operation; each range
            // then gives up wordsPerRange words by index.
            ProcedureAddress<LOOKUPType> lookup(ranges::ordinal(range, ranges::Operation::wordByIndex), module.c_str());
            for (std::uint32_t i = 0; i < ranges::wordsPerRange; ++i) {
                char word[avocab_word_size] = {};
                char defn[avocab_defn_size] = {};
                lookup(range, i, word, defn);
                // Counts cycle through 1 to 4 by index: word 0 gets 1, word 5 gets 2, word 7 gets
                // 4.
                missed.addOrReplaceElementWithKey(QString::fromUtf8(word), std::int32_t(1 + i % 4), user);
            }
        }
        batch.commit();
        // Counted back from the store, so a spelling met in more than one range, which replaces
        // its element, is counted once.
        words_ = int(missed.elementsOfApplication(user).size());
        // Two further connections to the layer's own database file: raw_ times the reference, and
        // refiller_ restores the words between measurements.
        raw_ = std::make_unique<bench::RawDatabase>(Profile::databasePath());
        refiller_ = std::make_unique<bench::RawDatabase>(Profile::databasePath());
        const QByteArray saved = (dir_.path() + QStringLiteral("/saved.sqlite3")).toUtf8();
        refiller_->run("ATTACH ?1 AS saved", {saved});
        // A snapshot of only the missed-words rows, kept in the attached file so that refill can
        // copy them back.
        refiller_->exec("CREATE TABLE saved.entry AS SELECT * FROM main.entry WHERE store = 'LXRNWMST.INI'");
        // Built after the stores are filled, so its contents load with every missed word in place.
        main_ = std::make_unique<AVocabularyWindow>(ids::win::main, QStringLiteral("-u") + user);
        main_->loadContents(nullptr);
    }
    ~MissedEverything()
    {
        // The window and the connections go before the environment variable is unset; dir_, the
        // first member, is destroyed last, after them.
        main_.reset();
        refiller_.reset();
        raw_.reset();
        qunsetenv("LEXORIN_DATA_DIR");
    }

    int words() const { return words_; }
    AVocabularyWindow* main() const { return main_.get(); }
    bench::RawDatabase& raw() { return *raw_; }
    // The words back, and the log checkpointed: neither the step nor the
    // reference pays for a checkpoint of the other's writes, and both find
    // the pages changed by a third connection.
    void refill()
    {
        // OR REPLACE puts back deleted rows and overwrites any row that is still there, so refill
        // works after a full clear or a partial one.
        refiller_->exec("INSERT OR REPLACE INTO main.entry SELECT * FROM saved.entry");
        refiller_->exec("PRAGMA wal_checkpoint(RESTART)");
    }

private:
    QTemporaryDir dir_;
    int words_ = 0;
    std::unique_ptr<bench::RawDatabase> raw_;
    std::unique_ptr<bench::RawDatabase> refiller_;
    std::unique_ptr<AVocabularyWindow> main_;
};

// Matches on the folded columns, so callers bind lowered values; ordering by key after key_folded
// fixes the order of keys that differ only in case.
const char* const missedWordsSql = "SELECT key, value FROM entry WHERE store_folded = ?1 "
                                   "AND application_folded = ?2 ORDER BY key_folded, key";

void closeWindow(QWidget* w)
{
    w->close();
    // Runs any deletion that closing queued now, rather than during a later timed step.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_OpenMissedWordsWindow(benchmark::State& state)
{
    MissedEverything data;
    bench::Comparison comparison(state, {"opening the missed-words window (" + std::to_string(data.words()) + " words)",
                                         "raw query + filling a list widget", 3.0});
    // Lowered and case-folded to match the store_folded and application_folded columns.
    const QByteArray store = QByteArray(lexrnmst_ini).toLower();
    const QByteArray app = user.toCaseFolded().toUtf8();
    for (auto _ : state) {
        AMistakeWindow* window = nullptr;
        // Only the construction is timed; the count check and the close happen outside it.
        comparison.step(bench::timeUs([&] { window = new AMistakeWindow(user, data.main()); }));
        if (window->findChild<QListWidget*>()->count() != data.words())
            state.SkipWithError("the window did not list every word");
        closeWindow(window);

        std::unique_ptr<QListWidget> list;
        comparison.reference(bench::timeUs([&] {
            list = std::make_unique<QListWidget>();
            data.raw().query(missedWordsSql, {store, app}, [&](sqlite3_stmt* st) {
                const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
                const QString word = QString::fromUtf8(key, sqlite3_column_bytes(st, 0));
                // Reads the count as well, so the reference does the same column work as a full
                // row read.
                benchmark::DoNotOptimize(sqlite3_column_int(st, 1));
                list->addItem(new QListWidgetItem(word));
            });
            list->show();
        }));
        list.reset();
    }
    comparison.record();
}

void BM_ClearMissedWords(benchmark::State& state)
{
    MissedEverything data;
    // Every message box is answered Ok, so a confirmation cannot block the click.
    setMessageBoxHook([](const MessageBoxCall&) { return MsgResult::Ok; });
    bench::Comparison comparison(state, {"clearing " + std::to_string(data.words()) + " missed words",
                                         "one raw transaction deleting them", 1.5});
    const QByteArray store = QByteArray(lexrnmst_ini).toLower();
    const QByteArray app = user.toCaseFolded().toUtf8();
    for (auto _ : state) {
        auto* window = new AMistakeWindow(user, data.main());
        auto* clear = window->findChild<QPushButton*>(QString::number(ids::cmd::clearMissed));
        comparison.step(bench::timeUs([&] { clear->click(); }));
        if (window->findChild<QListWidget*>()->count() != 0)
            state.SkipWithError("the window kept words listed");
        closeWindow(window);
        // Refilled between the step and the reference, and again after it, so each clear deletes
        // the full set.
        data.refill();

        comparison.reference(bench::timeUs([&] {
            // IMMEDIATE takes the write lock when the transaction begins.
            data.raw().exec("BEGIN IMMEDIATE");
            data.raw().run("DELETE FROM entry WHERE store_folded = ?1 AND application_folded = ?2", {store, app});
            data.raw().exec("COMMIT");
        }));
        data.refill();
    }
    comparison.record();
    setMessageBoxHook({});
}

// Manual time reports only the timed parts; the fixed count of 30 bounds the untimed rebuilding
// and refilling around them.
BENCHMARK(BM_OpenMissedWordsWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ClearMissedWords)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    return bench::runWindowBenchmarks(argc, argv);
}
