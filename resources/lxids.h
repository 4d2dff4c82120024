// Resource ids of the trainer, declared once: windows and controls,
// commands, texts, icons, help tables and help panels. The numbers are the
// identity of everything (object names, string table, menus, help tables),
// so they never change.
#pragma once

#include <cstdint>

namespace ids {

// Frames and the controls in them (object names of the widgets).
namespace win {
enum : std::uint32_t {
    main = 2062,      // main window; also the menu bar resource
    rangeMenu = 2070, // the range container's pop-up menu resource
    container = 2049,
    userLine = 2095,

    startup = 2050,
    startupButtons = 2051,
    startupNotice = 2052,
    startupCanvas = 2053,
    startupTitle = 2054,
    startupVersion = 2055,

    firstDrill = 2144, // one drill frame per range: firstDrill + range index
    lastDrill = 2196,
    drillHello = 2047,
    drillButtons = 2056,
    drillCanvas = 2057,
    drillPrompt = 2058,
    drillEntry = 2059,
    drillAnswer = 2060,
    drillYourAnswer = 2061,

    mistakes = 2063,
    mistakesButtons = 2064,
    mistakesClient = 2065,
    mistakesList = 2067,

    result = 2071,
    resultClient = 2072,
    resultCorrectGauge = 2073,
    resultAnsweredGauge = 2074,
    resultCorrectLabel = 2075,
    resultAnsweredLabel = 2076,
    resultQuit = 2078,

    score = 2079,
    scoreClient = 2080,
    scoreFirstGauge = 2081,
    scoreQuit = 2083,
    scoreFirstLabel = 2084,

    test = 2089,
    testNotebook = 2090,
    testFirstPage = 4112, // page q: testFirstPage + testPageStep * q
    testPageStep = 16,

    user = 2093,
    userButtons = 2048,
    userNameBox = 2092,
};
} // namespace win

// Menu items and push buttons.
namespace cmd {
enum : std::uint32_t {
    exit = 5376,
    wordList = 5380,
    drill = 5384,
    guessWord = 5385,
    guessDefinition = 5386,
    test = 5392,
    options = 5408,
    user = 5409,
    cheat = 5410,
    tabulate = 5411,
    scores = 5424,
    help = 5440,
    generalHelp = 5441,
    helpContents = 5442,
    about = 5443,
    mistakes = 5472,

    drillOk = 5488,
    drillQuit = 5489,
    drillHelp = 5490,
    drillCorrect = 5491,
    drillIncorrect = 5492,
    drillIgnore = 5493,

    testFinished = 5632,
    testQuit = 5633,
    testSeeAnswer = 5634,
    testClearAnswer = 5635,

    ok = 5636,     // user dialog and missed-words window
    cancel = 5633, // user dialog
    deleteUser = 5638,
    resetUser = 5639,
    clearMissed = 5639,
    deleteMissed = 5640,

    startupContinue = 5888,
    startupQuit = 5889,
};
} // namespace cmd

// String table entries that are not window titles. A frame's title is the
// text of its window id; a range's name is the text of its range number.
namespace text {
enum : std::uint32_t {
    cancel = 4864,
    seeAnswer = 4865,
    clearAnswer = 4866,
    clearMissed = 4867,
    notice = 4868,
    continueText = 4869,
    programName = 4870,
    quitProgram = 4871,
    version = 4873,
    deleteText = 4874,
    deleteMissed = 4875,
    finished = 4876,
    mistakesInfo = 4877,
    helpTitle = 4878,
    ok = 4880,
    quit = 4881,
    reset = 4882,
    help = 4884,
    correct = 4885,
    incorrect = 4886,
    ignore = 4887,
    mainInfo = 4895,
};
} // namespace text

namespace icon {
enum : std::uint32_t {
    program = 2062,
    levelNone = 2305, // levels 0 to 3: levelNone + level
    levelDrilled = 2306,
    levelTested = 2307,
    levelTop = 2308, // a level the trainer never writes
};
} // namespace icon

// Help tables and their subtables.
namespace help {
enum : std::uint32_t {
    mainTable = 6145,
    testTable = 6146,
    drillTable = 6148,
    mainSubtable = 6161,
    testSubtable = 6162,
    drillSubtable = 6164,
};
} // namespace help

// Panels of the general help file and of the word-list files.
namespace panel {
enum : int {
    general = 50,
    contents = 51,
    exit = 60,
    wordListMenu = 70,
    drill = 80,
    test = 90,
    wordList = 100, // the one panel of every word-list file
    scores = 110,
    mistakes = 120,
    options = 130,
    user = 140,
    cheat = 150,
    tabulate = 160,
    testWindow = 180,
    about = 998,
};
} // namespace panel

} // namespace ids
