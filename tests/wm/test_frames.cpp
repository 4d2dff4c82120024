// Under a real window manager (openbox, started by with-openbox.sh): the
// rectangles the windows are given are those of their whole frames, title
// bar and borders included. Measured from the X server, not from Qt, and
// counted in logical pixels (the server's divided by the scale factor).
#include "amistake.h"
#include "areview.h"
#include "ascore.h"
#include "atest.h"
#include "auser.h"
#include "geometry.h"
#include "messagebox.h"
#include "progressindicator.h"
#include "testsupport.h"
#include "tooltips.h"
#include "trainersession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sqlite3.h>

#include <functional>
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
    const qreal ratio = window->devicePixelRatioF();
    auto logical = [ratio](int device) { return qRound(device / ratio); };
    const int x1 = logical(*x - left), y1 = logical(*y - top);
    return QRect(x1, y1, logical(*x + *w + right) - x1, logical(*y + *h + bottom) - y1);
}

// A rectangle laid out for a larger desktop, moved (and cut) onto this one.
QRect onto(const QRect& r, const QRect& desk)
{
    if (desk.contains(r))
        return r;
    const QSize size = r.size().boundedTo(desk.size());
    return QRect(QPoint(qBound(desk.left(), r.left(), desk.right() + 1 - size.width()),
                        qBound(desk.top(), r.top(), desk.bottom() + 1 - size.height())),
                 size);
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

// The whole screen, window manager's frames included, as <name>.png in
// $LEXORIN_SHOT_DIR for a person to look at; nothing when that is not set.
void saveScreen(const QString& name)
{
    const QString dir = qEnvironmentVariable("LEXORIN_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(300); // painted
    const QString run = qEnvironmentVariable("LEXORIN_TEST_SCREEN") + QLatin1Char('@')
                        + qEnvironmentVariable("QT_SCALE_FACTOR", "1") + QLatin1Char('-');
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QLatin1Char('/') + run + name + ".png");
}

// Whether every word of the box's text fits the width its label has: a
// longer one runs past the box's border, not wrapped and not cut.
bool wordsFitLabel(const QMessageBox* box)
{
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!label)
        return false;
    const QFontMetrics fm(label->font());
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString& word : label->text().split(blanks, Qt::SkipEmptyParts)) {
        if (fm.horizontalAdvance(word) > label->contentsRect().width())
            return false;
    }
    return true;
}

// Answers the real message boxes as they come: each is left on the screen
// until the window manager has mapped it (and until settled() says so,
// for at most 3 s), then noted and answered.
class RealBoxes : public QObject {
public:
    struct Seen {
        QString text;
        QRect frame;          // on the screen
        QList<QRect> buttons; // on the screen
        bool wordsFit = false;
    };

    explicit RealBoxes(QMessageBox::StandardButton answer = QMessageBox::Ok,
                       std::function<bool(const QRect&)> settled = {})
        : answer_(answer), settled_(std::move(settled))
    {
        setMessageBoxHook({});
        timer_.setInterval(50);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(w);
                const auto frame = box && box->isVisible() ? frameOnScreen(box) : std::nullopt;
                if (!frame)
                    continue;
                if (!waited_.isValid())
                    waited_.start();
                // A loaded machine may take seconds to frame and place it.
                if (settled_ && !settled_(*frame) && !waited_.hasExpired(10000))
                    continue;
                waited_.invalidate();
                Seen seen {box->text(), *frame, {}, wordsFitLabel(box)};
                for (QAbstractButton* b : box->buttons())
                    seen.buttons << QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
                saveScreen(QStringLiteral("box-%1").arg(boxes.size()) + QLatin1Char('-')
                           + QString(QTest::currentDataTag()).replace(QLatin1Char(' '), '-'));
                boxes.append(seen);
                texts.append(box->text());
                box->button(answer_)->click();
            }
        });
        timer_.start();
    }
    QStringList texts;
    QList<Seen> boxes;

private:
    QMessageBox::StandardButton answer_;
    std::function<bool(const QRect&)> settled_;
    QElapsedTimer waited_;
    QTimer timer_;
};

