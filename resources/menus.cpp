// Menu resources of the trainer: the main menu bar and the range pop-up menu.
#include "lxresources.h"

namespace {
const std::vector<MenuItemResource> mainMenu = {
    {5376, "&Exit", 0, false},
    {5380, "&Word-List", 0, false},
    {5384, "&Drill", 0, false},
    {5385, "Guess &Word", 5384, false},
    {5386, "Guess &Definition", 5384, false},
    {5392, "&Test", 0, false},
    {5409, "&User", 0, false},
    {5424, "&Scores", 0, false},
    {5472, "&Mistakes", 0, false},
    {5408, "&Options", 0, false},
    {5410, "&Cheat Mode", 5408, true},
    {5411, "&Tabulate Results", 5408, true},
    {5440, "&Help", 0, false},
    {5441, "&General", 5440, false},
    {5442, "&Help Contents", 5440, false},
    {5443, "&About", 5440, false},
};

const std::vector<MenuItemResource> rangeMenu = {
    {5380, "&Word-List", 0, false},
    {5385, "Guess &Word", 0, false},
    {5386, "Guess &Definition", 0, false},
    {5392, "&Test", 0, false},
    {5424, "&Scores", 0, false},
    {5472, "&Mistakes", 0, false},
};
} // namespace

std::vector<MenuItemResource> resMenu(std::uint32_t menuId)
{
    switch (menuId) {
    case 2062:
        return mainMenu;
    case 2070:
        return rangeMenu;
    default:
        return {};
    }
}
