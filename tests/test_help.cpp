// Help viewer, help tables, the general help file and the word lists.
#include "acopyrt.h"
#include "areview.h"
#include "avocwdw.h"
#include "geometry.h"
#include "helpfile.h"
#include "helpwindow.h"
#include "lxresources.h"
#include "testsupport.h"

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
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString helpDir()
{
    return qEnvironmentVariable("LEXORIN_HELP_PATH");
}

// A frame with an id, as the trainer's windows have.
std::unique_ptr<QWidget> frame(const char* id)
{
    auto w = std::make_unique<QWidget>();
    w->setObjectName(QString::fromLatin1(id));
    return w;
}

const QList<int> generalPanels{50, 51, 60, 70, 80, 90, 110, 120, 130, 140, 150, 160, 180, 998};

// The words of "adamant - alluvial", in order.
const QStringList adamantWords = QStringLiteral(
    "adamant adapt addendum addiction addle adduce adept adhere adipose adjudge adjunct adjure admonition adorn "
    "adroit adulation adulterate adumbrate advent adventitious adversary adverse adversity advert advocate aegis "
    "aeon aerate aesthetic affable affectation affected affidavit affiliation affinity affirmation afflatus "
    "affluence affray affront agape agenda agglomeration aggrandize aggravate aggregate aggrieve aghast agility "
    "agitate agnostic agog agrarian agronomist alacrity albeit alchemy alcove alembic algorithm alias alienate "
    "alimentary alimony allay allege allegory alleviate alliteration allocate alloy allude allure allusion "
    "alluvial").split(QLatin1Char(' '));

// The trainer's two windows as the program builds them, past the start-up window.
struct Trainer {
    Trainer() : main(2062, QStringLiteral("/UAlice")), copy(2050, &main)
    {
        QTest::mouseClick(copy.continueButton, Qt::LeftButton);
    }
    AVocabularyRange* range(std::uint32_t number) const
    {
        return static_cast<AVocabularyRange*>(main.cnrCtl->item(int(number - firstRangeNumber)));
    }
    void trigger(std::uint32_t id) const
    {
        QAction* item = main.menuItem(id);
        QVERIFY(item);
        item->trigger();
    }
    // What the main window's help viewer shows: panel, file, title.
    void expect(int panel, const QString& file, const QString& title, const QString& text) const
    {
        QVERIFY(main.review);
        QVERIFY(main.review->viewer() && main.review->viewer()->isVisible());
        QCOMPARE(main.review->shownPanel(), panel);
        QCOMPARE(main.review->shownFile(), file);
        QCOMPARE(main.review->viewer()->windowTitle(), title);
        QVERIFY2(main.review->shownText().contains(text), qPrintable(main.review->shownText()));
    }

    AVocabularyWindow main;
    ACopyrightWindow copy;
};

const QString generalTitle = QStringLiteral("Help for vocabulary program");

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void init() { data_ = std::make_unique<FreshDataDir>(); }
    void cleanup()
    {
        data_.reset();
        qputenv("LEXORIN_HELP_PATH", savedHelpPath_.toUtf8());
    }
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
    void trainerMissingHelpFile();

private:
    std::unique_ptr<FreshDataDir> data_;
    QString savedHelpPath_;
};

void TestHelp::helpTableResources_data()
{
    QTest::addColumn<bool>("subtable");
    QTest::addColumn<int>("id");
    QTest::addColumn<Records>("records");

    QTest::newRow("table 6145") << false << 6145 << Records{{2062, 6161, 50}, {2070, 6161, 50}, {0, 0, 0}};
    QTest::newRow("table 6146") << false << 6146 << Records{{2089, 6162, 180}, {0, 0, 0}};
    QTest::newRow("subtable 6162") << true << 6162 << Records{{2089, 180}, {0, 0}};
    QTest::newRow("subtable 6161") << true << 6161
                                   << Records{{2062, 50}, {5376, 60}, {5380, 70}, {5384, 80}, {5386, 80},
                                              {5385, 80}, {5392, 90}, {5424, 110}, {5472, 120}, {5408, 130},
                                              {5409, 140}, {5410, 150}, {5411, 160}, {5440, 50}, {5441, 50},
                                              {5442, 51}, {5443, 998}, {0, 0}};
    QTest::newRow("no table 6147") << false << 6147 << Records{};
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
    for (int id = 2144; id <= 2196; ++id) {
        table << QList<int>{id, 6164, 80};
        sub << QList<int>{id, 80};
    }
    table << QList<int>{0, 0, 0};
    sub << QList<int>{0, 0};
    QCOMPARE(decode(resHelpTable(6148), 3), table);
    QCOMPARE(decode(resHelpSubtable(6164), 2), sub);
}

