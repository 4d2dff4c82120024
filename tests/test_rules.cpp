// The drill's question order and run, and the test's scoring, apart from
// their windows.
#include "drillorder.h"
#include "testscoring.h"

#include <QtTest>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

using drillorder::Judgement;
using testscoring::Page;

namespace {

// Extremes of the 32-bit stored counts, used by the rows that expect a count to stop at either end
// instead of wrapping round.
constexpr std::int32_t maxCount = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t minCount = std::numeric_limits<std::int32_t>::min();

// Generators of the kinds a drill may be given: rand()-like, one that
// walks the words in order, one giving values near the top of int.
std::function<int()> generator(const QString& kind)
{
    // Each call sets state to state × 1103515245 + 12345, wrapping modulo 2^32 in the unsigned
    // type, and returns bits 16 to 30 of the new state, so results lie in 0..32767.
    if (kind == QLatin1String("lcg")) {
        // The state lives in a shared_ptr so every copy of the returned std::function advances the
        // same sequence rather than restarting its own.
        auto state = std::make_shared<std::uint32_t>(12345);
        return [state] {
            *state = *state * 1103515245u + 12345u;
            return int((*state >> 16) & 0x7fff);
        };
    }
    if (kind == QLatin1String("counting")) {
        // Yields 0, 1, 2, … on successive calls.
        auto n = std::make_shared<int>(0);
        return [n] { return (*n)++; };
    }
    // Any other kind, "high" included, counts down from INT_MAX, so the drill sees values at the
    // very top of int on which a reduction must not overflow.
    auto n = std::make_shared<int>(INT_MAX);
    return [n] { return (*n)--; };
}

} // namespace

// These declarations let QTest::addColumn and QFETCH carry these types through the data rows.
Q_DECLARE_METATYPE(Judgement)
Q_DECLARE_METATYPE(std::optional<std::int32_t>)
Q_DECLARE_METATYPE(QList<Page>)

class TestRules : public QObject {
    Q_OBJECT

private slots:
    // --- drill -----------------------------------------------------------

    void passesDrawEveryWordOnce_data()
    {
        // One row per generator kind, so the permutation check runs against each kind of random
        // source.
        QTest::addColumn<QString>("kind");
        QTest::newRow("rand-like") << QStringLiteral("lcg");
        QTest::newRow("in order") << QStringLiteral("counting");
        QTest::newRow("near INT_MAX") << QStringLiteral("high");
    }

    // Three passes: each a permutation of the 75 words, the missed words
    // due after every 15th draw of a pass and at no other time.
    void passesDrawEveryWordOnce()
    {
        QFETCH(QString, kind);
        const auto random = generator(kind);
        drillorder::Pass pass;
        // A pass that has drawn nothing has no repetition due yet.
        QVERIFY(!pass.repetitionDue());
        // All three passes use the same Pass object, so this also checks that a pass restarts
        // after its last draw and deals a fresh permutation.
        for (int p = 0; p < 3; ++p) {
            std::set<std::uint32_t> words;
            for (std::uint32_t k = 1; k <= drillorder::passLength; ++k) {
                // draw takes the generator and returns a word index; the pass keeps track of what
                // it has already dealt.
                const std::uint32_t word = pass.draw(random);
                QVERIFY2(word < drillorder::passLength, qPrintable(QString::number(word)));
                // insert reports false in .second when the value is already present, which catches
                // a word dealt twice within one pass.
                QVERIFY2(words.insert(word).second, qPrintable(QStringLiteral("word %1 drawn twice").arg(word)));
                // drawn() counts draws in the current pass only, so it must read 1 again at the
                // first draw of the next pass.
                QCOMPARE(pass.drawn(), k);
                // True only at k = 15, 30, 45, 60 and 75, and false straight after each of those
                // draws.
                QCOMPARE(pass.repetitionDue(), k % 15 == 0);
            }
            // With passLength draws all distinct and all below passLength, the set filling to
            // passLength proves that every word came up once.
            QCOMPARE(words.size(), std::size_t(drillorder::passLength));
        }
    }

