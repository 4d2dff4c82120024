// The antonym test's scoring apart from its window: the verdict of each
// page, the counts, the words missed, and the user's new totals.
#pragma once

#include "avocab.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace testscoring {

// Selection indexes of a page: 0 to 4 the choices "(A)" to "(E)".
inline constexpr int choiceCount = 5;
inline constexpr int noAnswer = int(avocab_no_answer); // "(No answer)"
inline constexpr int nothingChosen = -1;

struct Page {
    int selected = nothingChosen;
    std::uint32_t key = 0; // the right choice, 0 to 4
    QString line;          // the question line, "12. word"
};

struct Result {
    std::uint32_t correct = 0;
    std::uint32_t answered = 0; // a choice selected, right or wrong
    QStringList verdicts;       // each page's status line
    QStringList missedWords;    // the words of wrong choices, in page order
};

inline QChar keyLetter(std::uint32_t key)
{
    return QChar(char16_t(u'A' + key));
}

// The word of a question line "12. word". A line of another form (the
// empty lines of a range the module lacks) has no word.
inline QString questionWord(const QString& line)
{
    qsizetype i = 0;
    while (i < line.size() && line.at(i).isDigit() && line.at(i).unicode() < 128)
        ++i;
    if (i == 0 || line.mid(i, 2) != QLatin1String(". "))
        return QString();
    return line.mid(i + 2);
}

inline bool isChoice(int selected)
{
    return selected >= 0 && selected < choiceCount;
}

// "&Finished": every page against its key. A page left alone or answered
// "(No answer)" is incorrect but neither answered nor missed.
inline Result score(const QList<Page>& pages)
{
    Result result;
    for (const Page& page : pages) {
        if (page.selected >= 0 && std::uint32_t(page.selected) == page.key) {
            result.verdicts << QStringLiteral("Correct. correct answer:") + keyLetter(page.key);
            ++result.correct;
        } else {
            result.verdicts << QStringLiteral("Incorrect.  correct answer:") + keyLetter(page.key);
            const QString word = questionWord(page.line);
            if (isChoice(page.selected) && !word.isEmpty())
                result.missedWords << word;
        }
        if (isChoice(page.selected))
            ++result.answered;
    }
    return result;
}

// "&See Answer" on one page.
inline QString cheatVerdict(int selected, std::uint32_t key)
{
    const bool right = selected >= 0 && std::uint32_t(selected) == key;
    return (right ? QStringLiteral("Correct. Answer:") : QStringLiteral("Wrong. Answer:")) + keyLetter(key);
}

// Stored values are taken as they are; a sum stops at the limits of what
// the store holds instead of wrapping.
constexpr std::int32_t addClamped(std::int32_t stored, std::int64_t delta)
{
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t {stored} + delta,
                                                 std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

struct Totals {
    std::int32_t tests = 0;
    std::int32_t correct = 0;
    std::int32_t answered = 0;
    friend constexpr bool operator==(const Totals&, const Totals&) = default;
};

// The user's totals after one recorded test.
constexpr Totals addTest(Totals stored, std::uint32_t correct, std::uint32_t answered)
{
    return {addClamped(stored.tests, 1), addClamped(stored.correct, correct), addClamped(stored.answered, answered)};
}

} // namespace testscoring
