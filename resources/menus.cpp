// Menu resources of the trainer: the main menu bar and the range pop-up menu.
#include "lxids.h"
#include "lxresources.h"

#include <algorithm>

namespace {
using namespace ids;

// Listed in menu order. Parent 0 puts an item on the bar; any other parent is the command id of
// the bar item it sits under, and that item comes earlier in the list. Only the two Options
// entries are checkable.
const std::vector<MenuItemResource> mainMenu = {
    {cmd::exit, "&Exit", 0, false},
    {cmd::wordList, "&Word-List", 0, false},
    {cmd::drill, "&Drill", 0, false},
    {cmd::guessWord, "Guess &Word", cmd::drill, false},
    {cmd::guessDefinition, "Guess &Definition", cmd::drill, false},
    {cmd::test, "&Test", 0, false},
    {cmd::user, "&User", 0, false},
    {cmd::scores, "&Scores", 0, false},
    {cmd::mistakes, "&Mistakes", 0, false},
    {cmd::options, "&Options", 0, false},
    {cmd::cheat, "&Cheat Mode", cmd::options, true},
    {cmd::tabulate, "&Tabulate Results", cmd::options, true},
    {cmd::help, "&Help", 0, false},
    {cmd::generalHelp, "&General", cmd::help, false},
    {cmd::helpContents, "&Help Contents", cmd::help, false},
    {cmd::about, "&About", cmd::help, false},
};

// Every item here is top level. The command ids are the same ones the main menu uses.
const std::vector<MenuItemResource> rangeMenu = {
    {cmd::wordList, "&Word-List", 0, false},
    {cmd::guessWord, "Guess &Word", 0, false},
    {cmd::guessDefinition, "Guess &Definition", 0, false},
    {cmd::test, "&Test", 0, false},
    {cmd::scores, "&Scores", 0, false},
    {cmd::mistakes, "&Mistakes", 0, false},
};
} // namespace

// Returns a copy of the chosen table; any other id gets an empty vector.
std::vector<MenuItemResource> resMenu(std::uint32_t menuId)
{
    switch (menuId) {
    case ids::win::main:
        return mainMenu;
    case ids::win::rangeMenu:
        return rangeMenu;
    default:
        return {};
    }
}

// Derived from mainMenu itself, so the lock follows any change to that table. Today it yields 8
// ids: wordList, drill, test, user, scores, mistakes, options and help.
std::vector<std::uint32_t> mainMenuLockItems()
{
    std::vector<std::uint32_t> items;
    for (const MenuItemResource& item : mainMenu) {
        if (item.parent == 0 && item.id != ids::cmd::exit)
            items.push_back(item.id);
    }
    return items;
}

std::vector<std::uint32_t> rangeMenuLockItems()
{
    // The pop-up keeps offering the drills and the missed words.
    return {ids::cmd::wordList, ids::cmd::test, ids::cmd::scores};
}
