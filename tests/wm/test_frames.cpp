// Under a real window manager (openbox, started by with-openbox.sh): the
// rectangles the windows are given are those of their whole frames, title
// bar and borders included. Measured from the X server, not from Qt.
#include "amistake.h"
#include "areview.h"
#include "ascore.h"
#include "atest.h"
#include "auser.h"
#include "geometry.h"
#include "messagebox.h"
#include "testsupport.h"
#include "trainersession.h"

#include <QGuiApplication>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// The frame of a top-level window on the screen: the client's place and
// size as the server has them, widened by the extents the window manager
// set. Nothing until the window manager has framed the window.
std::optional<QRect> frameOnScreen(QWidget* window)
{
    if (!window || !window->isVisible())
        return std::nullopt;
    const QString id = QString::number(window->winId());
    static const QRegularExpression extentsForm(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)"));
    const auto extents = extentsForm.match(run("xprop", {"-id", id, "_NET_FRAME_EXTENTS"}));
    if (!extents.hasMatch())
        return std::nullopt;
    const QString info = run("xwininfo", {"-id", id});
    auto field = [&](const char* name) -> std::optional<int> {
        const QRegularExpression form(QLatin1String(name) + QStringLiteral(":\\s+(-?\\d+)"));
        const auto m = form.match(info);
        return m.hasMatch() ? std::optional<int>(m.captured(1).toInt()) : std::nullopt;
    };
    const auto x = field("Absolute upper-left X"), y = field("Absolute upper-left Y");
    const auto w = field("Width"), h = field("Height");
    if (!x || !y || !w || !h)
        return std::nullopt;
    const int left = extents.captured(1).toInt(), right = extents.captured(2).toInt();
    const int top = extents.captured(3).toInt(), bottom = extents.captured(4).toInt();
    return QRect(*x - left, *y - top, *w + left + right, *h + top + bottom);
}

bool near(int a, int b)
{
    return qAbs(a - b) <= 2;
}

// Within 2 pixels; a null expected position checks the size alone.
bool framed(QWidget* window, const QRect& expected, bool checkPosition)
{
    const auto frame = frameOnScreen(window);
    if (!frame)
        return false;
    const bool sized = near(frame->width(), expected.width()) && near(frame->height(), expected.height());
    const bool placed = !checkPosition || (near(frame->x(), expected.x()) && near(frame->y(), expected.y()));
    return sized && placed;
}

QString describe(QWidget* window)
{
    const auto frame = frameOnScreen(window);
    if (!frame)
        return QStringLiteral("not framed");
    return QStringLiteral("frame (%1, %2) %3 x %4")
        .arg(frame->x())
        .arg(frame->y())
        .arg(frame->width())
        .arg(frame->height());
}

} // namespace

class TestFrames : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FreshDataDir> data;
    MessageBoxes boxes;

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The window manager announces itself on the root window.
        QTRY_VERIFY_WITH_TIMEOUT(run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"), 10000);
        QCOMPARE(desktopRect(), QRect(0, 0, 1024, 768));
    }
    void init()
    {
        data = std::make_unique<FreshDataDir>();
        boxes.reset();
        putRecord("Alice", {.tests = 1, .correct = 10, .answered = 12});
    }
    void cleanup() { data.reset(); }

    void frames_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QRect>("expected"); // the frame, on a 1024 x 768 screen
        QTest::addColumn<bool>("checkPosition");

        // Desktop inset by 80: (80, 80) to (944, 688) from the lower left.
        QTest::newRow("start-up window") << "start-up" << QRect(80, 80, 864, 608) << true;
        // The desktop but a 25-pixel strip at the bottom.
        QTest::newRow("main window") << "main" << QRect(0, 0, 1024, 743) << true;
        // (200, 200) to (475, 400) from the lower left.
        QTest::newRow("user dialog") << "user" << QRect(200, 368, 275, 200) << true;
        QTest::newRow("missed-words window") << "mistakes" << QRect(0, 0, 1024, 743) << true;
        QTest::newRow("word list") << "word list" << QRect(0, 0, 1024, 743) << true;
        // Lower left at x 160, y (768 - 370) / 2 = 199; 480 x 370.
        QTest::newRow("test window") << "test" << QRect(160, 199, 480, 370) << true;
        QTest::newRow("score window") << "scores" << QRect(0, 0, 440, 340) << false;
    }
    void frames()
    {
        QFETCH(QString, window);
        QFETCH(QRect, expected);
        QFETCH(bool, checkPosition);

        if (window == "start-up") {
            TrainerSession t({"-uAlice"}, TrainerSession::Start::AtStartupWindow);
            QTRY_VERIFY2_WITH_TIMEOUT(framed(t.startup, expected, true), qPrintable(describe(t.startup)), 10000);
            return;
        }

        TrainerSession t({"-uAlice"});
        QWidget* w = nullptr;
        if (window == "main") {
            w = t.main;
        } else if (window == "user") {
            w = t.open<AUserDialog>(ids::cmd::user);
        } else if (window == "mistakes") {
            w = t.open<AMistakeWindow>(ids::cmd::mistakes);
        } else if (window == "word list") {
            t.trigger(ids::cmd::wordList);
            w = t.main->review ? t.main->review->viewer() : nullptr;
        } else if (window == "test") {
            w = t.open<ATestWindow>(ids::cmd::test);
        } else if (window == "scores") {
            w = t.open<AScoreWindow>(ids::cmd::scores);
        }
        QVERIFY(w);
        QPointer<QWidget> guard = w;
        QTRY_VERIFY2_WITH_TIMEOUT(guard && framed(guard, expected, checkPosition), qPrintable(describe(guard)), 10000);
    }
};

QTEST_MAIN(TestFrames)
#include "test_frames.moc"
