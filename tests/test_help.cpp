// Help viewer, help tables, the general help file and the word lists.
#include "acopyrt.h"
#include "areview.h"
#include "avocwdw.h"
#include "geometry.h"
#include "helpfile.h"
#include "helpwindow.h"
#include "lxresources.h"
#include "testsupport.h"
#include "trainersession.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

namespace {

using Records = QList<QList<int>>;

// Records of a resource in 16-bit little-endian fields, the zero record included.
Records decode(const QByteArray& bytes, int fieldsPerRecord)
{
    // A resource must hold whole records: with 3 fields a record is 6 bytes, so 18 bytes give
    // three records; any other length returns the single record {-1}, which matches no expected
    // table.
    Records out;
    if (bytes.size() % (2 * fieldsPerRecord) != 0)
        return {{-1}};
    for (qsizetype at = 0; at < bytes.size(); at += 2 * fieldsPerRecord) {
        QList<int> rec;
        for (int f = 0; f < fieldsPerRecord; ++f)
            rec << (std::uint8_t(bytes[at + 2 * f]) | (std::uint8_t(bytes[at + 2 * f + 1]) << 8));
        out << rec;
    }
    return out;
}

QString readFile(const QString& path)
{
    // A file that can't be opened yields an empty string; callers check the path before reading.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString helpDir()
{
    // The help search path comes from this environment variable; some tests point it at an empty
    // directory, and cleanup puts back the value saved in initTestCase.
    return qEnvironmentVariable("LEXORIN_HELP_PATH");
}

// A frame with an id, as the trainer's windows have (none: no id).
std::unique_ptr<QWidget> frame(std::uint32_t id)
{
    // Ids travel as the decimal object name, as the F1 tests set them on menus, actions and
    // controls; a zero id leaves the name empty.
    auto w = std::make_unique<QWidget>();
    if (id)
        w->setObjectName(QString::number(id));
    return w;
}

namespace cmd = ids::cmd;
namespace win = ids::win;

// The panel numbers in the exact order the general help file must declare them; generalHelpFile
// compares the parsed order against this list.
const QList<int> generalPanels {
    ids::panel::general, ids::panel::contents, ids::panel::exit,       ids::panel::wordListMenu, ids::panel::drill,
    ids::panel::test,    ids::panel::scores,   ids::panel::mistakes,   ids::panel::options,      ids::panel::user,
    ids::panel::cheat,   ids::panel::tabulate, ids::panel::testWindow, ids::panel::about};

// The words of "adamant - alluvial", in order.
const QStringList adamantWords
    = QStringLiteral(
          "adamant adapt addendum addiction addle adduce adept adhere adipose adjudge adjunct adjure admonition adorn "
          "adroit adulation adulterate adumbrate advent adventitious adversary adverse adversity advert advocate aegis "
          "aeon aerate aesthetic affable affectation affected affidavit affiliation affinity affirmation afflatus "
          "affluence affray affront agape agenda agglomeration aggrandize aggravate aggregate aggrieve aghast agility "
          "agitate agnostic agog agrarian agronomist alacrity albeit alchemy alcove alembic algorithm alias alienate "
          "alimentary alimony allay allege allegory alleviate alliteration allocate alloy allude allure allusion "
          "alluvial")
          .split(QLatin1Char(' '));

// What the main window's help viewer shows: panel, file, title.
void expect(const TrainerSession& t, int panel, const QString& file, const QString& title, const QString& text)
{
    // The main window's help object and a visible viewer are checked before its contents are
    // inspected; on a failed text check the whole shown text is printed.
    QVERIFY(t.main->review);
    QVERIFY(t.main->review->viewer() && t.main->review->viewer()->isVisible());
    QCOMPARE(t.main->review->shownPanel(), panel);
    QCOMPARE(t.main->review->shownFile(), file);
    QCOMPARE(t.main->review->viewer()->windowTitle(), title);
    QVERIFY2(t.main->review->shownText().contains(text), qPrintable(t.main->review->shownText()));
}

// The title resString(ids::text::helpTitle) gives, as extendedHelpOfEachWindow checks.
const QString generalTitle = QStringLiteral("Help for vocabulary program");

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void init() { data_ = std::make_unique<FreshDataDir>(); }
    void cleanup()
    {
        data_.reset();
        // The help path is restored after every test, including those that pointed it at a
        // temporary directory.
        qputenv("LEXORIN_HELP_PATH", savedHelpPath_.toUtf8());
    }
    // initTestCase runs once before any test, so the saved path is the one the run started with.
    void initTestCase() { savedHelpPath_ = helpDir(); }

    void helpTableResources_data();
    void helpTableResources();
    void drillHelpTables();

    void parserMarkup();
    void parserKeepsFirstOfTwoPanels();

    void generalHelpFile();
    void panelOfEachRequest_data();
    void panelOfEachRequest();
    void extendedHelpOfEachWindow_data();
    void extendedHelpOfEachWindow();
    void contentsLinksAndBack();
    void keysHelpAndTitle();

    void missingFileOrPanelIsSaid_data();
    void missingFileOrPanelIsSaid();

    void f1OnMenuItems();
    void f1OnPopupMenu();
    void f1OnControls();

    void wordListFiles();
    void wordListOfAdamant();

    void trainerHelpCommands_data();
    void trainerHelpCommands();
    void trainerWordLists_data();
    void trainerWordLists();
    void trainerAboutAfterWordList();
    void trainerF1InContainerAndMenus();
    void trainerF1AnsweredOnce();
    void trainerF1OnOpenedMenu_data();
    void trainerF1OnOpenedMenu();
    void trainerMissingHelpFile();

private:
    std::unique_ptr<FreshDataDir> data_;
    QString savedHelpPath_;
};

void TestHelp::helpTableResources_data()
{
    // subtable selects two-field records (id, panel) over three-field ones (id, subtable, panel);
    // every expected list ends in its all-zero record.
    QTest::addColumn<bool>("subtable");
    QTest::addColumn<int>("id");
    QTest::addColumn<Records>("records");

    // A main-table record ties a window id to its subtable and default panel; the range menu
    // shares the main window's records.
    QTest::newRow("main table") << false << int(ids::help::mainTable)
                                << Records {{win::main, ids::help::mainSubtable, ids::panel::general},
                                            {win::rangeMenu, ids::help::mainSubtable, ids::panel::general},
                                            {0, 0, 0}};
    QTest::newRow("test table") << false << int(ids::help::testTable)
                                << Records {{win::test, ids::help::testSubtable, ids::panel::testWindow}, {0, 0, 0}};
    QTest::newRow("test subtable") << true << int(ids::help::testSubtable)
                                   << Records {{win::test, ids::panel::testWindow}, {0, 0}};
    // Several commands share a panel here: the three drill commands all lead to the drill panel,
    // and Help and General both lead to the general panel.
    QTest::newRow("main subtable") << true << int(ids::help::mainSubtable)
                                   << Records {{win::main, ids::panel::general},
                                               {cmd::exit, ids::panel::exit},
                                               {cmd::wordList, ids::panel::wordListMenu},
                                               {cmd::drill, ids::panel::drill},
                                               {cmd::guessDefinition, ids::panel::drill},
                                               {cmd::guessWord, ids::panel::drill},
                                               {cmd::test, ids::panel::test},
                                               {cmd::scores, ids::panel::scores},
                                               {cmd::mistakes, ids::panel::mistakes},
                                               {cmd::options, ids::panel::options},
                                               {cmd::user, ids::panel::user},
                                               {cmd::cheat, ids::panel::cheat},
                                               {cmd::tabulate, ids::panel::tabulate},
                                               {cmd::help, ids::panel::general},
                                               {cmd::generalHelp, ids::panel::general},
                                               {cmd::helpContents, ids::panel::contents},
                                               {cmd::about, ids::panel::about},
                                               {0, 0}};
    // Between the test's table and the drill's.
    QTest::newRow("none after the test table") << false << int(ids::help::testTable + 1) << Records {};
}

void TestHelp::helpTableResources()
{
    QFETCH(bool, subtable);
    QFETCH(int, id);
    QFETCH(Records, records);
    const QByteArray bytes = subtable ? resHelpSubtable(id) : resHelpTable(id);
    QCOMPARE(decode(bytes, subtable ? 2 : 3), records);
}

void TestHelp::drillHelpTables()
{
    Records table, sub;
    // One record per drill window id from firstDrill to lastDrill inclusive, all sharing the drill
    // subtable and panel, then the zero record.
    for (int id = win::firstDrill; id <= int(win::lastDrill); ++id) {
        table << QList<int> {id, ids::help::drillSubtable, ids::panel::drill};
        sub << QList<int> {id, ids::panel::drill};
    }
    table << QList<int> {0, 0, 0};
    sub << QList<int> {0, 0};
    QCOMPARE(decode(resHelpTable(ids::help::drillTable), 3), table);
    QCOMPARE(decode(resHelpSubtable(ids::help::drillSubtable), 2), sub);
}

void TestHelp::parserMarkup()
{
    // Text before the first ":panel" header is skipped; ":panel x broken" is the 13th line of the
    // text and the only malformed header, so it gives the one problem expected below.
    const QString text = QStringLiteral("preamble, ignored\n"
                                        ":panel 7 Seven <b>\n"
                                        "# a comment\n"
                                        "First line\n"
                                        "joined & **bold** [[9|to nine]].\n"
                                        "\n"
                                        "= Heading\n"
                                        "* one\n"
                                        "  more of one\n"
                                        "* two\n"
                                        "+ first\n"
                                        "- word :: a **plain** <definition>.\n"
                                        ":panel x broken\n"
                                        ":panel 9\n"
                                        "nine\n");
    const HelpFile file = parseHelpText(text, QStringLiteral("X.HLP"));
    QCOMPARE(file.panels.size(), 2);
    QCOMPARE(file.problems.size(), 1);
    QVERIFY(file.problems.first().contains(QStringLiteral("line 13")));
    // The title is kept as written, "<b>" included, while a header with a number but no title gets
    // "Panel 9".
    QCOMPARE(file.panels[0].title, QStringLiteral("Seven <b>"));
    QCOMPARE(file.panels[1].title, QStringLiteral("Panel 9"));
    // A panel the file doesn't have comes back as null.
    QVERIFY(!file.panel(8));

    const QString html = helpPanelBodyHtml(*file.panel(7));
    // Adjacent lines join into one paragraph with a space; "&" is escaped, "**bold**" becomes bold
    // and "[[9|to nine]]" a link with the "panel:" scheme.
    QVERIFY2(
        html.contains(QStringLiteral("<p>First line joined &amp; <b>bold</b> <a href=\"panel:9\">to nine</a>.</p>")),
        qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("<h3>Heading</h3>")));
    // "* " opens a bullet item and an indented line continues it; "+ " opens a numbered item.
    QVERIFY(html.contains(QStringLiteral("<ul>\n<li>one more of one</li>\n<li>two</li>\n</ul>")));
    QVERIFY(html.contains(QStringLiteral("<ol>\n<li>first</li>\n</ol>")));
    // Table rows are shown as written.
    QVERIFY(html.contains(QStringLiteral("<b>word</b></td><td valign=\"top\">a **plain** &lt;definition&gt;.</td>")));
    // Lines starting with "#" are dropped from the output.
    QVERIFY(!html.contains(QStringLiteral("comment")));
}