    void runAfterJudgement_data()
    {
        QTest::addColumn<std::uint32_t>("run");
        QTest::addColumn<Judgement>("judgement");
        QTest::addColumn<bool>("repeating");
        QTest::addColumn<std::uint32_t>("length");
        QTest::addColumn<bool>("mastered");

        // A correct answer on a newly drawn word lengthens the run by one: 0 becomes 1 and 73
        // becomes 74.
        QTest::newRow("first correct") << 0u << Judgement::correct << false << 1u << false;
        QTest::newRow("74th correct") << 73u << Judgement::correct << false << 74u << false;
        // The 75th correct answer, from a run of 74, reports mastery and resets the length to 0
        // rather than reaching 75.
        QTest::newRow("75th correct masters") << 74u << Judgement::correct << false << 0u << true;
        // A correct answer on a repeated word neither lengthens the run nor masters it, even when
        // the run stands at 74.
        QTest::newRow("correct on a repeated word") << 74u << Judgement::correct << true << 74u << false;
        // Any incorrect answer, on a repeated word or a new one, resets the run to 0.
        QTest::newRow("incorrect") << 74u << Judgement::incorrect << false << 0u << false;
        QTest::newRow("incorrect on a repeated word") << 40u << Judgement::incorrect << true << 0u << false;
        // An ignored word leaves the run as it was.
        QTest::newRow("ignored") << 74u << Judgement::ignored << false << 74u << false;
        QTest::newRow("ignored on a repeated word") << 12u << Judgement::ignored << true << 12u << false;
    }

    void runAfterJudgement()
    {
        QFETCH(std::uint32_t, run);
        QFETCH(Judgement, judgement);
        QFETCH(bool, repeating);
        QFETCH(std::uint32_t, length);
        QFETCH(bool, mastered);
        // judge takes the run length before the answer, the judgement and whether the word was a
        // repetition, and returns the new length with a mastery flag.
        const drillorder::Run after = drillorder::judge(run, judgement, repeating);
        QCOMPARE(after.length, length);
        QCOMPARE(after.mastered, mastered);
    }

    // Seventy-five drawn words judged correct in a row master the range
    // once, repeated words in between or not; then the run starts again.
    void runOfSeventyFiveMastersOnce()
    {
        std::uint32_t run = 0;
        int mastered = 0;
        for (int k = 1; k <= 150; ++k) {
            // At k = 15, for example, the run is 14; the repeated word keeps it at 14, and the
            // drawn word then takes it to 15.
            if (k % 15 == 0)
                run = drillorder::judge(run, Judgement::correct, true).length;
            const drillorder::Run after = drillorder::judge(run, Judgement::correct, false);
            run = after.length;
            if (after.mastered) {
                ++mastered;
                // Mastery at k = 75 resets the run to 0, so the next 75 drawn words master again
                // at exactly k = 150.
                QVERIFY2(k == 75 || k == 150, qPrintable(QStringLiteral("mastered at %1").arg(k)));
            }
        }
        QCOMPARE(mastered, 2);
    }

    void missCounts_data()
    {
        QTest::addColumn<std::optional<std::int32_t>>("stored"); // none: the word is not in the store
        QTest::addColumn<std::int32_t>("afterMiss");
        QTest::addColumn<std::optional<std::int32_t>>("afterCorrect"); // none: the word leaves the store

        const std::optional<std::int32_t> none;
        // A word missed for the first time enters the store with count 1; the correct column is
        // unused because the row stores no count.
        QTest::newRow("not missed before") << none << 1 << none;
        QTest::newRow("once") << std::optional<std::int32_t>(1) << 2 << none;
        // A correct answer lowers a count by one and drops the word once it would fall to 0 or
        // below: 2 becomes 1, while 1, 0 and -3 all leave the store.
        QTest::newRow("twice") << std::optional<std::int32_t>(2) << 3 << std::optional<std::int32_t>(1);
        QTest::newRow("zero") << std::optional<std::int32_t>(0) << 1 << none;
        // A miss adds one even to a negative stored count, so -3 becomes -2.
        QTest::newRow("negative") << std::optional<std::int32_t>(-3) << -2 << none;
        // A miss at the largest count holds it there rather than wrapping to the smallest.
        QTest::newRow("largest") << std::optional<std::int32_t>(maxCount) << maxCount
                                 << std::optional<std::int32_t>(maxCount - 1);
        QTest::newRow("smallest") << std::optional<std::int32_t>(minCount) << minCount + 1 << none;
    }

    void missCounts()
    {
        QFETCH(std::optional<std::int32_t>, stored);
        QFETCH(std::int32_t, afterMiss);
        QFETCH(std::optional<std::int32_t>, afterCorrect);
        QCOMPARE(drillorder::countAfterMiss(stored), afterMiss);
        // countAfterCorrect is checked only for rows that have a stored count to pass in.
        if (stored)
            QCOMPARE(drillorder::countAfterCorrect(*stored), afterCorrect);
    }

    void missedWordOfRange_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<bool>("inRange");

