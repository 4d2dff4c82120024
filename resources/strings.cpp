// String table of the trainer: id and text.
#include "lxids.h"
#include "lxresources.h"
#include "ranges.h"

#include <algorithm>
#include <iterator>

namespace {
using namespace ids;

// The text is a string literal, so the pointer stays valid for the whole run and is read as UTF-8.
struct StringEntry {
    std::uint32_t id;
    const char* text;
};

// Window titles and texts, sorted by id.
constexpr StringEntry stringTable[] = {
    {win::startup, "Lexorin"},
    {win::main, "Lexorin"},
    {win::mistakes, "Lexorin - Mistakes Window"},
    {win::result, "Vocabulary User Results"},
    {win::score, "Vocabulary User Scores"},
    {win::test, "Vocabulary Antonym Test"},
    {win::user, "User Selection & Maintenance"},
    {text::cancel, "&Cancel"},
    {text::seeAnswer, "&See Answer"},
    {text::clearAnswer, "&Clear Answer"},
    {text::clearMissed, "&Clear Missed Words"},
    {text::notice,
     "Lexorin teaches the meanings of 3,975 hard English words in 53 word ranges. For each range, read the word list, "
     "drill the words, then take the antonym test. Your scores, levels and missed words are kept for you."},
    {text::continueText, "&Continue"},
    {text::programName, "Lexorin"},
    {text::quitProgram, "&Quit Program"},
    {text::version, "for Windows 95 and Windows NT, Version 1.03"},
    {text::deleteText, "&Delete"},
    {text::deleteMissed, "&Delete a Missed Word"},
    {text::finished, "&Finished"},
    {text::mistakesInfo, "Select a word for times missed and definition."},
    {text::helpTitle, "Help for vocabulary program"},
    {text::ok, "&Ok"},
    {text::quit, "&Quit"},
    {text::reset, "&Reset"},
    {text::help, "&Help"},
    {text::correct, "&Correct"},
    {text::incorrect, "&Incorrect"},
    {text::ignore, "i&Gnore"},
    {text::mainInfo, "  4 steps: 1. Select a word range, 2. Word-List, 3. Drill, 4. Test"},
};
// resString looks ids up with lower_bound, which needs them in ascending order. An entry added out
// of order stops the build instead of making later lookups miss.
static_assert(std::is_sorted(std::begin(stringTable), std::end(stringTable),
                             [](const StringEntry& a, const StringEntry& b) { return a.id < b.id; }));

// The range names, first to last. A range's number and its drill frame's
// id both name it.
constexpr const char* rangeNames[] = {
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
// There must be exactly one name per range, in range order, because ranges::indexOf indexes this
// array directly.
static_assert(std::size(rangeNames) == ranges::count);
// The drill frame ids must be one consecutive id per range, so that id - firstDrill is a valid
// index: 2196 - 2144 + 1 = 53.
static_assert(win::lastDrill - win::firstDrill + 1 == ranges::count);

} // namespace

// Range numbers are checked first, then drill frame ids, then the sorted table. Any other id
// returns an empty QString. A range's number and its drill frame's id both return the same name.
QString resString(std::uint32_t id)
{
    if (ranges::isRangeNumber(id))
        return QString::fromUtf8(rangeNames[ranges::indexOf(id)]);
    // For example, 2146 (firstDrill + 2) gives index 2, "ally - antecede", and 2196 gives index
    // 52, "vindicate - zephyr".
    if (id >= win::firstDrill && id <= win::lastDrill)
        return QString::fromUtf8(rangeNames[id - win::firstDrill]);
    // lower_bound lands on the first entry whose id is not below the request. For 4872, which lies
    // between 4871 and 4873, it lands on 4873.
    const auto* it = std::lower_bound(std::begin(stringTable), std::end(stringTable), id,
                                      [](const StringEntry& e, std::uint32_t v) { return e.id < v; });
    // The landing entry can carry a larger id, as with 4872 landing on 4873, so the id must match
    // exactly before its text is used.
    if (it == std::end(stringTable) || it->id != id)
        return {};
    return QString::fromUtf8(it->text);
}