QString describe(const QRect& r)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A name no window can show whole.
const QString aLongName = QString(200, QLatin1Char('W'));

} // namespace

class TestFrames : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FreshDataDir> data;
    std::optional<MessageBoxes> boxes;
    QRect desk;

    // The desktop but a 25-pixel strip at the bottom.
    QRect mainRect() const { return QRect(0, 0, desk.width(), desk.height() - 25); }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        // The window manager announces itself on the root window.
        QTRY_VERIFY_WITH_TIMEOUT(run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"), 10000);
        desk = desktopRect();
        // with-openbox.sh gives the screen (LEXORIN_TEST_SCREEN); the
        // desktop is that in logical pixels.
        const QStringList screen = qEnvironmentVariable("LEXORIN_TEST_SCREEN", "1024x768").split(QLatin1Char('x'));
        QCOMPARE(screen.size(), 2);
        const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble();
        const QSize logical(qRound(screen[0].toInt() / scale), qRound(screen[1].toInt() / scale));
        QVERIFY2(desk == QRect(QPoint(0, 0), logical),
                 qPrintable(QStringLiteral("%1 x %2").arg(desk.width()).arg(desk.height())));
        QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), scale);
    }
    void init()
    {
        data = std::make_unique<FreshDataDir>();
        boxes.emplace();
        putRecord("Alice", {.tests = 1, .correct = 10, .answered = 12});
    }
    void cleanup()
    {
        boxes.reset();
        data.reset();
    }

    void frames_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QRect>("expected"); // the frame
        QTest::addColumn<bool>("checkPosition");

        const int w = desk.width(), h = desk.height();
        // A desktop smaller than 640 x 480 still shows every frame whole.
        // Desktop inset by 80: (80, 80) to (944, 688) from the lower left on 1024 x 768.
        QTest::newRow("start-up window") << "start-up" << QRect(80, 80, w - 160, h - 160) << true;
        QTest::newRow("main window") << "main" << mainRect() << true;
        // (200, 200) to (475, 400) from the lower left.
        QTest::newRow("user dialog") << "user" << onto(QRect(200, h - 400, 275, 200), desk) << true;
        QTest::newRow("missed-words window") << "mistakes" << mainRect() << true;
        QTest::newRow("word list") << "word list" << mainRect() << true;
        // Lower left at x 160, y (768 - 370) / 2 = 199; 480 x 370.
        QTest::newRow("test window") << "test" << onto(QRect(160, (h - 370) / 2, 480, 370), desk) << true;
        QTest::newRow("score window") << "scores" << onto(QRect(0, 0, 440, 340), desk) << false;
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
        // Wherever the window manager puts it, it lies on the screen.
        QVERIFY2(desk.contains(*frameOnScreen(guard)), qPrintable(describe(guard)));
        saveScreen(QStringLiteral("frame-") + QString(QTest::currentDataTag()).replace(QLatin1Char(' '), '-'));
    }

    // Stores that cannot be read at start-up are said in real boxes owned
    // by the main window while it is still hidden; it is placed all the same.
    void startUpErrors_data()
    {
        QTest::addColumn<bool>("foreignDatabase");
        QTest::newRow("data directory under a plain file") << false;
        QTest::newRow("another program's database") << true;
    }
    void startUpErrors()
    {
        QFETCH(bool, foreignDatabase);
        boxes.reset();
        QTemporaryDir dir;
        if (foreignDatabase) {
            sqlite3* db = nullptr;
            QCOMPARE(sqlite3_open(dir.filePath("profiles.sqlite3").toUtf8().constData(), &db), SQLITE_OK);
            QCOMPARE(
                sqlite3_exec(db, "CREATE TABLE notes(id INTEGER PRIMARY KEY, text TEXT)", nullptr, nullptr, nullptr),
                SQLITE_OK);
            sqlite3_close(db);
            qputenv("LEXORIN_DATA_DIR", dir.path().toUtf8());
        } else {
            QFile plain(dir.filePath("plain"));
            QVERIFY(plain.open(QIODevice::WriteOnly));
            plain.close();
            qputenv("LEXORIN_DATA_DIR", dir.filePath("plain/lexorin").toUtf8());
        }
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        auto centred = [area](const QRect& frame) {
            return near(frame.center().x(), area.center().x()) && near(frame.center().y(), area.center().y());
        };
        RealBoxes real(QMessageBox::Ok, centred);
        TrainerSession t({"-uAlice"});
        QVERIFY(!real.boxes.isEmpty());
        // Centred on the screen, not over the main window that has no place yet.
        for (const RealBoxes::Seen& box : real.boxes)
            QVERIFY2(centred(box.frame), qPrintable(describe(box.frame)));
        QPointer<QWidget> guard = t.main.data();
        QTRY_VERIFY2_WITH_TIMEOUT(guard && framed(guard, mainRect(), true), qPrintable(describe(guard)), 10000);
    }

    // A name wider than the windows neither widens them nor pushes them off
    // the screen: it is shown cut, whole in its tooltip.
    void longName_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("main window") << "main";
        QTest::newRow("score window") << "scores";
    }
    void longName()
    {
        QFETCH(QString, window);
        putRecord(aLongName, {.tests = 1, .correct = 15, .answered = 15});
        TrainerSession t({"-u" + aLongName});
        QWidget* w = t.main;
        QLabel* line = t.main->userStatus;
        QRect expected = mainRect();
        if (window == "scores") {
            w = t.open<AScoreWindow>(ids::cmd::scores);
            QVERIFY(w);
            line = control<QLabel>(w, ids::win::scoreFirstLabel);
            expected = onto(QRect(0, 0, 440, 340), desk);
        }
        QPointer<QWidget> guard = w;
        QTRY_VERIFY2_WITH_TIMEOUT(guard && framed(guard, expected, window == "main"), qPrintable(describe(guard)),
                                  10000);
        QVERIFY(line->text().endsWith(aLongName));
        QCOMPARE(shownToolTip(line), line->text());
        QVERIFY(line->width() < line->fontMetrics().horizontalAdvance(line->text()));
    }

    // "&Delete" and "&Reset" quote the typed name, "&Clear" of the missed
    // words the current user's: with a long one the box still fits the
    // screen's available area, title bar and buttons included, the name cut
    // with an ellipsis.
    void longNameInConfirmBox_data()
    {
        QTest::addColumn<bool>("missed"); // the missed-words window, else the user dialog
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("words");
        QTest::addColumn<QString>("question");
        const QString del = "Are you sure you want to delete this user?\n";
        const QString reset = "Are you sure you want to this user's scores?\n";
        QTest::newRow("Delete, 200 letters") << false << int(ids::cmd::deleteUser) << false << del;
        QTest::newRow("Delete, 10,000 characters in words") << false << int(ids::cmd::deleteUser) << true << del;
        QTest::newRow("Reset, 200 letters") << false << int(ids::cmd::resetUser) << false << reset;
        QTest::newRow("Reset, 10,000 characters in words") << false << int(ids::cmd::resetUser) << true << reset;
        QTest::newRow("Clear missed words, 10,000 characters in words")
            << true << int(ids::cmd::clearMissed) << true
            << "Are you sure you want to clear the missed words of this user?\n";
    }
    void longNameInConfirmBox()
    {
        QFETCH(bool, missed);
        QFETCH(int, command);
        QFETCH(bool, words);
        QFETCH(QString, question);
        QString name = aLongName;
        if (words) {
            name.clear();
            while (name.size() < 10000)
                name += QStringLiteral("Wolfgang ");
            name.truncate(10000);
        }
        putRecord(name, {.tests = 4});
        putKeys(stores::missed, name, {{"abase", 2}});

        TrainerSession t({"-u" + (missed ? name : QStringLiteral("Alice"))});
        QPointer<QWidget> w = missed ? static_cast<QWidget*>(t.open<AMistakeWindow>(ids::cmd::mistakes))
                                     : static_cast<QWidget*>(t.open<AUserDialog>(ids::cmd::user));
        QVERIFY(w);
        QTRY_VERIFY_WITH_TIMEOUT(w && frameOnScreen(w), 10000);
        if (!missed) {
            auto* entry = control<AUserNameBox>(w, ids::win::userNameBox)->entry();
            entry->selectAll();
            entry->insert(name);
        }

        boxes.reset();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        RealBoxes real(QMessageBox::Cancel, [area](const QRect& frame) { return area.contains(frame); });
        press(w, std::uint32_t(command));
        QCOMPARE(real.boxes.size(), 1);
        const RealBoxes::Seen& box = real.boxes.first();
        QVERIFY2(area.contains(box.frame), qPrintable(describe(box.frame)));
        QCOMPARE(box.buttons.size(), 2);
        for (const QRect& b : box.buttons)
            QVERIFY2(area.contains(b), qPrintable(describe(b)));
        QVERIFY2(box.text.endsWith(QChar(0x2026)), qPrintable(box.text.right(40)));
        QVERIFY(box.wordsFit);
        QVERIFY2(box.text.startsWith(question + name.left(8)), qPrintable(box.text.left(80)));
        // Cancel: nothing happened.
        QCOMPARE(integerOf(stores::scores, name, userrecord::tests), 4);
        QCOMPARE(integerOf(stores::missed, name, "abase"), 2);
    }

    // The user dialog's name box lies at (12, 35) to (261, 166) of its
    // frame, from the frame's lower left.
    void userDialogNameBox()
    {
        TrainerSession t({"-uAlice"});
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        QVERIFY(d);
        const QRect frame = onto(QRect(200, desk.height() - 400, 275, 200), desk);
        QTRY_VERIFY2_WITH_TIMEOUT(d && framed(d, frame, true), qPrintable(describe(d)), 10000);
        QWidget* box = control<QWidget>(d, ids::win::userNameBox);
        QVERIFY(box);
        const QRect expected(frame.left() + 12, frame.top() + 200 - 166, 249, 131);
        auto onScreen = [&] { return QRect(box->mapToGlobal(QPoint(0, 0)), box->size()); };
        QTRY_VERIFY2_WITH_TIMEOUT(near(onScreen().x(), expected.x()) && near(onScreen().y(), expected.y())
                                      && near(onScreen().width(), expected.width())
                                      && near(onScreen().height(), expected.height()),
                                  qPrintable(QStringLiteral("name box (%1, %2) %3 x %4")
                                                 .arg(onScreen().x())
                                                 .arg(onScreen().y())
                                                 .arg(onScreen().width())
                                                 .arg(onScreen().height())),
                                  10000);
    }

    // A full score puts both arms on their "100" tick, also once the
    // window manager has taken its share of the frame.
    void fullScoreArms()
    {
        putRecord("Alice", {.tests = 1, .correct = 15, .answered = 15});
        TrainerSession t({"-uAlice"});
        QPointer<AScoreWindow> w = t.open<AScoreWindow>(ids::cmd::scores);
        QVERIFY(w);
        QTRY_VERIFY2_WITH_TIMEOUT(w && framed(w, onto(QRect(0, 0, 440, 340), desk), false), qPrintable(describe(w)),
                                  10000);
        for (std::uint32_t id :
             {std::uint32_t(ids::win::scoreFirstGauge), std::uint32_t(ids::win::scoreFirstGauge + 1)}) {
            auto* gauge = control<ProgressIndicator>(w, id);
            QVERIFY(gauge);
            QTRY_COMPARE(gauge->armPixelOffset(), gauge->armRange() - 1);
            QCOMPARE(gauge->armPixelOffset(), gauge->tickPixel(10));
        }
    }

    // The general help viewer lies on the screen, whatever its size.
    void generalHelpOnScreen()
    {
        TrainerSession t({"-uAlice"});
        t.trigger(ids::cmd::generalHelp);
        QPointer<QWidget> viewer = t.main->review ? t.main->review->viewer() : nullptr;
        QVERIFY(viewer);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        auto inside = [&] {
            const auto frame = frameOnScreen(viewer);
            return frame && area.contains(*frame);
        };
        QTRY_VERIFY2_WITH_TIMEOUT(viewer && inside(), qPrintable(describe(viewer)), 10000);
        // Where there is room, it keeps its size.
        if (desk.height() >= 768)
            QCOMPARE(viewer->size(), QSize(620, 520));
    }
};

QTEST_MAIN(TestFrames)
#include "test_frames.moc"