void TestHelp::parserKeepsFirstOfTwoPanels()
{
    // Panel 5 appears twice: the first keeps its title and lines, the second's lines are not added
    // to it, and the duplicate counts as one problem.
    const HelpFile file = parseHelpText(QStringLiteral(":panel 5 A\nfirst\n:panel 5 B\nsecond\n:panel 6 C\nthird\n"));
    QCOMPARE(file.panels.size(), 2);
    QCOMPARE(file.panel(5)->title, QStringLiteral("A"));
    QCOMPARE(file.panel(5)->lines, QStringList {QStringLiteral("first")});
    QCOMPARE(file.panel(6)->lines, QStringList {QStringLiteral("third")});
    QCOMPARE(file.problems.size(), 1);
}

void TestHelp::generalHelpFile()
{
    // findHelpFile returns an empty string when the name isn't found on the help path.
    const QString path = findHelpFile(QStringLiteral("DUROZEVE.HLP"));
    QVERIFY2(!path.isEmpty(), "DUROZEVE.HLP is not in the help path");
    const HelpFile file = parseHelpText(readFile(path), path);
    QVERIFY2(file.problems.isEmpty(), qPrintable(file.problems.join(QLatin1Char('\n'))));
    QList<int> numbers;
    for (const HelpPanel& p : file.panels)
        numbers << p.number;
    QCOMPARE(numbers, generalPanels);
    // Every panel must render more than 100 characters of body, and every "[[n|" link must name a
    // panel of the same file.
    for (const HelpPanel& p : file.panels) {
        QVERIFY2(helpPanelBodyHtml(p).size() > 100, qPrintable(p.title));
        // Every link leads to a panel of the file.
        static const QRegularExpression link(QStringLiteral(R"(\[\[(\d+)\|)"));
        for (auto it = link.globalMatch(p.lines.join(QLatin1Char('\n'))); it.hasNext();) {
            const int target = it.next().captured(1).toInt();
            QVERIFY2(file.panel(target), qPrintable(QStringLiteral("panel %1 links to %2").arg(p.number).arg(target)));
        }
    }
    // Dereferencing is sound here: the panel list already matched generalPanels, which includes
    // the about panel.
    const QString about = file.panel(ids::panel::about)->lines.join(QLatin1Char('\n'));
    QVERIFY(about.contains(QStringLiteral("Lexorin")));
    QVERIFY(about.contains(QStringLiteral("for Windows 95 and Windows NT, Version 1.03")));
}

