// The score window's arithmetic on its own: the two divisors, the
// percentages of the text lines and the arm positions of the gauges, for
// records the trainer writes and for any 32-bit values another program
// may have stored.
#include "scorearith.h"

#include <QtTest>

#include <cstdint>
#include <limits>

class TestScoreArith : public QObject {
    Q_OBJECT
private slots:
    void percentages_data();
    void percentages();
    void armPixels_data();
    void armPixels();
};

namespace {
constexpr qint64 int32Max = std::numeric_limits<std::int32_t>::max();
constexpr qint64 int32Min = std::numeric_limits<std::int32_t>::min();
} // namespace

// The two lines of per cent for the totals T, C and A of a record.
void TestScoreArith::percentages_data()
{
    QTest::addColumn<qint64>("tests");
    QTest::addColumn<qint64>("correct");
    QTest::addColumn<qint64>("answered");
    QTest::addColumn<qint64>("ofAnswered");
    QTest::addColumn<qint64>("ofAttempted");

    QTest::newRow("no test yet: both divisors 1") << qint64(0) << qint64(0) << qint64(0) << qint64(0) << qint64(0);
    QTest::newRow("T 2, C 20, A 25") << qint64(2) << qint64(20) << qint64(25) << qint64(80) << qint64(66);
    QTest::newRow("T 1, C 15, A 15") << qint64(1) << qint64(15) << qint64(15) << qint64(100) << qint64(100);
    QTest::newRow("T 1, C 1, A 15: truncated") << qint64(1) << qint64(1) << qint64(15) << qint64(6) << qint64(6);
    QTest::newRow("C 2 of A 3") << qint64(1) << qint64(2) << qint64(3) << qint64(66) << qint64(13);
    // 15 x T leaves 32 bits beyond 143,165,576 tests.
    QTest::newRow("T 143,165,577") << qint64(143'165'577) << qint64(2'147'483'655 - 15) << qint64(int32Max)
                                   << qint64(99) << qint64(99);
    QTest::newRow("T 200,000,000") << qint64(200'000'000) << qint64(1'500'000'000) << qint64(2'000'000'000)
                                   << qint64(75) << qint64(50);
    QTest::newRow("largest totals") << int32Max << int32Max << int32Max << qint64(100) << qint64(6);
    // Values another program stored: no overflow, truncation toward zero.
    QTest::newRow("negative correct") << qint64(1) << qint64(-1) << qint64(15) << qint64(-6) << qint64(-6);
    QTest::newRow("negative tests") << qint64(-1) << qint64(15) << qint64(15) << qint64(100) << qint64(-100);
    QTest::newRow("smallest correct") << qint64(1) << int32Min << qint64(1) << qint64(-214'748'364'800)
                                      << qint64(-14'316'557'653);
}

void TestScoreArith::percentages()
{
    QFETCH(qint64, tests);
    QFETCH(qint64, correct);
    QFETCH(qint64, answered);
    QFETCH(qint64, ofAnswered);
    QFETCH(qint64, ofAttempted);
    const auto c = std::int32_t(correct);
    QCOMPARE(scorearith::percent(c, scorearith::answeredDivisor(std::int32_t(answered))), ofAnswered);
    QCOMPARE(scorearith::percent(c, scorearith::attemptedDivisor(std::int32_t(tests))), ofAttempted);
}

// Where an arm stands: the exact ratio of the gauge's pixel positions, one
// less unless it is 0, never off the gauge.
void TestScoreArith::armPixels_data()
{
    QTest::addColumn<qint64>("score");
    QTest::addColumn<qint64>("divisor");
    QTest::addColumn<int>("barSize");
    QTest::addColumn<int>("pixel");

    QTest::newRow("two of three: the ratio, not the per cent") << qint64(2) << qint64(3) << 300 << 199;
    QTest::newRow("20 of 25") << qint64(20) << qint64(25) << 300 << 239;
    QTest::newRow("20 of 30") << qint64(20) << qint64(30) << 300 << 199;
    QTest::newRow("full: the last position") << qint64(15) << qint64(15) << 300 << 299;
    QTest::newRow("1 of 15 on 10 pixels stays home") << qint64(1) << qint64(15) << 10 << 0;
    QTest::newRow("nothing") << qint64(0) << qint64(1) << 300 << 0;
    QTest::newRow("divisor 0 taken as 1") << qint64(1) << qint64(0) << 300 << 299;
    QTest::newRow("no gauge width yet") << qint64(5) << qint64(5) << 0 << 0;
    QTest::newRow("beyond the end") << qint64(40) << qint64(15) << 300 << 299;
    QTest::newRow("negative score") << qint64(-3) << qint64(15) << 300 << 0;
    QTest::newRow("attempted divisor beyond 32 bits") << qint64(1'500'000'000) << qint64(3'000'000'000) << 300 << 149;
    QTest::newRow("largest score and divisor") << int32Max << int32Max << 400 << 399;
}

void TestScoreArith::armPixels()
{
    QFETCH(qint64, score);
    QFETCH(qint64, divisor);
    QFETCH(int, barSize);
    QFETCH(int, pixel);
    QCOMPARE(scorearith::armPixel(std::int32_t(score), divisor, barSize), pixel);
}

QTEST_APPLESS_MAIN(TestScoreArith)
#include "test_scorearith.moc"