void TestHelp::parserMarkup()
{
    const QString text = QStringLiteral(
        "preamble, ignored\n"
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
    QCOMPARE(file.panels[0].title, QStringLiteral("Seven <b>"));
    QCOMPARE(file.panels[1].title, QStringLiteral("Panel 9"));
    QVERIFY(!file.panel(8));

    const QString html = helpPanelBodyHtml(*file.panel(7));
    QVERIFY2(html.contains(QStringLiteral("<p>First line joined &amp; <b>bold</b> <a href=\"panel:9\">to nine</a>.</p>")), qPrintable(html));
    QVERIFY(html.contains(QStringLiteral("<h3>Heading</h3>")));
    QVERIFY(html.contains(QStringLiteral("<ul>\n<li>one more of one</li>\n<li>two</li>\n</ul>")));
    QVERIFY(html.contains(QStringLiteral("<ol>\n<li>first</li>\n</ol>")));
    // Table rows are shown as written.
    QVERIFY(html.contains(QStringLiteral("<b>word</b></td><td valign=\"top\">a **plain** &lt;definition&gt;.</td>")));
    QVERIFY(!html.contains(QStringLiteral("comment")));
}

void TestHelp::parserKeepsFirstOfTwoPanels()
{
    const HelpFile file = parseHelpText(QStringLiteral(":panel 5 A\nfirst\n:panel 5 B\nsecond\n:panel 6 C\nthird\n"));
    QCOMPARE(file.panels.size(), 2);
    QCOMPARE(file.panel(5)->title, QStringLiteral("A"));
    QCOMPARE(file.panel(5)->lines, QStringList{QStringLiteral("first")});
    QCOMPARE(file.panel(6)->lines, QStringList{QStringLiteral("third")});
    QCOMPARE(file.problems.size(), 1);
}

void TestHelp::generalHelpFile()
{
    const QString path = findHelpFile(QStringLiteral("DUROZEVE.HLP"));
    QVERIFY2(!path.isEmpty(), "DUROZEVE.HLP is not in the help path");
    const HelpFile file = parseHelpText(readFile(path), path);
    QVERIFY2(file.problems.isEmpty(), qPrintable(file.problems.join(QLatin1Char('\n'))));
    QList<int> numbers;
    for (const HelpPanel& p : file.panels)
        numbers << p.number;
    QCOMPARE(numbers, generalPanels);
    for (const HelpPanel& p : file.panels) {
        QVERIFY2(helpPanelBodyHtml(p).size() > 100, qPrintable(p.title));
        // Every link leads to a panel of the file.
        static const QRegularExpression link(QStringLiteral(R"(\[\[(\d+)\|)"));
        for (auto it = link.globalMatch(p.lines.join(QLatin1Char('\n'))); it.hasNext();) {
            const int target = it.next().captured(1).toInt();
            QVERIFY2(file.panel(target), qPrintable(QStringLiteral("panel %1 links to %2").arg(p.number).arg(target)));
        }
    }
    const QString about = file.panel(998)->lines.join(QLatin1Char('\n'));
    QVERIFY(about.contains(QStringLiteral("Lexorin")));
    QVERIFY(about.contains(QStringLiteral("for Windows 95 and Windows NT, Version 1.03")));
}

void TestHelp::panelOfEachRequest_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("words"); // something the panel says

    QTest::newRow("main window") << 2062 << 50 << "53 word ranges";
    QTest::newRow("&Exit") << 5376 << 60 << "Exit Lexorin?";
    QTest::newRow("&Word-List") << 5380 << 70 << "75 words";
    QTest::newRow("&Drill") << 5384 << 80 << "Guess Word";
    QTest::newRow("Guess &Definition") << 5386 << 80 << "Guess Definition";
    QTest::newRow("Guess &Word") << 5385 << 80 << "Guess Word";
    QTest::newRow("&Test") << 5392 << 90 << "antonym test";
    QTest::newRow("&Scores") << 5424 << 110 << "percentage";
    QTest::newRow("&Mistakes") << 5472 << 120 << "Clear Missed Words";
    QTest::newRow("&Options") << 5408 << 130 << "Cheat Mode";
    QTest::newRow("&User") << 5409 << 140 << "Reset";
    QTest::newRow("&Cheat Mode") << 5410 << 150 << "See Answer";
    QTest::newRow("&Tabulate Results") << 5411 << 160 << "count";
    QTest::newRow("&Help") << 5440 << 50 << "53 word ranges";
    QTest::newRow("&General") << 5441 << 50 << "53 word ranges";
    QTest::newRow("&Help Contents") << 5442 << 51 << "Contents";
    QTest::newRow("&About") << 5443 << 998 << "Version 1.03";
    QTest::newRow("container: no panel of its own") << 2049 << 50 << "53 word ranges";
}