// words is a phrase the panel shows; the container has no record in the main subtable, so its row
// expects the frame's default general panel.
void TestHelp::panelOfEachRequest_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("words"); // something the panel says

    QTest::newRow("main window") << int(win::main) << int(ids::panel::general) << "53 word ranges";
    QTest::newRow("&Exit") << int(cmd::exit) << int(ids::panel::exit) << "Exit Lexorin?";
    QTest::newRow("&Word-List") << int(cmd::wordList) << int(ids::panel::wordListMenu) << "75 words";
    QTest::newRow("&Drill") << int(cmd::drill) << int(ids::panel::drill) << "Guess Word";
    QTest::newRow("Guess &Definition") << int(cmd::guessDefinition) << int(ids::panel::drill) << "Guess Definition";
    QTest::newRow("Guess &Word") << int(cmd::guessWord) << int(ids::panel::drill) << "Guess Word";
    QTest::newRow("&Test") << int(cmd::test) << int(ids::panel::test) << "antonym test";
    QTest::newRow("&Scores") << int(cmd::scores) << int(ids::panel::scores) << "percentage";
    QTest::newRow("&Mistakes") << int(cmd::mistakes) << int(ids::panel::mistakes) << "Clear Missed Words";
    QTest::newRow("&Options") << int(cmd::options) << int(ids::panel::options) << "Cheat Mode";
    QTest::newRow("&User") << int(cmd::user) << int(ids::panel::user) << "Reset";
    QTest::newRow("&Cheat Mode") << int(cmd::cheat) << int(ids::panel::cheat) << "See Answer";
    QTest::newRow("&Tabulate Results") << int(cmd::tabulate) << int(ids::panel::tabulate) << "count";
    QTest::newRow("&Help") << int(cmd::help) << int(ids::panel::general) << "53 word ranges";
    QTest::newRow("&General") << int(cmd::generalHelp) << int(ids::panel::general) << "53 word ranges";
    QTest::newRow("&Help Contents") << int(cmd::helpContents) << int(ids::panel::contents) << "Contents";
    QTest::newRow("&About") << int(cmd::about) << int(ids::panel::about) << "Version 1.03";
    QTest::newRow("container: no panel of its own")
        << int(win::container) << int(ids::panel::general) << "53 word ranges";
}