        // The range bounds are inclusive: the key equal to the first word and the key equal to the
        // last word both count as inside.
        QTest::newRow("inside") << QByteArray("ambit") << true;
        QTest::newRow("first word") << QByteArray("abate") << true;
        QTest::newRow("last word") << QByteArray("azure") << true;
        QTest::newRow("before") << QByteArray("aardvark") << false;
        // "ab" is a proper prefix of "abate" and sorts before it, so it falls outside the range.
        QTest::newRow("prefix of the first") << QByteArray("ab") << false;
        // "azures" sorts after "azure" because it is longer with the same leading bytes.
        QTest::newRow("after") << QByteArray("azures") << false;
        QTest::newRow("another range") << QByteArray("zeal") << false;
        QTest::newRow("empty") << QByteArray("") << false;
        // Bytes compare unsigned: a high byte sorts after 'z'.
        QTest::newRow("high byte") << QByteArray("az\xe9") << false;
        // The 6-byte key keeps its embedded NUL; byte order alone would put it between the bounds,
        // yet the row expects it rejected.
        QTest::newRow("inside with a NUL") << QByteArray("am\0bit", 6) << false;
        // A key of avocab_word_size - 1 bytes ("am" plus avocab_word_size - 3 'z's) lies between
        // the bounds and is accepted; the next row, one byte longer, is rejected.
        QTest::newRow("longest word") << QByteArray("am") + QByteArray(int(avocab_word_size) - 3, 'z') << true;
        QTest::newRow("too long for the buffer")
            << QByteArray("am") + QByteArray(int(avocab_word_size) - 2, 'z') << false;
    }

    void missedWordOfRange()
    {
        QFETCH(QByteArray, key);
        QFETCH(bool, inRange);
        // The view is built with an explicit length so the embedded-NUL row keeps all 6 bytes;
        // building it from the char pointer alone would stop at the NUL.
        const std::string_view k(key.constData(), std::size_t(key.size()));
        QCOMPARE(drillorder::isWordOfRange(k, "abate", "azure"), inRange);
    }

    // --- test ------------------------------------------------------------

    void questionWord_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("word");

        // A question line is expected as ASCII digits, a full stop, one blank and the word; the
        // word alone comes back.
        QTest::newRow("one digit") << QStringLiteral("1. abate") << QStringLiteral("abate");
        QTest::newRow("two digits") << QStringLiteral("15. zeal") << QStringLiteral("zeal");
        QTest::newRow("empty line") << QString() << QString();
        // Every malformed line, including the empty one, yields an empty QString rather than a
        // partial word.
        QTest::newRow("no number") << QStringLiteral("abate") << QString();
        QTest::newRow("no blank") << QStringLiteral("3.abate") << QString();
        QTest::newRow("no full stop") << QStringLiteral("3 abate") << QString();
        QTest::newRow("only the number") << QStringLiteral("3. ") << QString();
        // A digit from outside ASCII does not count as the question number.
        QTest::newRow("non-ASCII digit") << QStringLiteral("\u0663. abate") << QString();
    }

    void questionWord()
    {
        QFETCH(QString, line);
        QFETCH(QString, word);
        QCOMPARE(testscoring::questionWord(line), word);
    }

    void score_data()
    {
        QTest::addColumn<QList<Page>>("pages");
        QTest::addColumn<std::uint32_t>("correct");
        QTest::addColumn<std::uint32_t>("answered");
        QTest::addColumn<QStringList>("verdicts");
        QTest::addColumn<QStringList>("missed");

        // Verdict prefixes are compared exactly, including the two blanks after "Incorrect."; the
        // key's letter (A for 0 up to E for 4) is appended.
        const QString right = QStringLiteral("Correct. correct answer:");
        const QString wrong = QStringLiteral("Incorrect.  correct answer:");
        // A Page holds the chosen index, the key index and the question line, so {0, 0, …} is a
        // right answer with verdict letter A.
        QTest::newRow("right") << QList<Page> {{0, 0, QStringLiteral("1. abate")}, {4, 4, QStringLiteral("2. ambit")}}
                               << 2u << 2u << QStringList {right + 'A', right + 'E'} << QStringList {};
        // Each wrong choice counts as answered but not correct, and the word from its line is
        // added to the missed list; here pages 1 and 3 give "abate" then "azure", 1 right of 3
        // answered.
        QTest::newRow("wrong choices are missed, in page order")
            << QList<Page> {{1, 0, QStringLiteral("1. abate")},
                            {2, 2, QStringLiteral("2. ambit")},
                            {3, 1, QStringLiteral("3. azure")}}
            << 1u << 3u << QStringList {wrong + 'A', right + 'C', wrong + 'B'}
            << QStringList {QStringLiteral("abate"), QStringLiteral("azure")};
        // Either sentinel for no choice counts as neither answered nor missed, yet the verdict
        // still reads as wrong with the key's letter.
        QTest::newRow("nothing chosen") << QList<Page> {{testscoring::nothingChosen, 3, QStringLiteral("1. abate")}}
                                        << 0u << 0u << QStringList {wrong + 'D'} << QStringList {};
        QTest::newRow("(No answer)") << QList<Page> {{testscoring::noAnswer, 3, QStringLiteral("1. abate")}} << 0u << 0u
                                     << QStringList {wrong + 'D'} << QStringList {};
        // A wrong choice whose line yields no word still counts as answered but adds nothing to
        // the missed list.
        QTest::newRow("a wrong choice on a line with no word")
            << QList<Page> {{1, 0, QString()}} << 0u << 1u << QStringList {wrong + 'A'} << QStringList {};
    }

    void score()
    {
        QFETCH(QList<Page>, pages);
        QFETCH(std::uint32_t, correct);
        QFETCH(std::uint32_t, answered);
        QFETCH(QStringList, verdicts);
        QFETCH(QStringList, missed);
        const testscoring::Result result = testscoring::score(pages);
        QCOMPARE(result.correct, correct);
        QCOMPARE(result.answered, answered);
        QCOMPARE(result.verdicts, verdicts);
        QCOMPARE(result.missedWords, missed);
    }

    void cheatVerdict_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<std::uint32_t>("key");
        QTest::addColumn<QString>("verdict");

        // Cheat mode has its own wording, "Correct." or "Wrong." then "Answer:" and the letter of
        // the key; index 2 gives C.
        QTest::newRow("right") << 2 << 2u << QStringLiteral("Correct. Answer:C");
        QTest::newRow("wrong") << 1 << 2u << QStringLiteral("Wrong. Answer:C");
        // Both no-choice sentinels give "Wrong." whatever the key.
        QTest::newRow("nothing chosen") << testscoring::nothingChosen << 0u << QStringLiteral("Wrong. Answer:A");
        QTest::newRow("(No answer)") << testscoring::noAnswer << 4u << QStringLiteral("Wrong. Answer:E");
    }

    void cheatVerdict()
    {
        QFETCH(int, selected);
        QFETCH(std::uint32_t, key);
        QFETCH(QString, verdict);
        QCOMPARE(testscoring::cheatVerdict(selected, key), verdict);
    }

    // Stored totals are taken as they are and never wrap.
    void totalsAfterTest_data()
    {
        QTest::addColumn<std::int32_t>("tests");
        QTest::addColumn<std::int32_t>("correct");
        QTest::addColumn<std::int32_t>("answered");
        QTest::addColumn<std::uint32_t>("newCorrect");
        QTest::addColumn<std::uint32_t>("newAnswered");
        QTest::addColumn<std::int32_t>("wantTests");
        QTest::addColumn<std::int32_t>("wantCorrect");
        QTest::addColumn<std::int32_t>("wantAnswered");

        // addTest adds one to the test count and adds the new correct and answered counts to the
        // stored ones: 7, 80, 100 plus 15 and 15 gives 8, 95, 115.
        QTest::newRow("first test") << 0 << 0 << 0 << 12u << 14u << 1 << 12 << 14;
        QTest::newRow("later test") << 7 << 80 << 100 << 15u << 15u << 8 << 95 << 115;
        // Sums past the int32 maximum clamp at it: maxCount - 5 plus 15 stays at maxCount, as does
        // the test count.
        QTest::newRow("at the top") << maxCount << maxCount - 5 << maxCount << 15u << 15u << maxCount << maxCount
                                    << maxCount;
        // Negative stored values are used as they are: -1 tests becomes 0, minCount plus 3, and
        // -20 plus 4 gives -16.
        QTest::newRow("negative stored") << -1 << minCount << -20 << 3u << 4u << 0 << minCount + 3 << -16;
        // Unsigned new counts above the int32 range clamp to maxCount instead of turning negative.
        QTest::newRow("huge counts") << 0 << 0 << 0 << 4000000000u << 4000000000u << 1 << maxCount << maxCount;
    }

    void totalsAfterTest()
    {
        QFETCH(std::int32_t, tests);
        QFETCH(std::int32_t, correct);
        QFETCH(std::int32_t, answered);
        QFETCH(std::uint32_t, newCorrect);
        QFETCH(std::uint32_t, newAnswered);
        QFETCH(std::int32_t, wantTests);
        QFETCH(std::int32_t, wantCorrect);
        QFETCH(std::int32_t, wantAnswered);
        // The braces fill Totals in the order tests, correct, answered.
        const testscoring::Totals got = testscoring::addTest({tests, correct, answered}, newCorrect, newAnswered);
        QCOMPARE(got.tests, wantTests);
        QCOMPARE(got.correct, wantCorrect);
        QCOMPARE(got.answered, wantAnswered);
    }
};

// The rules need no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRules)
#include "test_rules.moc"