void TestHelp::panelOfEachRequest()
{
    QFETCH(int, item);
    QFETCH(int, panel);
    QFETCH(QString, words);
    auto owner = frame("2062");
    HelpWindow help(6145, owner.get());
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
    QTest::addColumn<QString>("frameId");
    QTest::addColumn<int>("panel");

    QTest::newRow("main window") << 6145 << "2062" << 50;
    QTest::newRow("test window") << 6146 << "2089" << 180;
    QTest::newRow("first drill") << 6148 << "2144" << 80;
    QTest::newRow("last drill") << 6148 << "2196" << 80;
    QTest::newRow("drill without an id") << 6148 << "" << 80;
}

void TestHelp::extendedHelpOfEachWindow()
{
    QFETCH(int, table);
    QFETCH(QString, frameId);
    QFETCH(int, panel);
    auto owner = frame(frameId.toLatin1().constData());
    auto* help = new HelpWindow(table, owner.get()); // goes with its frame
    help->addLibraries(QStringLiteral("DUROZEVE.HLP"));
    help->setTitle(resString(4878));
    help->showGeneralHelp();
    QCOMPARE(help->shownPanel(), panel);
    QCOMPARE(help->viewer()->windowTitle(), QStringLiteral("Help for vocabulary program"));
    QPointer<QWidget> viewer = help->viewer();
    owner.reset();
    QVERIFY(!viewer);
}