void TestHelp::panelOfEachRequest()
{
    QFETCH(int, item);
    QFETCH(int, panel);
    QFETCH(QString, words);
    // The owner is named as the main window so the main table's record for it applies.
    auto owner = frame(win::main);
    AHelpWindow help(ids::help::mainTable, owner.get());
    help.addLibraries(QStringLiteral("DUROZEVE.HLP"));
    help.showHelpFor(item);
    QCOMPARE(help.shownPanel(), panel);
    QCOMPARE(help.shownFile(), QStringLiteral("DUROZEVE.HLP"));
    QVERIFY(help.viewer() && help.viewer()->isVisible());
    QVERIFY2(help.shownText().contains(words), qPrintable(help.shownText()));
}

void TestHelp::extendedHelpOfEachWindow_data()
{
    QTest::addColumn<int>("table");
    // Frame id 0 gives a frame with no object name; the drill table still leads to the drill
    // panel.
    QTest::addColumn<uint>("frameId"); // 0: none
    QTest::addColumn<int>("panel");

    QTest::newRow("main window") << int(ids::help::mainTable) << uint(win::main) << int(ids::panel::general);
    QTest::newRow("test window") << int(ids::help::testTable) << uint(win::test) << int(ids::panel::testWindow);
    QTest::newRow("first drill") << int(ids::help::drillTable) << uint(win::firstDrill) << int(ids::panel::drill);
    QTest::newRow("last drill") << int(ids::help::drillTable) << uint(win::lastDrill) << int(ids::panel::drill);
    QTest::newRow("drill without an id") << int(ids::help::drillTable) << 0u << int(ids::panel::drill);
}

void TestHelp::extendedHelpOfEachWindow()
{
    QFETCH(int, table);
    QFETCH(uint, frameId);
    QFETCH(int, panel);
    auto owner = frame(frameId);
    // Heap-allocated because the owner frame owns it: resetting the owner must destroy the viewer
    // too, which the QPointer reveals by going null.
    auto* help = new AHelpWindow(table, owner.get()); // goes with its frame
    help->addLibraries(QStringLiteral("DUROZEVE.HLP"));
    help->setTitle(resString(ids::text::helpTitle));
    help->showGeneralHelp();
    QCOMPARE(help->shownPanel(), panel);
    QCOMPARE(help->viewer()->windowTitle(), QStringLiteral("Help for vocabulary program"));
    QPointer<QWidget> viewer = help->viewer();
    owner.reset();
    QVERIFY(!viewer);
}

