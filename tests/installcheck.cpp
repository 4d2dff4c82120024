// Installed beside the trainer (prefix/bin) by the install test and run
// there with no search paths set: the trainer's own windows must find the
// modules in ../lib/lexorin and the help files in ../share/lexorin/help, as
// the installed trainer does.
#include "adrill.h"
#include "areview.h"
#include "dynamiclibrary.h"
#include "helpfile.h"
#include "lxresources.h"
#include "messagebox.h"
#include "testsupport.h"
#include "trainerfixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QtTest>

#include <memory>

class InstallCheck : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void programsBesideEachOther();
    void drillBindsInstalledModule_data();
    void drillBindsInstalledModule();
    void wordListFromInstalledHelp_data();
    void wordListFromInstalledHelp();

private:
    static QString prefix() { return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/.."); }
    static void selectRange(fixture::Trainer& t, std::uint32_t range)
    {
        t.main->cnrCtl->setCurrentRow(int(range - firstRangeNumber));
        QCOMPARE(t.cursorRange(), range);
    }

    std::unique_ptr<FreshDataDir> data_;
    QStringList boxes_;
};

void InstallCheck::initTestCase()
{
    // Set, these would be searched first and prove nothing.
    QVERIFY(qEnvironmentVariableIsEmpty("LEXORIN_MODULE_PATH"));
    QVERIFY(qEnvironmentVariableIsEmpty("LEXORIN_HELP_PATH"));
    setMessageBoxHook([this](const MessageBoxCall& call) {
        boxes_ << call.text;
        return MsgResult::Ok;
    });
}

void InstallCheck::init()
{
    data_ = std::make_unique<FreshDataDir>();
    boxes_.clear();
}

void InstallCheck::cleanup()
{
    fixture::settle();
    data_.reset();
}

void InstallCheck::programsBesideEachOther()
{
    for (const char* program : {"trainer", "lxdereg"}) {
        const QFileInfo file(QCoreApplication::applicationDirPath() + "/" + program);
        QVERIFY2(file.isFile() && file.isExecutable(), qPrintable(file.filePath()));
    }
}

void InstallCheck::drillBindsInstalledModule_data()
{
    QTest::addColumn<std::uint32_t>("range");
    QTest::addColumn<QString>("module");

    QTest::newRow("first module") << std::uint32_t(4896) << "LXRNATW1";
    QTest::newRow("second module") << std::uint32_t(4948) << "LXRNATW2";
}

void InstallCheck::drillBindsInstalledModule()
{
    QFETCH(std::uint32_t, range);
    QFETCH(QString, module);
    const QString file = QString::fromStdString(DynamicLibrary::moduleFileName(qPrintable(module)));
    QCOMPARE(QString::fromStdString(DynamicLibrary::findModule(qPrintable(module))),
             prefix() + "/lib/lexorin/" + file);

    fixture::Trainer t(QStringLiteral("/UAlice"));
    selectRange(t, range);
    auto* drill = t.open<ADrillWindow>(5385);
    QVERIFY(drill);
    QCOMPARE(boxes_, QStringList());
    QVERIFY(drill->isVisible());
    QVERIFY(!drill->currentWordText().isEmpty());
    QVERIFY(!drill->findChild<QLabel*>("2058")->text().isEmpty());
}

void InstallCheck::wordListFromInstalledHelp_data()
{
    QTest::addColumn<std::uint32_t>("range");
    QTest::addColumn<QString>("file");

    QTest::newRow("first range") << std::uint32_t(4896) << "LEXRNW01.HLP";
    QTest::newRow("last range") << std::uint32_t(4948) << "LEXRNW53.HLP";
}

void InstallCheck::wordListFromInstalledHelp()
{
    QFETCH(std::uint32_t, range);
    QFETCH(QString, file);
    const QString helpDir = prefix() + "/share/lexorin/help/";
    QCOMPARE(findHelpFile(file), helpDir + file);
    QCOMPARE(findHelpFile("DUROZEVE.HLP"), helpDir + "DUROZEVE.HLP");

    fixture::Trainer t(QStringLiteral("/UAlice"));
    selectRange(t, range);
    t.main->menuItem(5380)->trigger();
    QVERIFY(t.main->review);
    QCOMPARE(t.main->review->shownPanel(), 100);
    QCOMPARE(t.main->review->shownFile(), file);
    // The list begins with the first word of the range's name.
    const QString firstWord = resString(range).section(" - ", 0, 0);
    QVERIFY2(t.main->review->shownText().contains(firstWord), qPrintable(firstWord));

    // The general help file comes from there as well.
    t.main->menuItem(5443)->trigger();
    QCOMPARE(t.main->review->shownPanel(), 998);
    QCOMPARE(t.main->review->shownFile(), QStringLiteral("DUROZEVE.HLP"));
    QCOMPARE(boxes_, QStringList());
}

QTEST_MAIN(InstallCheck)
#include "installcheck.moc"