void TestHelp::contentsLinksAndBack()
{
    auto owner = frame("2062");
    HelpWindow help(6145, owner.get());
    help.addLibraries(QStringLiteral("DUROZEVE.HLP"));
    help.showContents();
    QCOMPARE(help.shownPanel(), 0);
    const QString text = help.shownText();
    for (const QString& title : {QStringLiteral("Using Lexorin"), QStringLiteral("The antonym test"), QStringLiteral("About Lexorin")})
        QVERIFY2(text.contains(title), qPrintable(text));

    auto* browser = help.viewer()->findChild<QTextBrowser*>();
    QVERIFY(browser);
    QVERIFY(browser->toHtml().contains(QStringLiteral("panel:998")));
    emit browser->anchorClicked(QUrl(QStringLiteral("panel:998")));
    QCOMPARE(help.shownPanel(), 998);

    auto* back = help.viewer()->findChild<QPushButton*>(QStringLiteral("helpBack"));
    QVERIFY(back && back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(help.shownPanel(), 0);
    QVERIFY(help.shownText().contains(QStringLiteral("Contents")));
    QVERIFY(!back->isEnabled());

    // The same panel asked for twice is one step of the history.
    auto* contents = help.viewer()->findChild<QPushButton*>(QStringLiteral("helpContents"));
    help.showPanel(80);
    help.showPanel(80);
    QTest::mouseClick(contents, Qt::LeftButton);
    QCOMPARE(help.shownPanel(), 0);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(help.shownPanel(), 80);
    QTest::mouseClick(back, Qt::LeftButton);
    QCOMPARE(help.shownPanel(), 0);
    QVERIFY(!back->isEnabled());
}

void TestHelp::keysHelpAndTitle()
{
    auto owner = frame("2062");
    HelpWindow help(6145, owner.get());
    help.addLibraries(QStringLiteral("LEXRNW02.HLP DUROZEVE.HLP"));
    help.setTitle(resString(4897));
    int answer = 100;
    help.setKeysHelpProvider([&] { return answer; });
    help.showKeysHelp();
    QCOMPARE(help.shownPanel(), 100);
    QCOMPARE(help.shownFile(), QStringLiteral("LEXRNW02.HLP"));
    QCOMPARE(help.viewer()->windowTitle(), QStringLiteral("adamant - alluvial"));
    QVERIFY(help.shownText().contains(QStringLiteral("adamant - alluvial")));

    // A panel of the second file of the list.
    answer = 998;
    help.showKeysHelp();
    QCOMPARE(help.shownPanel(), 998);
    QCOMPARE(help.shownFile(), QStringLiteral("DUROZEVE.HLP"));

    const QRect rect(10, 20, 400, 300);
    help.setViewerGeometry(rect);
    QCOMPARE(help.viewer()->frameGeometry(), rect);
    help.hide();
    QVERIFY(!help.viewer()->isVisible());

    HelpWindow none(6145, owner.get());
    none.addLibraries(QStringLiteral("DUROZEVE.HLP"));
    none.showKeysHelp();
    QCOMPARE(none.shownPanel(), 0);
    QVERIFY(none.shownText().contains(QStringLiteral("No keys help")));
    // Without keys help of its owner, the viewer offers none.
    QVERIFY(!none.viewer()->findChild<QPushButton*>(QStringLiteral("helpKeys"))->isEnabled());
}

void TestHelp::missingFileOrPanelIsSaid_data()
{
    QTest::addColumn<QString>("libraries");
    QTest::addColumn<bool>("emptyPath");
    QTest::addColumn<int>("panel");
    QTest::addColumn<QStringList>("said");

    QTest::newRow("missing word list")
        << "LEXRNW99.HLP DUROZEVE.HLP" << false << 100
        << QStringList{"panel 100", "\u201cLEXRNW99.HLP\u201d was not found", "\u201cDUROZEVE.HLP\u201d has no panel 100"};
    QTest::newRow("missing panel") << "DUROZEVE.HLP" << false << 12345
                                   << QStringList{"panel 12345", "\u201cDUROZEVE.HLP\u201d has no panel 12345"};
    QTest::newRow("empty help path") << "DUROZEVE.HLP" << true << 50
                                     << QStringList{"panel 50", "\u201cDUROZEVE.HLP\u201d was not found", "Searched: "};
    QTest::newRow("no library") << "" << false << 50 << QStringList{"No help file is named"};
}

void TestHelp::missingFileOrPanelIsSaid()
{
    QFETCH(QString, libraries);
    QFETCH(bool, emptyPath);
    QFETCH(int, panel);
    QFETCH(QStringList, said);
    QTemporaryDir empty;
    if (emptyPath)
        qputenv("LEXORIN_HELP_PATH", empty.path().toUtf8());
    auto owner = frame("2062");
    HelpWindow help(6145, owner.get());
    help.addLibraries(libraries);
    help.showPanel(panel);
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
    main.setObjectName(QStringLiteral("2062"));
    QMenu* helpMenu = main.menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("5440"));
    QAction* about = helpMenu->addAction(QStringLiteral("&About"));
    about->setObjectName(QStringLiteral("5443"));
    QAction* contents = helpMenu->addAction(QStringLiteral("&Help Contents"));
    contents->setData(5442u); // an id may also be the action's data
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    HelpWindow help(6145, &main);
    help.addLibraries(QStringLiteral("DUROZEVE.HLP"));

    helpMenu->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(helpMenu));
    helpMenu->setActiveAction(about);
    QTest::keyClick(helpMenu, Qt::Key_F1);
    QCOMPARE(help.shownPanel(), 998);
    QVERIFY(!helpMenu->isVisible()); // the menu made way for the help

    helpMenu->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(helpMenu));
    helpMenu->setActiveAction(contents);
    QTest::keyClick(helpMenu, Qt::Key_F1);
    QCOMPARE(help.shownPanel(), 51);

    // The menu bar with its item highlighted.
    main.menuBar()->setActiveAction(helpMenu->menuAction());
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    help.showPanel(60);
    QTest::keyClick(main.menuBar(), Qt::Key_F1);
    QCOMPARE(help.shownPanel(), 50);
}