void TestHelp::contentsLinksAndBack()
{
    auto owner = frame(win::main);
    AHelpWindow help(ids::help::mainTable, owner.get());
    help.addLibraries(QStringLiteral("DUROZEVE.HLP"));
    help.showContents();
    // The contents are panel 0; they list panel titles from the libraries.
    QCOMPARE(help.shownPanel(), 0);
    const QString text = help.shownText();
    for (const QString& title :
         {QStringLiteral("Using Lexorin"), QStringLiteral("The antonym test"), QStringLiteral("About Lexorin")})
        QVERIFY2(text.contains(title), qPrintable(text));

    auto* browser = help.viewer()->findChild<QTextBrowser*>();
    QVERIFY(browser);
    const QString aboutLink = QStringLiteral("panel:%1").arg(ids::panel::about);
    QVERIFY(browser->toHtml().contains(aboutLink));
    // Emitting anchorClicked stands in for a click on the link without needing its on-screen
    // position.
    emit browser->anchorClicked(QUrl(aboutLink));
    QCOMPARE(help.shownPanel(), int(ids::panel::about));

    // After one navigation Back is enabled; pressing it returns to the contents and disables it
    // again, as nothing earlier remains.
    auto* back = help.viewer()->findChild<QPushButton*>(QStringLiteral("helpBack"));
    QVERIFY(back && back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(help.shownPanel(), 0);
    QVERIFY(help.shownText().contains(QStringLiteral("Contents")));
    QVERIFY(!back->isEnabled());
}

void TestHelp::keysHelpAndTitle()
{
    auto owner = frame(win::main);
    AHelpWindow help(ids::help::mainTable, owner.get());
    help.addLibraries(QStringLiteral("LEXRNW02.HLP DUROZEVE.HLP"));
    // The title is the range's name, which for range index 1 is "adamant - alluvial".
    help.setTitle(resString(ranges::numberOf(1)));
    int answer = ids::panel::wordList;
    // The provider captures answer by reference, so later changes to answer steer the next
    // showKeysHelp.
    help.setKeysHelpProvider([&] { return answer; });
    help.showKeysHelp();
    QCOMPARE(help.shownPanel(), int(ids::panel::wordList));
    QCOMPARE(help.shownFile(), QStringLiteral("LEXRNW02.HLP"));
    QCOMPARE(help.viewer()->windowTitle(), QStringLiteral("adamant - alluvial"));
    QVERIFY(help.shownText().contains(QStringLiteral("adamant - alluvial")));

    // A panel of the second file of the list.
    answer = ids::panel::about;
    help.showKeysHelp();
    QCOMPARE(help.shownPanel(), int(ids::panel::about));
    QCOMPARE(help.shownFile(), QStringLiteral("DUROZEVE.HLP"));

    const QRect rect(10, 20, 400, 300);
    help.setViewerGeometry(rect);
    // The rectangle sets the frame geometry, window decorations included.
    QCOMPARE(help.viewer()->frameGeometry(), rect);
    help.hide();
    QVERIFY(!help.viewer()->isVisible());

    // With no keys provider the request shows panel 0 with a message, and the viewer's Keys button
    // is disabled.
    AHelpWindow none(ids::help::mainTable, owner.get());
    none.addLibraries(QStringLiteral("DUROZEVE.HLP"));
    none.showKeysHelp();
    QCOMPARE(none.shownPanel(), 0);
    QVERIFY(none.shownText().contains(QStringLiteral("No keys help")));
    // Without keys help of its owner, the viewer offers none.
    QVERIFY(!none.viewer()->findChild<QPushButton*>(QStringLiteral("helpKeys"))->isEnabled());
}

void TestHelp::missingFileOrPanelIsSaid_data()
{
    // Columns: the library names, whether to point the help path at an empty directory, the panel
    // asked for, and phrases the message must contain.
    QTest::addColumn<QString>("libraries");
    QTest::addColumn<bool>("emptyPath");
    QTest::addColumn<int>("panel");
    QTest::addColumn<QStringList>("said");

    QTest::newRow("missing word list") << "LEXRNW99.HLP DUROZEVE.HLP" << false << int(ids::panel::wordList)
                                       << QStringList {"panel 100", "\u201cLEXRNW99.HLP\u201d was not found",
                                                       "\u201cDUROZEVE.HLP\u201d has no panel 100"};
    // 12345 is a panel number no help file has.
    QTest::newRow("missing panel") << "DUROZEVE.HLP" << false << 12345
                                   << QStringList {"panel 12345", "\u201cDUROZEVE.HLP\u201d has no panel 12345"};
    QTest::newRow("empty help path") << "DUROZEVE.HLP" << true << int(ids::panel::general)
                                     << QStringList {"panel 50", "\u201cDUROZEVE.HLP\u201d was not found",
                                                     "Searched: "};
    // An empty library list gives its own message before any search.
    QTest::newRow("no library") << "" << false << int(ids::panel::general) << QStringList {"No help file is named"};
}

void TestHelp::missingFileOrPanelIsSaid()
{
    QFETCH(QString, libraries);
    QFETCH(bool, emptyPath);
    QFETCH(int, panel);
    QFETCH(QStringList, said);
    // The temporary directory is removed when the test returns; cleanup restores the help path.
    QTemporaryDir empty;
    if (emptyPath)
        qputenv("LEXORIN_HELP_PATH", empty.path().toUtf8());
    auto owner = frame(win::main);
    AHelpWindow help(ids::help::mainTable, owner.get());
    help.addLibraries(libraries);
    help.showPanel(panel);
    // A failed lookup still shows the viewer, on panel 0, with the explanation as its text; with
    // an empty path it names the searched directory.
    QCOMPARE(help.shownPanel(), 0);
    QVERIFY(help.viewer() && help.viewer()->isVisible());
    const QString text = help.shownText();
    for (const QString& s : said)
        QVERIFY2(text.contains(s), qPrintable(text));
    if (emptyPath)
        QVERIFY2(text.contains(empty.path()), qPrintable(text));

    // The contents say the same of a missing file.
    help.showContents();
    if (emptyPath)
        QVERIFY(help.shownText().contains(QStringLiteral("was not found")));
}

void TestHelp::f1OnMenuItems()
{
    QMainWindow main;
    main.setObjectName(QString::number(win::main));
    QMenu* helpMenu = main.menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QString::number(cmd::help));
    QAction* about = helpMenu->addAction(QStringLiteral("&About"));
    about->setObjectName(QString::number(cmd::about));
    QAction* contents = helpMenu->addAction(QStringLiteral("&Help Contents"));
    // An action with no object name can carry its id as data instead.
    contents->setData(uint(cmd::helpContents)); // an id may also be the action's data
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    AHelpWindow help(ids::help::mainTable, &main);
    help.addLibraries(QStringLiteral("DUROZEVE.HLP"));

    // The menu is opened and an item highlighted before F1; help must show that item's panel and
    // close the menu.
    helpMenu->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(helpMenu));
    helpMenu->setActiveAction(about);
    QTest::keyClick(helpMenu, Qt::Key_F1);
    QCOMPARE(help.shownPanel(), int(ids::panel::about));
    QVERIFY(!helpMenu->isVisible()); // the menu made way for the help

    helpMenu->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(helpMenu));
    helpMenu->setActiveAction(contents);
    QTest::keyClick(helpMenu, Qt::Key_F1);
    QCOMPARE(help.shownPanel(), int(ids::panel::contents));

    // The menu bar with its item highlighted.
    main.menuBar()->setActiveAction(helpMenu->menuAction());
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    help.showPanel(ids::panel::exit);
    QTest::keyClick(main.menuBar(), Qt::Key_F1);
    QCOMPARE(help.shownPanel(), int(ids::panel::general));
}

