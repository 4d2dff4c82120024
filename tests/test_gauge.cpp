// The progress indicator: ticks, arm positions, ribbon, read-only.
#include "progressindicator.h"
#include "testsupport.h"

#include <QImage>
#include <QtTest>

namespace {
// A gauge as the result and score windows build it.
std::unique_ptr<ProgressIndicator> makeGauge(std::uint32_t ticks, int step, int width)
{
    auto g = std::make_unique<ProgressIndicator>(nullptr, ticks);
    // Breadth 25 is the base the pixel checks below depend on: the ribbon test expects 25 - 4
    // inner rows, and the size test measures the height growth when the breadth goes to 40.
    g->setShaftBreadth(25);
    // Tick i is labelled i * step, so step 10 on 11 ticks gives labels 0, 10, ..., 100, and step 1
    // on 16 ticks gives 0 to 15.
    for (std::uint32_t i = 0; i < ticks; ++i)
        g->setTickText(i, QString::number(i * std::uint32_t(step)));
    // Only the width is chosen by the caller; the height comes from the size hint, so the arm
    // range depends on the width alone.
    g->resize(width, g->sizeHint().height());
    return g;
}
} // namespace

// Each slot gets a fresh data directory in init that is dropped in cleanup, so no gauge test sees
// files left by an earlier one.
class TestGauge : public QObject {
    Q_OBJECT
private slots:
    void init() { data_ = std::make_unique<FreshDataDir>(); }
    void cleanup() { data_.reset(); }

    void ticksSpreadEvenlyOverArmRange_data();
    void ticksSpreadEvenlyOverArmRange();
    void armOnTick_data();
    void armOnTick();
    void armOnPixel_data();
    void armOnPixel();
    void armKeepsItsValueWhenResized();
    void tickTexts();
    void userCannotMoveArm();
    void ribbonRunsFromHomeToArm_data();
    void ribbonRunsFromHomeToArm();
    void minimumSizeFitsTextsAndBreadth();

private:
    std::unique_ptr<FreshDataDir> data_;
};

// Two rows use the tick counts of the real windows at their usual width; the narrow and odd-width
// rows make the range divide unevenly among the gaps.
void TestGauge::ticksSpreadEvenlyOverArmRange_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("width");
    QTest::newRow("result gauge") << 16 << 360;
    QTest::newRow("score gauge") << 11 << 360;
    QTest::newRow("narrow") << 16 << 140;
    QTest::newRow("wide") << 11 << 1001;
}

void TestGauge::ticksSpreadEvenlyOverArmRange()
{
    QFETCH(int, ticks);
    QFETCH(int, width);
    auto g = makeGauge(std::uint32_t(ticks), 1, width);
    // The arm range is the span in pixels the arm can travel; it must be positive and smaller than
    // the widget, so some width lies outside it.
    const int range = g->armRange();
    QVERIFY(range > 0);
    QVERIFY(range < width);
    QCOMPARE(g->tickPixel(0), 0);
    // The last tick sits on the last reachable pixel, range - 1, not on range itself.
    QCOMPARE(g->tickPixel(std::uint32_t(ticks - 1)), range - 1);
    // Whole pixels: neighbouring gaps differ by at most one.
    int minGap = range, maxGap = 0;
    // With range - 1 pixels split over ticks - 1 gaps, a range of 301 over 15 gaps gives every gap
    // 20, while 303 leaves two gaps of 21 and the rest 20.
    for (int i = 1; i < ticks; ++i) {
        const int gap = g->tickPixel(std::uint32_t(i)) - g->tickPixel(std::uint32_t(i - 1));
        minGap = std::min(minGap, gap);
        maxGap = std::max(maxGap, gap);
    }
    QVERIFY2(maxGap - minGap <= 1, qPrintable(QStringLiteral("gaps %1..%2").arg(minGap).arg(maxGap)));
    // Wider gauge, longer range.
    g->resize(width + 50, g->height());
    // The range grows pixel for pixel with the width, so the space kept outside it does not scale
    // with the widget.
    QCOMPARE(g->armRange(), range + 50);
}