void TestHelp::f1OnPopupMenu()
{
    QMainWindow main;
    main.setObjectName(QStringLiteral("2062"));
    auto* cnr = new QListWidget(&main);
    cnr->setObjectName(QStringLiteral("2049"));
    main.setCentralWidget(cnr);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    HelpWindow help(6145, &main);
    help.addLibraries(QStringLiteral("DUROZEVE.HLP"));

    QMenu popup(cnr);
    popup.setObjectName(QStringLiteral("2070"));
    QAction* test = popup.addAction(QStringLiteral("&Test"));
    test->setObjectName(QStringLiteral("5392"));
    QAction* unknown = popup.addAction(QStringLiteral("Something"));
    popup.popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    popup.setActiveAction(test);
    QTest::keyClick(&popup, Qt::Key_F1);
    QCOMPARE(help.shownPanel(), 90);

    popup.popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(&popup));
    popup.setActiveAction(unknown);
    QTest::keyClick(&popup, Qt::Key_F1);
    QCOMPARE(help.shownPanel(), 50);
}

void TestHelp::f1OnControls()
{
    QWidget drill;
    drill.setObjectName(QStringLiteral("2145"));
    auto* ok = new QPushButton(QStringLiteral("&Ok"), &drill);
    ok->setObjectName(QStringLiteral("5488"));
    auto* plain = new QPushButton(QStringLiteral("no id"), &drill);
    plain->move(0, 40);
    drill.show();
    QVERIFY(QTest::qWaitForWindowActive(&drill));
    auto* drillHelp = new HelpWindow(6148, &drill);
    drillHelp->addLibraries(QStringLiteral("DUROZEVE.HLP"));

    // Another frame's help is not asked.
    QWidget other;
    other.setObjectName(QStringLiteral("2089"));
    HelpWindow otherHelp(6146, &other);
    otherHelp.addLibraries(QStringLiteral("DUROZEVE.HLP"));

    for (QPushButton* b : {ok, plain}) {
        drillHelp->hide();
        b->setFocus();
        QTest::keyClick(b, Qt::Key_F1);
        QCOMPARE(drillHelp->shownPanel(), 80);
        QVERIFY(drillHelp->viewer()->isVisible());
    }
    QVERIFY(!otherHelp.viewer());

    // Shift+F1 is not help.
    drillHelp->showPanel(998);
    QTest::keyClick(ok, Qt::Key_F1, Qt::ShiftModifier);
    QCOMPARE(drillHelp->shownPanel(), 998);
}

void TestHelp::wordListFiles()
{
    for (int r = 0; r < 53; ++r) {
        const QString name = QStringLiteral("LEXRNW%1.HLP").arg(r + 1, 2, 10, QLatin1Char('0'));
        const QString path = findHelpFile(name);
        QVERIFY2(!path.isEmpty(), qPrintable(name));
        const HelpFile file = parseHelpText(readFile(path), path);
        QVERIFY2(file.problems.isEmpty(), qPrintable(name));
        QCOMPARE(file.panels.size(), 1);
        QCOMPARE(file.panels[0].number, 100);
        QCOMPARE(file.panels[0].title, resString(4896 + r));
    }
}