void TestHelp::f1OnPopupMenu()
{
    QMainWindow main;
    main.setObjectName(QString::number(win::main));
    auto* cnr = new QListWidget(&main);
    cnr->setObjectName(QString::number(win::container));
    main.setCentralWidget(cnr);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    AHelpWindow help(ids::help::mainTable, &main);
    help.addLibraries(QStringLiteral("DUROZEVE.HLP"));

    QMenu popup(cnr);
    // The popup is named as the range menu, whose record in the main table falls back to the
    // general panel; the unnamed action has no id and lands there.
    popup.setObjectName(QString::number(win::rangeMenu));
    QAction* test = popup.addAction(QStringLiteral("&Test"));
    test->setObjectName(QString::number(cmd::test));
    QAction* unknown = popup.addAction(QStringLiteral("Something"));
    popup.popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    popup.setActiveAction(test);
    QTest::keyClick(&popup, Qt::Key_F1);
    QCOMPARE(help.shownPanel(), int(ids::panel::test));

    popup.popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    popup.setActiveAction(unknown);
    QTest::keyClick(&popup, Qt::Key_F1);
    QCOMPARE(help.shownPanel(), int(ids::panel::general));
}

void TestHelp::f1OnControls()
{
    QWidget drill;
    // An id strictly inside the drill range, so the drill table covers it.
    drill.setObjectName(QString::number(win::firstDrill + 1));
    auto* ok = new QPushButton(QStringLiteral("&Ok"), &drill);
    ok->setObjectName(QString::number(cmd::drillOk));
    auto* plain = new QPushButton(QStringLiteral("no id"), &drill);
    plain->move(0, 40);
    drill.show();
    QVERIFY(QTest::qWaitForWindowActive(&drill));
    auto* drillHelp = new AHelpWindow(ids::help::drillTable, &drill);
    drillHelp->addLibraries(QStringLiteral("DUROZEVE.HLP"));

    // Another frame's help is not asked.
    QWidget other;
    other.setObjectName(QString::number(win::test));
    AHelpWindow otherHelp(ids::help::testTable, &other);
    otherHelp.addLibraries(QStringLiteral("DUROZEVE.HLP"));

    // The drill help is hidden before each press, so a visible viewer afterwards shows F1 reopened
    // it; the button without an id still gets the frame's drill panel.
    for (QPushButton* b : {ok, plain}) {
        drillHelp->hide();
        b->setFocus();
        QTest::keyClick(b, Qt::Key_F1);
        QCOMPARE(drillHelp->shownPanel(), int(ids::panel::drill));
        QVERIFY(drillHelp->viewer()->isVisible());
    }
    QVERIFY(!otherHelp.viewer());

    // Shift+F1 is not help.
    drillHelp->showPanel(ids::panel::about);
    // With Shift held, F1 is ignored and the about panel stays.
    QTest::keyClick(ok, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(drillHelp->shownPanel(), int(ids::panel::about));
}

void TestHelp::wordListFiles()
{
    for (std::uint32_t r = 0; r < ranges::count; ++r) {
        // Index r maps to the two-digit file number r + 1: 0 gives LEXRNW01.HLP, 52 gives
        // LEXRNW53.HLP.
        const QString name = QStringLiteral("LEXRNW%1.HLP").arg(r + 1, 2, 10, QLatin1Char('0'));
        QCOMPARE(QString::fromStdString(ranges::wordListFile(r)), name);
        const QString path = findHelpFile(name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        const HelpFile file = parseHelpText(readFile(path), path);
        QVERIFY2(file.problems.isEmpty(), qPrintable(name));
        // Each word list file has exactly one panel, the word list panel, titled with its range's
        // name.
        QCOMPARE(file.panels.size(), 1);
        QCOMPARE(file.panels[0].number, int(ids::panel::wordList));
        QCOMPARE(file.panels[0].title, resString(ranges::numberOf(r)));
    }
}

void TestHelp::wordListOfAdamant()
{
    const QString path = findHelpFile(QStringLiteral("LEXRNW02.HLP"));
    QVERIFY(!path.isEmpty());
    const HelpFile file = parseHelpText(readFile(path), path);
    const HelpPanel* wordList = file.panel(ids::panel::wordList);
    QVERIFY(wordList);
    QStringList words, definitions;
    // Entries read "- word :: definition": for "- adamant :: unyielding." the separator is at 9,
    // so mid(2, 7) gives "adamant" and mid(13) gives "unyielding.".
    for (const QString& line : wordList->lines) {
        if (!line.startsWith(QLatin1String("- ")))
            continue;
        const int sep = line.indexOf(QLatin1String(" :: "));
        QVERIFY2(sep > 0, qPrintable(line));
        words << line.mid(2, sep - 2);
        definitions << line.mid(sep + 4);
    }
    // A file without entries that says "not installed" is a placeholder, so the test is skipped
    // rather than failed.
    if (words.isEmpty() && wordList->lines.join(QLatin1Char(' ')).contains(QLatin1String("not installed")))
        QSKIP("the word database module LXRNATW1 is not built");
    QCOMPARE(words, adamantWords);
    QCOMPARE(definitions.first(), QStringLiteral("unyielding."));
    for (const QString& d : definitions) {
        // Each definition must be 2 to 70 characters, end with a full stop and not begin with "{".
        QVERIFY2(d.size() >= 2 && d.size() <= 70 && d.endsWith(QLatin1Char('.')), qPrintable(d));
        QVERIFY(!d.startsWith(QLatin1Char('{')));
    }

    // As the viewer shows it.
    AHelpWindow help(ids::help::mainTable, nullptr);
    help.addLibraries(QStringLiteral("LEXRNW02.HLP DUROZEVE.HLP"));
    help.showPanel(ids::panel::wordList);
    QVERIFY(help.shownText().contains(QStringLiteral("alluvial")));
}

void TestHelp::trainerHelpCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("text");

    QTest::newRow("&General") << int(cmd::generalHelp) << int(ids::panel::general) << "53 word ranges";
    // The contents row expects panel 0, so expect is given an empty file name.
    QTest::newRow("&Help Contents") << int(cmd::helpContents) << 0 << "The antonym test";
    QTest::newRow("&About") << int(cmd::about) << int(ids::panel::about)
                            << "for Windows 95 and Windows NT, Version 1.03";
}

void TestHelp::trainerHelpCommands()
{
    QFETCH(int, command);
    QFETCH(int, panel);
    QFETCH(QString, text);
    TrainerSession t({"/UAlice"});
    QPointer<AHelpWindow> before = t.main->review;
    t.trigger(command);
    // The command must leave a different help object than before, or one where there was none.
    QVERIFY(t.main->review != before.data() || !before); // a freshly built viewer
    expect(t, panel, panel ? QStringLiteral("DUROZEVE.HLP") : QString(), generalTitle, text);
}

void TestHelp::trainerWordLists_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("file");
    // open chooses between opening the range item with the mouse and the Word-List command.
    QTest::addColumn<bool>("open"); // open the range object instead of "&Word-List"

    QTest::newRow("range index 0") << int(ranges::numberOf(0)) << "LEXRNW01.HLP" << false;
    QTest::newRow("range index 1 opened") << int(ranges::numberOf(1)) << "LEXRNW02.HLP" << true;
    QTest::newRow("range index 8") << int(ranges::numberOf(8)) << "LEXRNW09.HLP" << false;
    QTest::newRow("range index 9 opened") << int(ranges::numberOf(9)) << "LEXRNW10.HLP" << true;
    QTest::newRow("range index 52") << int(ranges::numberOf(52)) << "LEXRNW53.HLP" << false;
}

