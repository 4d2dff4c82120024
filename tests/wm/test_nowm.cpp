// On an X display with no window manager (with-openbox.sh --no-wm): nobody but
// the trainer gives its windows the keyboard, and nobody frames them.
#include "auser.h"
#include "geometry.h"
#include "testsupport.h"
#include "trainersession.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

// Keys and pointer as the X server has them, not sent to a widget: they
// reach whatever window holds the server's input focus.
bool xdotool(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestNoWm : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<FreshDataDir> data;

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb")); }
    void init() { data = std::make_unique<FreshDataDir>(); }
    void cleanup() { data.reset(); }

    // The user dialog takes the keyboard when it opens: a name typed and
    // Alt+O make that user current, with the pointer over the main window.
    void userDialogTakesTheKeyboard()
    {
        putRecord("Alice", {});
        MessageBoxes boxes;
        TrainerSession t({"-uAlice"});
        QPointer<AUserDialog> d = t.open<AUserDialog>(ids::cmd::user);
        QVERIFY(d);
        QTRY_VERIFY_WITH_TIMEOUT(d && d->isActiveWindow(), 5000);
        const QRect main = t.main->geometry();
        QVERIFY(xdotool({"mousemove", QString::number(main.right() - 40), QString::number(main.top() + 60)}));
        QVERIFY(xdotool({"key", "--delay", "20", "ctrl+a"}));
        QVERIFY(xdotool({"type", "--delay", "20", "Bob"}));
        QVERIFY(xdotool({"key", "alt+o"}));
        QTRY_COMPARE_WITH_TIMEOUT(t.main->userName, QStringLiteral("Bob"), 5000);
        QVERIFY(boxes.isEmpty());
        // The main window has the keyboard back.
        QTRY_VERIFY_WITH_TIMEOUT(t.main->isActiveWindow(), 5000);
    }

    // A window shown but never framed waits for its frame only so long,
    // then keeps the place and size it was given.
    void unframedWindowStopsWaiting()
    {
        QWidget w;
        w.show();
        placeFrame(&w, QRect(40, 30, 300, 200));
        QPointer<QObject> placer = w.findChild<QObject*>(QStringLiteral("lexorinFramePlacer"));
        QVERIFY(placer);
        QTRY_VERIFY_WITH_TIMEOUT(placer.isNull(), 10000);
        QCOMPARE(w.geometry(), QRect(40, 30, 300, 200));
    }
};

QTEST_MAIN(TestNoWm)
#include "test_nowm.moc"