void TestHelp::wordListOfAdamant()
{
    const QString path = findHelpFile(QStringLiteral("LEXRNW02.HLP"));
    QVERIFY(!path.isEmpty());
    const HelpFile file = parseHelpText(readFile(path), path);
    const HelpPanel* panel = file.panel(100);
    QVERIFY(panel);
    QStringList words, definitions;
    for (const QString& line : panel->lines) {
        if (!line.startsWith(QLatin1String("- ")))
            continue;
        const int sep = line.indexOf(QLatin1String(" :: "));
        QVERIFY2(sep > 0, qPrintable(line));
        words << line.mid(2, sep - 2);
        definitions << line.mid(sep + 4);
    }
    if (words.isEmpty() && panel->lines.join(QLatin1Char(' ')).contains(QLatin1String("not installed")))
        QSKIP("the word database module LXRNATW1 is not built");
    QCOMPARE(words, adamantWords);
    QCOMPARE(definitions.first(), QStringLiteral("unyielding."));
    for (const QString& d : definitions) {
        QVERIFY2(d.size() >= 2 && d.size() <= 70 && d.endsWith(QLatin1Char('.')), qPrintable(d));
        QVERIFY(!d.startsWith(QLatin1Char('{')));
    }

    // As the viewer shows it.
    HelpWindow help(6145, nullptr);
    help.addLibraries(QStringLiteral("LEXRNW02.HLP DUROZEVE.HLP"));
    help.showPanel(100);
    QVERIFY(help.shownText().contains(QStringLiteral("alluvial")));
}

void TestHelp::trainerHelpCommands_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("panel");
    QTest::addColumn<QString>("text");

    QTest::newRow("&General") << 5441 << 50 << "53 word ranges";
    QTest::newRow("&Help Contents") << 5442 << 0 << "The antonym test";
    QTest::newRow("&About") << 5443 << 998 << "for Windows 95 and Windows NT, Version 1.03";
}

void TestHelp::trainerHelpCommands()
{
    QFETCH(int, command);
    QFETCH(int, panel);
    QFETCH(QString, text);
    Trainer t;
    QPointer<AHelpWindow> before = t.main.review;
    t.trigger(command);
    QVERIFY(t.main.review != before.data() || !before); // a freshly built viewer
    t.expect(panel, panel ? QStringLiteral("DUROZEVE.HLP") : QString(), generalTitle, text);
}

void TestHelp::trainerWordLists_data()
{
    QTest::addColumn<int>("range");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("open"); // open the range object instead of "&Word-List"

    QTest::newRow("4896") << 4896 << "LEXRNW01.HLP" << false;
    QTest::newRow("4897 opened") << 4897 << "LEXRNW02.HLP" << true;
    QTest::newRow("4904") << 4904 << "LEXRNW09.HLP" << false;
    QTest::newRow("4905 opened") << 4905 << "LEXRNW10.HLP" << true;
    QTest::newRow("4948") << 4948 << "LEXRNW53.HLP" << false;
}