void TestHelp::trainerWordLists()
{
    QFETCH(int, range);
    QFETCH(QString, file);
    QFETCH(bool, open);
    TrainerSession t({"/UAlice"});
    t.main->cnrCtl->setCurrentItem(t.range(std::uint32_t(range)));
    if (open) {
        // A click selects the item first, then the double-click opens it.
        const QRect item = t.main->cnrCtl->visualItemRect(t.range(std::uint32_t(range)));
        QTest::mouseClick(t.main->cnrCtl->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(t.main->cnrCtl->viewport(), Qt::LeftButton, {}, item.center());
    } else {
        t.trigger(cmd::wordList);
    }
    // The libraries are the range's word list file followed by the general help file, so keys and
    // about panels still resolve.
    QCOMPARE(t.main->review->libraries(), file + QStringLiteral(" DUROZEVE.HLP"));
    // The title and the text both carry the range's name.
    expect(t, ids::panel::wordList, file, resString(std::uint32_t(range)), resString(std::uint32_t(range)));
    const QRect desk = desktopRect();
    // The word list viewer fills the desktop except 25 pixels at the bottom.
    QCOMPARE(t.main->review->viewer()->frameGeometry(),
             QRect(desk.left(), desk.top(), desk.width(), desk.height() - 25));
    if (range == int(ranges::numberOf(1)))
        QVERIFY(t.main->review->shownText().contains(QStringLiteral("unyielding.")));

    // Keys help asked again inside the word list answers the word list.
    t.main->review->showPanel(ids::panel::about);
    t.main->review->showKeysHelp();
    QCOMPARE(t.main->review->shownPanel(), int(ids::panel::wordList));

    // So does the viewer's "Keys" button, from wherever the reader went.
    QWidget* viewer = t.main->review->viewer();
    // Going to the contents first shows the Keys button works from any panel, not only where keys
    // help was asked.
    QTest::mouseClick(viewer->findChild<QPushButton*>(QStringLiteral("helpContents")), Qt::LeftButton);
    QCOMPARE(t.main->review->shownPanel(), 0);
    auto* keys = viewer->findChild<QPushButton*>(QStringLiteral("helpKeys"));
    QVERIFY(keys && keys->isVisible() && keys->isEnabled());
    QCOMPARE(keys->text(), QStringLiteral("&Keys"));
    QTest::mouseClick(keys, Qt::LeftButton);
    expect(t, ids::panel::wordList, file, resString(std::uint32_t(range)), resString(std::uint32_t(range)));
}

void TestHelp::trainerAboutAfterWordList()
{
    TrainerSession t({"/UAlice"});
    t.main->cnrCtl->setCurrentItem(t.range(ranges::numberOf(1)));
    t.trigger(cmd::wordList);
    QPointer<QWidget> wordList = t.main->review->viewer();
    QVERIFY(wordList && wordList->isVisible());
    t.trigger(cmd::about);
    // The About command replaces the word list viewer, so the old one must be destroyed.
    QVERIFY(!wordList); // closed with its viewer
    expect(t, ids::panel::about, QStringLiteral("DUROZEVE.HLP"), generalTitle, QStringLiteral("Lexorin"));
}

void TestHelp::trainerF1InContainerAndMenus()
{
    TrainerSession t({"/UAlice"});
    t.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.main));

    t.main->cnrCtl->setFocus();
    QTest::keyClick(t.main->cnrCtl, Qt::Key_F1);
    expect(t, ids::panel::general, QStringLiteral("DUROZEVE.HLP"), generalTitle, QStringLiteral("53 word ranges"));

    // F1 on "&About" highlighted in the "&Help" menu of the menu bar.
    auto* helpMenu = control<QMenu>(t.main->menuBar, cmd::help);
    QVERIFY(helpMenu);
    helpMenu->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(helpMenu));
    helpMenu->setActiveAction(t.main->menuItem(cmd::about));
    QTest::keyClick(helpMenu, Qt::Key_F1);
    expect(t, ids::panel::about, QStringLiteral("DUROZEVE.HLP"), generalTitle, QStringLiteral("Version 1.03"));
    QVERIFY(!helpMenu->isVisible());

    // F1 on "&Test" in the range pop-up menu.
    QWidget* viewport = t.main->cnrCtl->viewport();
    const QPoint pos = t.main->cnrCtl->visualItemRect(t.range(ranges::numberOf(4))).center();
    // A context menu event at the centre of a range item opens the range pop-up, as a right-click
    // would.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
    auto* popup = control<QMenu>(t.container(), win::rangeMenu);
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    popup->setActiveAction(control<QAction>(popup, cmd::test));
    QTest::keyClick(popup, Qt::Key_F1);
    expect(t, ids::panel::test, QStringLiteral("DUROZEVE.HLP"), generalTitle, QStringLiteral("antonym test"));
}