// The last row asks for tick 40 on a 16-tick gauge, and the arm must stop at tick 15.
void TestGauge::armOnTick_data()
{
    QTest::addColumn<int>("tick");
    QTest::addColumn<int>("expectedTick");
    QTest::newRow("home") << 0 << 0;
    QTest::newRow("12") << 12 << 12;
    QTest::newRow("14") << 14 << 14;
    QTest::newRow("last") << 15 << 15;
    QTest::newRow("beyond the last") << 40 << 15;
}

void TestGauge::armOnTick()
{
    QFETCH(int, tick);
    QFETCH(int, expectedTick);
    auto g = makeGauge(16, 1, 360);
    g->moveArmToTick(std::uint32_t(tick));
    QCOMPARE(int(g->armTickOffset()), expectedTick);
    // Moving by tick must land exactly on tickPixel of that tick, so both use one tick-to-pixel
    // mapping.
    QCOMPARE(g->armPixelOffset(), g->tickPixel(std::uint32_t(expectedTick)));
}

// An expected value of -1 is replaced in the test by range - 1, since the range is only known once
// the gauge is built.
void TestGauge::armOnPixel_data()
{
    QTest::addColumn<int>("pixel");
    QTest::addColumn<int>("expected"); // -1: the last position
    QTest::newRow("home") << 0 << 0;
    QTest::newRow("inside") << 57 << 57;
    // Any negative pixel, however far, clamps to home.
    QTest::newRow("before home") << -1 << 0;
    QTest::newRow("far before home") << -1000 << 0;
    QTest::newRow("far beyond") << 100000 << -1;
}

void TestGauge::armOnPixel()
{
    QFETCH(int, pixel);
    QFETCH(int, expected);
    auto g = makeGauge(11, 10, 360);
    const int range = g->armRange();
    g->moveArmToPixel(pixel);
    QCOMPARE(g->armPixelOffset(), expected < 0 ? range - 1 : expected);
    // The last pixel is the last tick.
    g->moveArmToPixel(range - 1);
    QCOMPARE(g->armPixelOffset(), range - 1);
    QCOMPARE(g->armTickOffset(), 10u);
}

// Two rules are checked: an arm placed by pixel keeps its fraction of the range across a resize,
// and an arm placed by tick keeps its tick.
void TestGauge::armKeepsItsValueWhenResized()
{
    auto g = makeGauge(11, 10, 360);
    const int range = g->armRange();
    // With a range of 301 the arm goes to pixel 150, the middle; after widening it must sit within
    // one pixel of the new middle, allowing for rounding.
    g->moveArmToPixel((range - 1) / 2);
    g->resize(2 * range + 400, g->height());
    const int wide = g->armRange();
    QVERIFY(std::abs(g->armPixelOffset() - (wide - 1) / 2) <= 1);

    g->moveArmToTick(7);
    g->resize(300, g->height());
    QCOMPARE(g->armTickOffset(), 7u);
    QCOMPARE(g->armPixelOffset(), g->tickPixel(7));
}

void TestGauge::tickTexts()
{
    auto g = makeGauge(16, 1, 360);
    QCOMPARE(g->numberOfTicks(), 16u);
    QCOMPARE(g->tickText(0), QStringLiteral("0"));
    QCOMPARE(g->tickText(15), QStringLiteral("15"));
    // A 16-tick gauge has indices 0 to 15, so index 16 is ignored: its text reads back as a null
    // string and the count stays 16.
    g->setTickText(16, QStringLiteral("x")); // no such tick: ignored
    QCOMPARE(g->tickText(16), QString());
    QCOMPARE(g->numberOfTicks(), 16u);
}

void TestGauge::userCannotMoveArm()
{
    auto g = makeGauge(16, 1, 360);
    // The gauge is shown and exposed so the mouse and key events below reach a real window.
    g->show();
    QVERIFY(QTest::qWaitForWindowExposed(g.get()));
    g->moveArmToTick(3);
    const int before = g->armPixelOffset();
    // A click near the right end, then Right and End, are all input that would move an interactive
    // slider; the arm must not move.
    QTest::mouseClick(g.get(), Qt::LeftButton, {}, QPoint(g->width() - 20, g->height() / 2));
    QTest::keyClick(g.get(), Qt::Key_Right);
    QTest::keyClick(g.get(), Qt::Key_End);
    QCOMPARE(g->armPixelOffset(), before);
    QCOMPARE(g->focusPolicy(), Qt::NoFocus);
}