void TestHelp::trainerWordLists()
{
    QFETCH(int, range);
    QFETCH(QString, file);
    QFETCH(bool, open);
    Trainer t;
    t.main.cnrCtl->setCurrentItem(t.range(range));
    if (open) {
        const QRect item = t.main.cnrCtl->visualItemRect(t.range(range));
        QTest::mouseClick(t.main.cnrCtl->viewport(), Qt::LeftButton, {}, item.center());
        QTest::mouseDClick(t.main.cnrCtl->viewport(), Qt::LeftButton, {}, item.center());
    } else {
        t.trigger(5380);
    }
    QCOMPARE(t.main.review->libraries(), file + QStringLiteral(" DUROZEVE.HLP"));
    t.expect(100, file, resString(range), resString(range));
    const QRect desk = desktopRect();
    QCOMPARE(t.main.review->viewer()->frameGeometry(), QRect(desk.left(), desk.top(), desk.width(), desk.height() - 25));
    if (range == 4897)
        QVERIFY(t.main.review->shownText().contains(QStringLiteral("unyielding.")));

    // Keys help asked again inside the word list answers the word list.
    t.main.review->showPanel(998);
    t.main.review->showKeysHelp();
    QCOMPARE(t.main.review->shownPanel(), 100);

    // So does the viewer's "Keys" button, from wherever the reader went.
    QWidget* viewer = t.main.review->viewer();
    QTest::mouseClick(viewer->findChild<QPushButton*>(QStringLiteral("helpContents")), Qt::LeftButton);
    QCOMPARE(t.main.review->shownPanel(), 0);
    auto* keys = viewer->findChild<QPushButton*>(QStringLiteral("helpKeys"));
    QVERIFY(keys && keys->isVisible() && keys->isEnabled());
    QCOMPARE(keys->text(), QStringLiteral("&Keys"));
    QTest::mouseClick(keys, Qt::LeftButton);
    t.expect(100, file, resString(range), resString(range));
}

void TestHelp::trainerAboutAfterWordList()
{
    Trainer t;
    t.main.cnrCtl->setCurrentItem(t.range(4897));
    t.trigger(5380);
    QPointer<QWidget> wordList = t.main.review->viewer();
    QVERIFY(wordList && wordList->isVisible());
    t.trigger(5443);
    QVERIFY(!wordList); // closed with its viewer
    t.expect(998, QStringLiteral("DUROZEVE.HLP"), generalTitle, QStringLiteral("Lexorin"));
}

void TestHelp::trainerF1InContainerAndMenus()
{
    Trainer t;
    t.main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&t.main));

    t.main.cnrCtl->setFocus();
    QTest::keyClick(t.main.cnrCtl, Qt::Key_F1);
    t.expect(50, QStringLiteral("DUROZEVE.HLP"), generalTitle, QStringLiteral("53 word ranges"));

    // F1 on "&About" highlighted in the "&Help" menu of the menu bar.
    auto* helpMenu = t.main.menuBar->findChild<QMenu*>(QStringLiteral("5440"));
    QVERIFY(helpMenu);
    helpMenu->popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(helpMenu));
    helpMenu->setActiveAction(t.main.menuItem(5443));
    QTest::keyClick(helpMenu, Qt::Key_F1);
    t.expect(998, QStringLiteral("DUROZEVE.HLP"), generalTitle, QStringLiteral("Version 1.03"));
    QVERIFY(!helpMenu->isVisible());

    // F1 on "&Test" in the range pop-up menu.
    QWidget* viewport = t.main.cnrCtl->viewport();
    const QPoint pos = t.main.cnrCtl->visualItemRect(t.range(4900)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
    QApplication::sendEvent(viewport, &event);
    auto* popup = t.main.cnrCtl->findChild<QMenu*>(QStringLiteral("2070"));
    QVERIFY(popup);
    QVERIFY(QTest::qWaitForWindowExposed(popup));
    popup->setActiveAction(popup->findChild<QAction*>(QStringLiteral("5392")));
    QTest::keyClick(popup, Qt::Key_F1);
    t.expect(90, QStringLiteral("DUROZEVE.HLP"), generalTitle, QStringLiteral("antonym test"));
}

void TestHelp::trainerMissingHelpFile()
{
    QTemporaryDir empty;
    qputenv("LEXORIN_HELP_PATH", empty.path().toUtf8());
    Trainer t;
    t.trigger(5441);
    t.expect(0, QString(), generalTitle, QStringLiteral("\u201cDUROZEVE.HLP\u201d was not found"));
    QVERIFY(t.main.review->shownText().contains(QStringLiteral("panel 50")));

    t.main.cnrCtl->setCurrentItem(t.range(4897));
    t.trigger(5380);
    t.expect(0, QString(), QStringLiteral("adamant - alluvial"), QStringLiteral("\u201cLEXRNW02.HLP\u201d was not found"));
    QVERIFY(t.main.isVisible());
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