// One F1 is one request: the viewer's Back returns to the panel shown
// before it.
void TestHelp::trainerF1AnsweredOnce()
{
    TrainerSession t({"/UAlice"});
    t.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.main));
    // The About command shows its panel first, so Back has exactly one earlier entry to return to.
    t.trigger(cmd::about);
    QCOMPARE(t.main->review->shownPanel(), 998);

    t.main->cnrCtl->setFocus();
    QTest::keyClick(t.main->cnrCtl, Qt::Key_F1);
    QCOMPARE(t.main->review->shownPanel(), 50);
    auto* back = t.main->review->viewer()->findChild<QPushButton*>(QStringLiteral("helpBack"));
    QVERIFY(back && back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(t.main->review->shownPanel(), 998);
    // A disabled Back after one step shows F1 added a single history entry, not two.
    QVERIFY(!back->isEnabled());
}

// A menu of the menu bar opened with the mouse highlights nothing: F1 then
// shows the menu's own panel.
void TestHelp::trainerF1OnOpenedMenu_data()
{
    QTest::addColumn<int>("menu");
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("text");
    QTest::newRow("&Drill") << int(cmd::drill) << 80 << QStringLiteral("Guess Word");
    QTest::newRow("&Options") << int(cmd::options) << 130 << QStringLiteral("Cheat Mode");
}

void TestHelp::trainerF1OnOpenedMenu()
{
    QFETCH(int, menu);
    QFETCH(int, panel);
    QFETCH(QString, text);

    TrainerSession t({"/UAlice"});
    t.main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(t.main));
    auto* sub = control<QMenu>(t.main->menuBar, std::uint32_t(menu));
    QVERIFY(sub);
    // A mouse click on the menu bar opens the menu with no item active; QTRY_VERIFY waits for it
    // to appear.
    QTest::mouseClick(t.main->menuBar, Qt::LeftButton, {}, t.main->menuBar->actionGeometry(sub->menuAction()).center());
    QTRY_VERIFY(sub->isVisible());
    QCOMPARE(sub->activeAction(), nullptr);
    // With nothing highlighted, F1 shows the menu's own panel and closes the menu.
    QTest::keyClick(sub, Qt::Key_F1);
    expect(t, panel, QStringLiteral("DUROZEVE.HLP"), generalTitle, text);
    QVERIFY(!sub->isVisible());
}

void TestHelp::trainerMissingHelpFile()
{
    QTemporaryDir empty;
    // The path is emptied before the session starts, so its first help request finds no files.
    qputenv("LEXORIN_HELP_PATH", empty.path().toUtf8());
    TrainerSession t({"/UAlice"});
    t.trigger(cmd::generalHelp);
    // The missing file gives panel 0 and no file name, while the title and the searched panel
    // number are still shown.
    expect(t, 0, QString(), generalTitle, QStringLiteral("\u201cDUROZEVE.HLP\u201d was not found"));
    QVERIFY(t.main->review->shownText().contains(QStringLiteral("panel 50")));

    t.main->cnrCtl->setCurrentItem(t.range(ranges::numberOf(1)));
    t.trigger(cmd::wordList);
    expect(t, 0, QString(), QStringLiteral("adamant - alluvial"),
           QStringLiteral("\u201cLEXRNW02.HLP\u201d was not found"));
    // The word list message keeps the range's name as its title, and the trainer's main window
    // stays open after both failures.
    QVERIFY(t.main->isVisible());
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