void TestGauge::ribbonRunsFromHomeToArm_data()
{
    QTest::addColumn<int>("tick");
    QTest::newRow("home") << 0;
    QTest::newRow("middle") << 8;
    QTest::newRow("end") << 15;
}

void TestGauge::ribbonRunsFromHomeToArm()
{
    QFETCH(int, tick);
    auto g = makeGauge(16, 1, 400);
    // Distinct Highlight and Base colours let each grabbed pixel be sorted into ribbon or bare
    // shaft by exact colour.
    QPalette pal = g->palette();
    pal.setColor(QPalette::Highlight, QColor(200, 0, 0));
    pal.setColor(QPalette::Base, QColor(255, 255, 255));
    g->setPalette(pal);
    g->moveArmToTick(std::uint32_t(tick));
    const QImage img = g->grab().toImage();

    // Walk the shaft's middle line: ribbon colour up to the arm, the
    // shaft's own colour after it.
    const int range = g->armRange();
    // The arm range is taken as centred in the widget, so left is the x of arm offset 0 in the
    // grabbed image.
    const int left = (g->width() - range) / 2; // arm position 0
    const int armX = left + g->armPixelOffset();
    // The inner shaft rows: ribbon or shaft colour, away from the arm.
    const int probeX = armX > left + range / 2 ? left + 12 : left + range - 12;
    // The column is scanned top to bottom for either colour, keeping the first and last matching
    // rows as the inner shaft's edges.
    int top = -1, bottom = -1;
    for (int yy = 0; yy < img.height(); ++yy) {
        const QColor c = img.pixelColor(probeX, yy);
        if (c == QColor(200, 0, 0) || c == QColor(255, 255, 255)) {
            if (top < 0)
                top = yy;
            bottom = yy;
        }
    }
    QVERIFY(top >= 0);
    QCOMPARE(bottom - top + 1, 25 - 4); // breadth less the border
    // The middle inner row is the line walked below.
    const int y = (top + bottom) / 2;
    const int knob = 7; // the arm itself covers a few pixels either side
    // Every column more than 7 pixels from the arm must be ribbon on its left and shaft on its
    // right; at tick 0 no column lies left of the arm, so all must be shaft.
    for (int x = left; x < left + range; ++x) {
        if (std::abs(x - armX) <= knob)
            continue;
        const QColor c = img.pixelColor(x, y);
        if (x < armX)
            QVERIFY2(c == QColor(200, 0, 0), qPrintable(QStringLiteral("x %1 not ribbon").arg(x)));
        else
            QVERIFY2(c == QColor(255, 255, 255), qPrintable(QStringLiteral("x %1 not shaft").arg(x)));
    }
}

void TestGauge::minimumSizeFitsTextsAndBreadth()
{
    auto g = makeGauge(16, 1, 360);
    const QSize thin = g->minimumSizeHint();
    g->setShaftBreadth(40);
    // The minimum height grows one for one with the breadth: 40 - 25 adds 15.
    QCOMPARE(g->minimumSizeHint().height(), thin.height() + 15);
    // At its minimum width, neighbouring tick texts do not touch.
    g->resize(g->minimumSizeHint());
    const QFontMetrics fm(g->font());
    for (std::uint32_t i = 1; i < 16; ++i) {
        // The gap between tick centres must exceed half of both labels' widths added together, so
        // two labels centred on their ticks leave space between them, for example "9" and "10".
        const int room = g->tickPixel(i) - g->tickPixel(i - 1);
        const int need = (fm.horizontalAdvance(g->tickText(i)) + fm.horizontalAdvance(g->tickText(i - 1))) / 2;
        QVERIFY2(room > need, qPrintable(QStringLiteral("tick %1").arg(i)));
    }
}

QTEST_MAIN(TestGauge)
#include "test_gauge.moc"
