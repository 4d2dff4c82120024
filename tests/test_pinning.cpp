// Every fixed value of the programs, spelled out here as a literal: ids,
// range addressing, store names, the user record, the string table and the
// menus. The other suites use the names from the headers, so a wrong value
// in a header passes them; here it fails the row that names it.
//
// Rows marked "our own choice" pin a value the programs chose themselves
// (no outside figure fixes it); changing one is allowed, but deliberately.
#include "avars.h"
#include "avocab.h"
#include "lxids.h"
#include "lxrects.h"
#include "lxreg.h"
#include "lxresources.h"
#include "ranges.h"
#include "userrecord.h"

#include <QFile>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ranges::Operation;

// Columns of every number table: the value the programs use, and the figure.
void numberColumns()
{
    // Both columns are qint64, so ids, sizes and enum ordinals of different integer types all
    // widen to one type. compareNumbers fetches them as qint64, and QtTest fails a fetch whose
    // type differs from the column's.
    QTest::addColumn<qint64>("actual");
    QTest::addColumn<qint64>("expected");
}

// Adds one row under the tag, with the header's value first and the literal figure second. A
// failing row therefore reports the constant that drifted by name. Both arguments convert
// implicitly to qint64 at the call.
void number(const char* tag, qint64 actual, qint64 expected)
{
    QTest::newRow(tag) << actual << expected;
}

// This is the shared body of every slot whose _data function starts with numberColumns. It runs
// once per row, and QCOMPARE prints both numbers and returns on the first mismatch.
void compareNumbers()
{
    QFETCH(qint64, actual);
    QFETCH(qint64, expected);
    QCOMPARE(actual, expected);
}

