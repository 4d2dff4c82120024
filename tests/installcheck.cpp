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
#include "trainersession.h"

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
    // The directory above the test's own. When the test sits in prefix/bin this is the install
    // prefix; cleanPath folds the "/.." away so the path compares equal to the paths the lookups
    // return.
    static QString prefix() { return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/.."); }
    static void selectRange(TrainerSession& t, std::uint32_t range)
    {
        // The row is the range's index. The check confirms the session's cursor followed it, so
        // the commands triggered afterwards act on that range.
        t.container()->setCurrentRow(int(ranges::indexOf(range)));
        QCOMPARE(t.cursorRange(), range);
    }

    // A fresh data directory for each test function: made in init and dropped in cleanup.
    std::unique_ptr<FreshDataDir> data_;
    MessageBoxes boxes_;
};

void InstallCheck::initTestCase()
{
    // Set, these would be searched first and prove nothing.
    QVERIFY(qEnvironmentVariableIsEmpty("LEXORIN_MODULE_PATH"));
    QVERIFY(qEnvironmentVariableIsEmpty("LEXORIN_HELP_PATH"));
}

void InstallCheck::init()
{
    data_ = std::make_unique<FreshDataDir>();
    // Cleared for each test, so that an empty list afterwards means this test raised no message
    // box.
    boxes_.reset();
}

void InstallCheck::cleanup()
{
    // settle() runs before the data directory is dropped, so whatever it lets finish still finds
    // the directory in place.
    settle();
    data_.reset();
}

void InstallCheck::programsBesideEachOther()
{
    // Both programs must be regular executable files in the same directory as this test.
    for (const char* program : {"lexorin", "lxdereg"}) {
        const QFileInfo file(QCoreApplication::applicationDirPath() + "/" + program);
        QVERIFY2(file.isFile() && file.isExecutable(), qPrintable(file.filePath()));
    }
}

void InstallCheck::drillBindsInstalledModule_data()
{
    QTest::addColumn<std::uint32_t>("range");
    QTest::addColumn<QString>("module");

    // The first and last ranges name different modules, so each of the two installed libraries is
    // both resolved and bound.
    QTest::newRow("first module") << ranges::firstNumber << "LXRNATW1";
    QTest::newRow("second module") << ranges::lastNumber << "LXRNATW2";
}

void InstallCheck::drillBindsInstalledModule()
{
    QFETCH(std::uint32_t, range);
    QFETCH(QString, module);
    const QString file = QString::fromStdString(DynamicLibrary::moduleFileName(qPrintable(module)));
    // The platform file name from moduleFileName must be found under prefix/lib/lexorin, not
    // anywhere else.
    QCOMPARE(QString::fromStdString(DynamicLibrary::findModule(qPrintable(module))), prefix() + "/lib/lexorin/" + file);

    TrainerSession t({"/UAlice"});
    selectRange(t, range);
    auto* drill = t.open<ADrillWindow>(ids::cmd::guessWord);
    QVERIFY(drill);
    // An empty list shows that opening the drill raised no message box.
    QCOMPARE(boxes_.texts(), QStringList());
    QVERIFY(drill->isVisible());
    QVERIFY(!drill->currentWordText().isEmpty());
    QVERIFY(!control<QLabel>(drill, ids::win::drillPrompt)->text().isEmpty());
}

void InstallCheck::wordListFromInstalledHelp_data()
{
    QTest::addColumn<std::uint32_t>("range");
    QTest::addColumn<QString>("file");

    // The first and last ranges' word-list files, checked at both ends of the numbering.
    QTest::newRow("first range") << ranges::firstNumber << "LEXRNW01.HLP";
    QTest::newRow("last range") << ranges::lastNumber << "LEXRNW53.HLP";
}

void InstallCheck::wordListFromInstalledHelp()
{
    QFETCH(std::uint32_t, range);
    QFETCH(QString, file);
    const QString helpDir = prefix() + "/share/lexorin/help/";
    QCOMPARE(findHelpFile(file), helpDir + file);
    // The general help file must resolve from the same installed help directory.
    QCOMPARE(findHelpFile("DUROZEVE.HLP"), helpDir + "DUROZEVE.HLP");

    TrainerSession t({"/UAlice"});
    selectRange(t, range);
    t.trigger(ids::cmd::wordList);
    QVERIFY(t.main->review);
    QCOMPARE(t.main->review->shownPanel(), int(ids::panel::wordList));
    QCOMPARE(t.main->review->shownFile(), file);
    // The list begins with the first word of the range's name.
    const QString firstWord = resString(range).section(" - ", 0, 0);
    QVERIFY2(t.main->review->shownText().contains(firstWord), qPrintable(firstWord));

    // The general help file comes from there as well.
    t.trigger(ids::cmd::about);
    // About reuses the same review window, which switches to the about panel of the general help
    // file.
    QCOMPARE(t.main->review->shownPanel(), int(ids::panel::about));
    QCOMPARE(t.main->review->shownFile(), QStringLiteral("DUROZEVE.HLP"));
    QCOMPARE(boxes_.texts(), QStringList());
}

QTEST_MAIN(InstallCheck)
#include "installcheck.moc"