// Copies the ids into a QList<uint> and sorts them ascending, so the comparison ignores the order
// in which the lock lists are built. Duplicates are kept, so a repeated id makes the list longer
// and fails the row. An empty input gives an empty list.
QList<uint> sorted(const std::vector<std::uint32_t>& ids)
{
    QList<uint> list(ids.begin(), ids.end());
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

// Each test follows QtTest's data-driven pairing: the _data slot fills a table, and the slot of
// the same name runs once per row against it.
class TestPinning : public QObject {
    Q_OBJECT

private slots:
    void resourceIds_data();
    void resourceIds();
    void cleanupIds_data();
    void cleanupIds();
    void rangeFigures_data();
    void rangeFigures();
    void windowRectangles_data();
    void windowRectangles();
    void names_data();
    void names();
    void userRecord_data();
    void userRecord();
    void stringTable_data();
    void stringTable();
    void menus_data();
    void menus();
    void menuLocks_data();
    void menuLocks();
    void cleanupIconGroups_data();
    void cleanupIconGroups();
};

// Some rows pin the same figure under two constants. cmd.cancel and cmd.testQuit are both 5633,
// cmd.resetUser and cmd.clearMissed are both 5639, and win.main and icon.program are both 2062.
// Each row checks only its own constant, so such sharing passes here.
void TestPinning::resourceIds_data()
{
    // The columns must exist before the first newRow, so this call comes first in every number
    // table.
    numberColumns();
    using namespace ids;

    number("win.main", win::main, 2062);
    number("win.rangeMenu", win::rangeMenu, 2070);
    number("win.container", win::container, 2049);
    number("win.userLine", win::userLine, 2095);
    number("win.startup", win::startup, 2050);
    number("win.startupButtons", win::startupButtons, 2051);
    number("win.startupNotice", win::startupNotice, 2052);
    number("win.startupCanvas", win::startupCanvas, 2053);
    number("win.startupTitle", win::startupTitle, 2054);
    number("win.startupVersion", win::startupVersion, 2055);
    // The drill window ids run from 2144 to 2196, which is 53 ids, one per range. stringTable
    // looks up the same numbers as the range names' second home.
    number("win.firstDrill", win::firstDrill, 2144);
    number("win.lastDrill", win::lastDrill, 2196);
    number("win.drillHello", win::drillHello, 2047);
    number("win.drillButtons", win::drillButtons, 2056);
    number("win.drillCanvas", win::drillCanvas, 2057);
    number("win.drillPrompt", win::drillPrompt, 2058);
    number("win.drillEntry", win::drillEntry, 2059);
    number("win.drillAnswer", win::drillAnswer, 2060);
    number("win.drillYourAnswer", win::drillYourAnswer, 2061);
    number("win.mistakes", win::mistakes, 2063);
    number("win.mistakesButtons", win::mistakesButtons, 2064);
    number("win.mistakesClient", win::mistakesClient, 2065);
    number("win.mistakesList", win::mistakesList, 2067);
    number("win.result", win::result, 2071);
    number("win.resultClient", win::resultClient, 2072);
    number("win.resultCorrectGauge", win::resultCorrectGauge, 2073);
    number("win.resultAnsweredGauge", win::resultAnsweredGauge, 2074);
    number("win.resultCorrectLabel", win::resultCorrectLabel, 2075);
    number("win.resultAnsweredLabel", win::resultAnsweredLabel, 2076);
    number("win.resultQuit", win::resultQuit, 2078);
    number("win.score", win::score, 2079);
    number("win.scoreClient", win::scoreClient, 2080);
    number("win.scoreFirstGauge", win::scoreFirstGauge, 2081);
    number("win.scoreQuit", win::scoreQuit, 2083);
    number("win.scoreFirstLabel", win::scoreFirstLabel, 2084);
    number("win.test", win::test, 2089);
    number("win.testNotebook", win::testNotebook, 2090);
    // win.testPageStep is pinned as a plain number next to testFirstPage, and it is compared like
    // any id.
    number("win.testFirstPage", win::testFirstPage, 4112);
    number("win.testPageStep", win::testPageStep, 16);
    number("win.user", win::user, 2093);
    number("win.userButtons", win::userButtons, 2048);
    number("win.userNameBox", win::userNameBox, 2092);

    // The command ids below are also the menu item ids that menus and menuLocks check under their
    // numeric spellings.
    number("cmd.exit", cmd::exit, 5376);
    number("cmd.wordList", cmd::wordList, 5380);
    number("cmd.drill", cmd::drill, 5384);
    number("cmd.guessWord", cmd::guessWord, 5385);
    number("cmd.guessDefinition", cmd::guessDefinition, 5386);
    number("cmd.test", cmd::test, 5392);
    number("cmd.options", cmd::options, 5408);
    number("cmd.user", cmd::user, 5409);
    number("cmd.cheat", cmd::cheat, 5410);
    number("cmd.tabulate", cmd::tabulate, 5411);
    number("cmd.scores", cmd::scores, 5424);
    number("cmd.help", cmd::help, 5440);
    number("cmd.generalHelp", cmd::generalHelp, 5441);
    number("cmd.helpContents", cmd::helpContents, 5442);
    number("cmd.about", cmd::about, 5443);
    number("cmd.mistakes", cmd::mistakes, 5472);
    number("cmd.drillOk", cmd::drillOk, 5488);
    number("cmd.drillQuit", cmd::drillQuit, 5489);
    number("cmd.drillHelp", cmd::drillHelp, 5490);
    number("cmd.drillCorrect", cmd::drillCorrect, 5491);
    number("cmd.drillIncorrect", cmd::drillIncorrect, 5492);
    number("cmd.drillIgnore", cmd::drillIgnore, 5493);
    number("cmd.testFinished", cmd::testFinished, 5632);
    number("cmd.testQuit", cmd::testQuit, 5633);
    number("cmd.testSeeAnswer", cmd::testSeeAnswer, 5634);
    number("cmd.testClearAnswer", cmd::testClearAnswer, 5635);
    number("cmd.ok", cmd::ok, 5636);
    // This row expects 5633, the same number as cmd.testQuit above.
    number("cmd.cancel", cmd::cancel, 5633);
    number("cmd.deleteUser", cmd::deleteUser, 5638);
    number("cmd.resetUser", cmd::resetUser, 5639);
    // This row expects 5639, the same number as cmd.resetUser above.
    number("cmd.clearMissed", cmd::clearMissed, 5639);
    number("cmd.deleteMissed", cmd::deleteMissed, 5640);
    number("cmd.startupContinue", cmd::startupContinue, 5888);
    number("cmd.startupQuit", cmd::startupQuit, 5889);

    // These text ids are the same numbers under which stringTable checks the wording of each
    // entry.
    number("text.cancel", text::cancel, 4864);
    number("text.seeAnswer", text::seeAnswer, 4865);
    number("text.clearAnswer", text::clearAnswer, 4866);
    number("text.clearMissed", text::clearMissed, 4867);
    number("text.notice", text::notice, 4868);
    number("text.continueText", text::continueText, 4869);
    number("text.programName", text::programName, 4870);
    number("text.quitProgram", text::quitProgram, 4871);
    number("text.version", text::version, 4873);
    number("text.deleteText", text::deleteText, 4874);
    number("text.deleteMissed", text::deleteMissed, 4875);
    number("text.finished", text::finished, 4876);
    number("text.mistakesInfo", text::mistakesInfo, 4877);
    number("text.helpTitle", text::helpTitle, 4878);
    number("text.ok", text::ok, 4880);
    number("text.quit", text::quit, 4881);
    number("text.reset", text::reset, 4882);
    number("text.help", text::help, 4884);
    number("text.correct", text::correct, 4885);
    number("text.incorrect", text::incorrect, 4886);
    number("text.ignore", text::ignore, 4887);
    number("text.mainInfo", text::mainInfo, 4895);

    // The program icon shares 2062 with win.main.
    number("icon.program", icon::program, 2062);
    number("icon.levelNone", icon::levelNone, 2305);
    number("icon.levelDrilled", icon::levelDrilled, 2306);
    number("icon.levelTested", icon::levelTested, 2307);
    number("icon.levelTop", icon::levelTop, 2308);

    number("help.mainTable", help::mainTable, 6145);
    number("help.testTable", help::testTable, 6146);
    number("help.drillTable", help::drillTable, 6148);
    number("help.mainSubtable", help::mainSubtable, 6161);
    number("help.testSubtable", help::testSubtable, 6162);
    number("help.drillSubtable", help::drillSubtable, 6164);

    number("panel.general", panel::general, 50);
    number("panel.contents", panel::contents, 51);
    number("panel.exit", panel::exit, 60);
    number("panel.wordListMenu", panel::wordListMenu, 70);
    number("panel.drill", panel::drill, 80);
    number("panel.test", panel::test, 90);
    number("panel.wordList", panel::wordList, 100);
    number("panel.scores", panel::scores, 110);
    number("panel.mistakes", panel::mistakes, 120);
    number("panel.options", panel::options, 130);
    number("panel.user", panel::user, 140);
    number("panel.cheat", panel::cheat, 150);
    number("panel.tabulate", panel::tabulate, 160);
    number("panel.testWindow", panel::testWindow, 180);
    number("panel.about", panel::about, 998);
}

// Runs once per row of resourceIds_data.
void TestPinning::resourceIds()
{
    compareNumbers();
}

// The table pins both window and windowIcon to 2050 and otherIcon to 2048. cleanupIconGroups then
// checks that image files exist under those two group numbers.
void TestPinning::cleanupIds_data()
{
    numberColumns();
    number("lxreg.window", lxreg::window, 2050);
    number("lxreg.report", lxreg::report, 2051);
    number("lxreg.windowIcon", lxreg::windowIcon, 2050);
    number("lxreg.otherIcon", lxreg::otherIcon, 2048);
}

void TestPinning::cleanupIds()
{
    compareNumbers();
}

void TestPinning::rangeFigures_data()
{
    numberColumns();
    // The range numbers run from 4896 to 4948 inclusive: 4948 - 4896 + 1 = 53, which agrees with
    // ranges.count. The count, 53 ranges times 75 words, gives 3975, the figure quoted in the
    // notice text.
    number("ranges.count", ranges::count, 53);
    number("ranges.firstNumber", ranges::firstNumber, 4896);
    number("ranges.lastNumber", ranges::lastNumber, 4948);
    number("ranges.wordsPerRange", ranges::wordsPerRange, 75);
    // There are 15 questions per test, the same figure as avocab_answer_count below. In the same
    // way, wordsPerRange matches avocab_range_words.
    number("ranges.questionsPerTest", ranges::questionsPerTest, 15);
    // Three ranges belong to the first module. That is why range index 2 still maps to module 1,
    // and index 3 maps to module 2, in the ordinal and moduleName rows.
    number("ranges.firstModuleRanges", ranges::firstModuleRanges, 3);

    // In module 1 the operations take the odd ordinals 1, 3, 5 and 7. The module 2 rows that
    // follow expect each of these plus one: 2, 4, 6 and 8.
    number("ordinal answerKey", qint64(Operation::answerKey), 1);
    number("ordinal testQuestion", qint64(Operation::testQuestion), 3);
    number("ordinal wordByIndex", qint64(Operation::wordByIndex), 5);
    number("ordinal definitionOfWord", qint64(Operation::definitionOfWord), 7);
    // ordinalIn takes a module number, whereas ordinal below takes a range index. The two are tied
    // by firstModuleRanges.
    number("ordinal answerKey, module 2", ranges::ordinalIn(2, Operation::answerKey), 2);
    number("ordinal testQuestion, module 2", ranges::ordinalIn(2, Operation::testQuestion), 4);
    number("ordinal wordByIndex, module 2", ranges::ordinalIn(2, Operation::wordByIndex), 6);
    number("ordinal definitionOfWord, module 2", ranges::ordinalIn(2, Operation::definitionOfWord), 8);
    // The last range of the first module and the first of the second.
    number("ordinal wordByIndex, range index 2", ranges::ordinal(2, Operation::wordByIndex), 5);
    // Range index 3 is the first range of module 2. Its wordByIndex ordinal is therefore 6, the
    // same as ordinalIn(2, wordByIndex).
    number("ordinal wordByIndex, range index 3", ranges::ordinal(3, Operation::wordByIndex), 6);

    // The module interface's buffers and counts.
    number("avocab_word_size", avocab_word_size, 31);
    // These are the module interface's figures, pinned exactly as the header spells them.
    number("avocab_defn_size", avocab_defn_size, 71);
    number("avocab_slot_size", avocab_slot_size, 50);
    number("avocab_slot_count", avocab_slot_count, 6);
    number("avocab_question_size", avocab_question_size, 300);
    number("avocab_answer_count", avocab_answer_count, 15);
    number("avocab_range_words", avocab_range_words, 75);
    number("avocab_no_answer", avocab_no_answer, 5);

    // Range levels as the level store holds them.
    number("rangelevel.missed", rangelevel::missed, 0);
    // These are the numbers the level store writes for each state of a range.
    number("rangelevel.mastered", rangelevel::mastered, 1);
    number("rangelevel.tested", rangelevel::tested, 2);
}

void TestPinning::windowRectangles_data()
{
    numberColumns();
    // The user rectangle is given by its corners. From (200,200) to (475,400) it is 275 wide and
    // 200 tall.
    number("rects.bottomStrip", rects::bottomStrip, 25);
    number("rects.startupInset", rects::startupInset, 80);
    number("rects.user.x1", rects::user.x1, 200);
    number("rects.user.y1", rects::user.y1, 200);
    number("rects.user.x2", rects::user.x2, 475);
    number("rects.user.y2", rects::user.y2, 400);
    // The name box spans from (12,35) to (261,166), which makes it 249 wide and 131 tall.
    number("rects.userNameBox.x1", rects::userNameBox.x1, 12);
    number("rects.userNameBox.y1", rects::userNameBox.y1, 35);
    number("rects.userNameBox.x2", rects::userNameBox.x2, 261);
    number("rects.userNameBox.y2", rects::userNameBox.y2, 166);
    number("rects.testLeft", rects::testLeft, 160);
    // Only the size is pinned for the test, score and result windows, through width() and
    // height(). The test window's left edge is pinned on its own as testLeft.
    number("rects.test.width", rects::test.width(), 480);
    number("rects.test.height", rects::test.height(), 370);
    number("rects.score.width", rects::score.width(), 440);
    number("rects.score.height", rects::score.height(), 340);
    number("rects.result.width", rects::result.width(), 400);
    number("rects.result.height", rects::result.height(), 300);
    // our own choice: room for the drill's rows
    number("rects.drillMinimum.width", rects::drillMinimum.width(), 600);
    number("rects.drillMinimum.height", rects::drillMinimum.height(), 360);
}

// Runs once per row of windowRectangles_data.
void TestPinning::windowRectangles()
{
    compareNumbers();
}

// Runs once per row of rangeFigures_data.
void TestPinning::rangeFigures()
{
    compareNumbers();
}

void TestPinning::names_data()
{
    // Names are compared as QString. The actual value is decoded from std::string with
    // fromStdString, and the expected literal is decoded as Latin-1.
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");
    // The lambda takes std::string, so QString constants such as stores::scores are converted with
    // toStdString at each call.
    auto name = [](const char* tag, const std::string& actual, const char* expected) {
        QTest::newRow(tag) << QString::fromStdString(actual) << QString::fromLatin1(expected);
    };
    name("lexrnsco_ini", lexrnsco_ini, "LXRNWSCO.INI");
    name("lexrnlvl_ini", lexrnlvl_ini, "LXRNWLVL.INI");
    name("lexrnmst_ini", lexrnmst_ini, "LXRNWMST.INI");
    name("lexrnat", lexrnat, "LXRNATW");
    name("lexrnhlp", lexrnhlp, "DUROZEVE.HLP");
    name("defaultUserName", defaultUserName, "User1");
    name("lastUserName", lastUserName, "Last User");
    // These rows expect the store names to equal the three .INI names pinned above for
    // lexrnsco_ini, lexrnlvl_ini and lexrnmst_ini.
    name("stores::scores", stores::scores.toStdString(), "LXRNWSCO.INI");
    name("stores::levels", stores::levels.toStdString(), "LXRNWLVL.INI");
    name("stores::missed", stores::missed.toStdString(), "LXRNWMST.INI");

    // moduleName takes a range index. Index 2 is the last range of module 1, and index 3 is the
    // first of module 2.
    name("moduleName, range index 2", ranges::moduleName(2), "LXRNATW1");
    name("moduleName, range index 3", ranges::moduleName(3), "LXRNATW2");
    // The file number is the range index plus one, padded to two digits: index 0 gives 01, index 9
    // gives 10, and index 52 gives 53.
    name("wordListFile, range index 0", ranges::wordListFile(0), "LEXRNW01.HLP");
    name("wordListFile, range index 9", ranges::wordListFile(9), "LEXRNW10.HLP");
    name("wordListFile, range index 52", ranges::wordListFile(52), "LEXRNW53.HLP");
    // The level store's key for a range is its range number written in decimal.
    name("rangelevel::key, first range", rangelevel::key(4896).toStdString(), "4896");
    name("rangelevel::key, last range", rangelevel::key(4948).toStdString(), "4948");

    // These are the key names of a user record. userRecord checks their order.
    name("userrecord.tests", userrecord::tests, "Tests");
    name("userrecord.correct", userrecord::correct, "Correct");
    name("userrecord.answered", userrecord::answered, "Answered");
    name("userrecord.lastRange", userrecord::lastRange, "LastRange");
    name("userrecord.cheat", userrecord::cheat, "Cheat");
    name("userrecord.tabulate", userrecord::tabulate, "Tabulate");
}

void TestPinning::names()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

// The record's keys in the order they are written, with a new record's
// values; Cheat and Tabulate follow the menu's check marks.
void TestPinning::userRecord_data()
{
    // Each row names one of the six positions and the value a new record holds there. Rows that do
    // not concern a check mark pass Cheat unchecked and Tabulate checked.
    QTest::addColumn<bool>("cheatChecked");
    QTest::addColumn<bool>("tabulateChecked");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("fresh");
    QTest::newRow("Tests") << false << true << 0 << "Tests" << 0;
    QTest::newRow("Correct") << false << true << 1 << "Correct" << 0;
    QTest::newRow("Answered") << false << true << 2 << "Answered" << 0;
    // A new record's LastRange is 4896, the same as ranges.firstNumber.
    QTest::newRow("LastRange") << false << true << 3 << "LastRange" << 4896;
    QTest::newRow("Cheat unchecked") << false << true << 4 << "Cheat" << 0;
    QTest::newRow("Cheat checked") << true << true << 4 << "Cheat" << 1;
    QTest::newRow("Tabulate checked") << false << true << 5 << "Tabulate" << 1;
    QTest::newRow("Tabulate unchecked") << false << false << 5 << "Tabulate" << 0;
}

void TestPinning::userRecord()
{
    QFETCH(bool, cheatChecked);
    QFETCH(bool, tabulateChecked);
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(int, fresh);
    // The record size is compared before indexing. QCOMPARE returns on a mismatch, so a short
    // record never reaches the subscript.
    const auto record = userrecord::freshRecord(cheatChecked, tabulateChecked);
    QCOMPARE(record.size(), std::size_t(6));
    const userrecord::Key& k = record[std::size_t(position)];
    QCOMPARE(QString::fromLatin1(k.name), key);
    QCOMPARE(k.fresh, fresh);
}

// An empty text column means the id has no entry, so resString must return an empty string for it.
void TestPinning::stringTable_data()
{
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("text"); // empty: no entry
    auto entry
        = [](const char* tag, uint id, const char* text) { QTest::newRow(tag) << id << QString::fromUtf8(text); };

    // Window titles are stored under the window ids pinned in resourceIds, for example 2093 for
    // win.user.
    entry("title 2050 win.startup", 2050, "Lexorin");
    entry("title 2062 win.main", 2062, "Lexorin");
    entry("title 2063 win.mistakes", 2063, "Lexorin - Mistakes Window");
    entry("title 2071 win.result", 2071, "Vocabulary User Results");
    entry("title 2079 win.score", 2079, "Vocabulary User Scores");
    entry("title 2089 win.test", 2089, "Vocabulary Antonym Test");
    entry("title 2093 win.user", 2093, "User Selection & Maintenance");

    entry("4864 text.cancel", 4864, "&Cancel");
    entry("4865 text.seeAnswer", 4865, "&See Answer");
    entry("4866 text.clearAnswer", 4866, "&Clear Answer");
    entry("4867 text.clearMissed", 4867, "&Clear Missed Words");
    // Our own choice: the notice's wording.
    entry("4868 text.notice", 4868,
          "Lexorin teaches the meanings of 3,975 hard English words in 53 word ranges. For each range, read the word "
          "list, drill the words, then take the antonym test. Your scores, levels and missed words are kept for you.");
    // Our own choice: the continue button's label.
    entry("4869 text.continueText", 4869, "&Continue");
    // The entries from here are keyed by the text ids pinned in resourceIds.
    entry("4870 text.programName", 4870, "Lexorin");
    entry("4871 text.quitProgram", 4871, "&Quit Program");
    entry("4873 text.version", 4873, "for Windows 95 and Windows NT, Version 1.03");
    entry("4874 text.deleteText", 4874, "&Delete");
    entry("4875 text.deleteMissed", 4875, "&Delete a Missed Word");
    entry("4876 text.finished", 4876, "&Finished");
    entry("4877 text.mistakesInfo", 4877, "Select a word for times missed and definition.");
    entry("4878 text.helpTitle", 4878, "Help for vocabulary program");
    entry("4880 text.ok", 4880, "&Ok");
    entry("4881 text.quit", 4881, "&Quit");
    entry("4882 text.reset", 4882, "&Reset");
    entry("4884 text.help", 4884, "&Help");
    entry("4885 text.correct", 4885, "&Correct");
    entry("4886 text.incorrect", 4886, "&Incorrect");
    // The ampersand marks the access key, so this label's key is G.
    entry("4887 text.ignore", 4887, "i&Gnore");
    // The two leading spaces are part of the entry, and the comparison is exact.
    entry("4895 text.mainInfo", 4895, "  4 steps: 1. Select a word range, 2. Word-List, 3. Drill, 4. Test");

    // The range names, under the range number and again under the drill
    // window's id.
    static const char* const rangeNames[] = {
        "abase - adage",          "adamant - alluvial",    "ally - antecede",         "antecedent - arraignment",
        "arrant - autocracy",     "automaton - bellicose", "belligerent - brash",     "bravado - caprice",
        "capricious - champaign", "champion - cognition",  "cognizance - concordant", "concur - contumacious",
        "contumely - cryptic",    "cubicle - defray",      "defrock - despoil",       "despondent - discrete",
        "discretion - dogged",    "doggerel - effusive",   "egalitarian - enormity",  "enrapture - evenhanded",
        "evince - factious",      "factitious - flagging", "flagitious - froward",    "frowzy - gloat",
        "global - hegemony",      "hegira - ignominious",  "illicit - inaudible",     "inauguration - infatuated",
        "infelicity - intrepid",  "intricate - kudos",     "labile - livid",          "loath - martial",
        "martinet - miscellany",  "mischance - natation",  "natty - obnoxious",       "obscurantism - ostensible",
        "ostentatious - patina",  "patois - pessimism",    "pestilential - posse",    "posterity - prodigal",
        "prodigious - pundit",    "pungent - rebut",       "recalcitrant - repeal",   "repellent - roue",
        "rubble - scullion",      "scurrilous - slattern", "sleazy - stigma",         "stilted - surfeit",
        "surly - terse",          "tertiary - tremulous",  "trenchant - unscathed",   "unseemly - vilify",
        "vindicate - zephyr",
    };
    // The build fails unless the name list has exactly 53 entries, the bound both loops use.
    static_assert(std::size(rangeNames) == 53);
    // Row i pins range number 4896 + i. For example, i = 0 gives 4896 "abase - adage", and i = 52
    // gives 4948 "vindicate - zephyr".
    for (uint i = 0; i < 53; ++i)
        QTest::addRow("range name %u", 4896 + i) << 4896 + i << QString::fromLatin1(rangeNames[i]);
    // The same names are expected under the drill window ids 2144 to 2196, from win.firstDrill to
    // win.lastDrill.
    for (uint i = 0; i < 53; ++i)
        QTest::addRow("drill title %u", 2144 + i) << 2144 + i << QString::fromLatin1(rangeNames[i]);

    // These three ids lie one step outside the two blocks, so an entry leaking past either end
    // fails.
    entry("none at 4949, after the last range", 4949, "");
    entry("none at 2143, before the first drill title", 2143, "");
    entry("none at 2197, after the last drill title", 2197, "");
}

void TestPinning::stringTable()
{
    // Each row compares the string table's entry for the id with the text, and an empty text
    // stands for no entry.
    QFETCH(uint, id);
    QFETCH(QString, text);
    QCOMPARE(resString(id), text);
}

void TestPinning::menus_data()
{
    // One row describes one menu item. The menu is given by its window id, the position counts
    // across the whole flattened list, and the parent is the id of the item it sits under.
    QTest::addColumn<uint>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<uint>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("parent"); // 0: the menu's top level
    QTest::addColumn<bool>("checkable");
    // The text is decoded as Latin-1, the same way menus reads the resource's text.
    auto item = [](const char* tag, uint menu, int position, uint id, const char* text, uint parent, bool checkable) {
        QTest::newRow(tag) << menu << position << id << QString::fromLatin1(text) << parent << checkable;
    };

    // Menu 2062 is the main window's bar. Its sixteen entries are listed flat, in order. Sub-items
    // name their parent: the guess items sit under Drill 5384, the two checkable modes under
    // Options 5408, and General, Help Contents and About under Help 5440.
    item("2062 cmd.exit", 2062, 0, 5376, "&Exit", 0, false);
    item("2062 cmd.wordList", 2062, 1, 5380, "&Word-List", 0, false);
    item("2062 cmd.drill", 2062, 2, 5384, "&Drill", 0, false);
    item("2062 cmd.guessWord", 2062, 3, 5385, "Guess &Word", 5384, false);
    item("2062 cmd.guessDefinition", 2062, 4, 5386, "Guess &Definition", 5384, false);
    item("2062 cmd.test", 2062, 5, 5392, "&Test", 0, false);
    item("2062 cmd.user", 2062, 6, 5409, "&User", 0, false);
    item("2062 cmd.scores", 2062, 7, 5424, "&Scores", 0, false);
    item("2062 cmd.mistakes", 2062, 8, 5472, "&Mistakes", 0, false);
    // Options is at position 9, after Mistakes, even though its id 5408 is lower. Positions follow
    // the menu, not id order.
    item("2062 cmd.options", 2062, 9, 5408, "&Options", 0, false);
    item("2062 cmd.cheat", 2062, 10, 5410, "&Cheat Mode", 5408, true);
    item("2062 cmd.tabulate", 2062, 11, 5411, "&Tabulate Results", 5408, true);
    item("2062 cmd.help", 2062, 12, 5440, "&Help", 0, false);
    item("2062 cmd.generalHelp", 2062, 13, 5441, "&General", 5440, false);
    item("2062 cmd.helpContents", 2062, 14, 5442, "&Help Contents", 5440, false);
    item("2062 cmd.about", 2062, 15, 5443, "&About", 5440, false);

    // Menu 2070 is the range pop-up. It has six top-level entries, with the guess items placed
    // directly on it rather than under Drill.
    item("2070 cmd.wordList", 2070, 0, 5380, "&Word-List", 0, false);
    item("2070 cmd.guessWord", 2070, 1, 5385, "Guess &Word", 0, false);
    item("2070 cmd.guessDefinition", 2070, 2, 5386, "Guess &Definition", 0, false);
    item("2070 cmd.test", 2070, 3, 5392, "&Test", 0, false);
    item("2070 cmd.scores", 2070, 4, 5424, "&Scores", 0, false);
    item("2070 cmd.mistakes", 2070, 5, 5472, "&Mistakes", 0, false);
}

void TestPinning::menus()
{
    QFETCH(uint, menu);
    QFETCH(int, position);
    QFETCH(uint, id);
    QFETCH(QString, text);
    QFETCH(uint, parent);
    QFETCH(bool, checkable);
    // The whole menu is read again on every row.
    const std::vector<MenuItemResource> items = resMenu(menu);
    // The menu bar has 16 items, the pop-up 6.
    QCOMPARE(items.size(), menu == 2062 ? std::size_t(16) : std::size_t(6));
    const MenuItemResource& got = items.at(std::size_t(position));
    // The id and parent are cast to uint to match the column type.
    QCOMPARE(uint(got.id), id);
    QCOMPARE(QString::fromLatin1(got.text), text);
    QCOMPARE(uint(got.parent), parent);
    QCOMPARE(got.checkable, checkable);
}

// Which items the secondary windows disable, in any order.
void TestPinning::menuLocks_data()
{
    // Both columns hold sorted lists, so each expected literal must be written in ascending order.
    QTest::addColumn<QList<uint>>("actual");
    QTest::addColumn<QList<uint>>("expected");
    // The expected eight ids are every top-level item of menu 2062 except Exit 5376.
    QTest::newRow("main menu lock") << sorted(mainMenuLockItems())
                                    << QList<uint> {5380, 5384, 5392, 5408, 5409, 5424, 5440, 5472};
    // Of the range pop-up, only Word-List, Test and Scores are expected in the lock.
    QTest::newRow("range menu lock") << sorted(rangeMenuLockItems()) << QList<uint> {5380, 5392, 5424};
}

void TestPinning::menuLocks()
{
    QFETCH(QList<uint>, actual);
    QFETCH(QList<uint>, expected);
    QCOMPARE(actual, expected);
}

// The cleanup utility's two icon groups, which hold the same images.
void TestPinning::cleanupIconGroups_data()
{
    // The ":/" prefix addresses Qt's resource system. Only existence is checked, not the images
    // themselves.
    QTest::addColumn<QString>("path");
    QTest::newRow("icon group 2050, 16 px") << ":/lxdereg/2050/16.png";
    QTest::newRow("icon group 2050, 32 px") << ":/lxdereg/2050/32.png";
    QTest::newRow("icon group 2048, 16 px") << ":/lxdereg/2048/16.png";
    QTest::newRow("icon group 2048, 32 px") << ":/lxdereg/2048/32.png";
}

void TestPinning::cleanupIconGroups()
{
    QFETCH(QString, path);
    // The failure message is the path, so a missing image is named in the report.
    QVERIFY2(QFile::exists(path), qPrintable(path));
}

QTEST_MAIN(TestPinning)
#include "test_pinning.moc"
