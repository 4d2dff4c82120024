/*
 * Reads what a word database module holds for a span of ranges and checks it against fixed rules
 * and one module's limits. The result is a list of violations in human-readable form. checkModule
 * binds and reads each range with readRange, then checkRanges passes every range, in order,
 * through a single Checker. That Checker keeps the last word it saw, so byte order is checked
 * across range boundaries as well as within a range. Each violation starts with the range it
 * belongs to. A failure to bind the module replaces the whole result with one error text. Every
 * limit is capped by the caller's buffer size minus its terminating zero.
 */
#include "contentcheck.h"

#include "accesserror.h"
#include "avocab.h"
#include "dynamiclibrary.h"
#include "lxresources.h"
#include "ranges.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The caller's buffers hold these whatever a module allows.
constexpr int wordLimit = int(avocab_word_size) - 1;
constexpr int defnLimit = int(avocab_defn_size) - 1;
constexpr int slotLimit = int(avocab_slot_size) - 1;
constexpr int questionCount = int(ranges::questionsPerTest);
// Slot 0 of a question holds the question line, so only the remaining slots are choices.
constexpr int choiceCount = int(avocab_slot_count) - 1;

// Latin-1 maps each byte to one character, so any byte a module returns can be shown.
QString quoted(const QByteArray& text)
{
    return QLatin1Char('"') + QString::fromLatin1(text) + QLatin1Char('"');
}

// Empty text passes, since all_of holds on an empty span.
bool onlyFrom(const QByteArray& text, const QByteArray& allowed)
{
    return std::all_of(text.begin(), text.end(), [&](char c) { return allowed.contains(c); });
}

// Blanks only between words, one at a time.
bool blanksTidy(const QByteArray& text)
{
    // Empty text passes; "a  b", " a" and "a " fail.
    return !text.startsWith(' ') && !text.endsWith(' ') && !text.contains("  ");
}

bool isWordShape(const QByteArray& word)
{
    // Unlike onlyFrom, empty text fails here.
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

class Checker {
public:
    // Only references are kept, so limits and names must outlive the Checker; checkRanges keeps
    // both alive for the Checker's whole life.
    Checker(const ContentLimits& limits, const QStringList& names) : limits_(limits), names_(names) {}

    void checkRange(const RangeContent& range)
    {
        // An index past the name list gives an empty name, shown as "no name". checkBounds then
        // fails it, because splitting an empty name yields one part.
        const QString name = range.rangeIndex < std::uint32_t(names_.size()) ? names_[range.rangeIndex] : QString();
        where_ = QStringLiteral("range %1 (%2)")
                     .arg(range.rangeIndex)
                     .arg(name.isEmpty() ? QStringLiteral("no name") : name);

        // Wrong counts end this range's checks, since the later checks pair words, definitions and
        // questions by position. previous_ is then not advanced by this range.
        if (range.words.size() != int(ranges::wordsPerRange) || range.defns.size() != range.words.size()) {
            fail(QStringLiteral("holds %1 words and %2 definitions, not 75 of each")
                     .arg(range.words.size())
                     .arg(range.defns.size()));
            return;
        }
        checkBounds(range, name);
        for (int w = 0; w < range.words.size(); ++w) {
            checkWord(w, range.words[w]);
            checkDefinition(range.words[w], range.defns[w]);
            // If defnsByWord is shorter than words, value() yields an empty array, which is
            // reported as a mismatch.
            if (!range.defnsByWord.isEmpty() && range.defnsByWord.value(w) != range.defns[w])
                fail(QStringLiteral("looking up %1 by word gives %2, by index %3")
                         .arg(quoted(range.words[w]), quoted(range.defnsByWord.value(w)), quoted(range.defns[w])));
        }
        checkTest(range);
    }

    QStringList violations;

private:
    // where_ is set by checkRange before any check runs, so every violation names its range.
    void fail(const QString& what) { violations << where_ + QStringLiteral(": ") + what; }

    void checkBounds(const RangeContent& range, const QString& name)
    {
        // A name such as "aa - az" splits into the first and last word the range must hold.
        const QStringList bounds = name.split(QStringLiteral(" - "));
        if (bounds.size() != 2) {
            fail(QStringLiteral("has no range name of two words to bound it"));
            return;
        }
        if (range.words.first() != bounds[0].toLatin1())
            fail(QStringLiteral("first word %1 is not %2 of the range name")
                     .arg(quoted(range.words.first()), bounds[0]));
        if (range.words.last() != bounds[1].toLatin1())
            fail(QStringLiteral("last word %1 is not %2 of the range name").arg(quoted(range.words.last()), bounds[1]));
        // The range before, held by this module or not, ends below this one.
        if (range.rangeIndex > 0 && range.rangeIndex - 1 < std::uint32_t(names_.size())) {
            // section() keeps everything after the first " - " of the previous range's name. The
            // comparison is bytewise, as in checkWord.
            const QByteArray before = names_[range.rangeIndex - 1].section(QStringLiteral(" - "), 1).toLatin1();
            if (!(before < range.words.first()))
                fail(QStringLiteral("first word %1 does not follow %2, the last word of the range before")
                         .arg(quoted(range.words.first()), quoted(before)));
        }
    }

    void checkWord(int w, const QByteArray& word)
    {
        const QString at = QStringLiteral("word %1 %2").arg(w).arg(quoted(word));
        if (!isWordShape(word))
            fail(at + QStringLiteral(" is not lower-case letters a to z only"));
        // The effective maximum is the smaller of the module's limit and what the caller's buffer
        // can hold.
        if (word.size() < limits_.wordMin || word.size() > std::min(limits_.wordMax, wordLimit))
            fail(at
                 + QStringLiteral(" has %1 letters, not %2 to %3")
                       .arg(word.size())
                       .arg(limits_.wordMin)
                       .arg(std::min(limits_.wordMax, wordLimit)));
        // Byte order across every range checked, so ranges do not overlap.
        if (havePrevious_ && !(previous_ < word))
            fail(at + QStringLiteral(" does not follow %1 in byte order").arg(quoted(previous_)));
        // previous_ is advanced even for a word that failed, so a single bad word is reported once
        // rather than also failing the word after it.
        previous_ = word;
        havePrevious_ = true;
    }

    void checkDefinition(const QByteArray& word, const QByteArray& defn)
    {
        const QString at = QStringLiteral("definition of %1 %2").arg(quoted(word), quoted(defn));
        // The same capping as for words: the module's limit never exceeds the buffer.
        const int most = std::min(limits_.defnMax, defnLimit);
        if (defn.size() < limits_.defnMin || defn.size() > most)
            fail(at
                 + QStringLiteral(" has %1 characters, not %2 to %3").arg(defn.size()).arg(limits_.defnMin).arg(most));
        if (!onlyFrom(defn, limits_.defnChars))
            fail(at + QStringLiteral(" holds a character it may not hold"));
        if (!defn.endsWith('.'))
            fail(at + QStringLiteral(" does not end with a full stop"));
        if (!blanksTidy(defn))
            fail(at + QStringLiteral(" has a stray blank"));
        // This matches a blank before ";" or ",", or either mark not followed by a blank. For
        // example, "x ,y" matches, while "x; y" and "x, y" do not.
        static const QRegularExpression badSeparator(QStringLiteral(" [;,]|[;,](?! )"));
        if (badSeparator.match(QString::fromLatin1(defn)).hasMatch())
            fail(at + QStringLiteral(" does not separate with \"; \" or \", \""));
        checkSenses(at, defn);
    }

    // Senses are numbered "1." "2." ... from the start, never one alone.
    void checkSenses(const QString& at, const QByteArray& defn)
    {
        // A sense number is digits followed by ". " at the start or after a blank. In "1. go; 2.
        // come." the matches are 1 at 0 and 2 at 7, which is good. "2. come." alone fails, and so
        // does "1. go." alone.
        static const QRegularExpression number(QStringLiteral("(?:^| )(\\d+)\\. "));
        std::vector<int> numbers;
        std::vector<qsizetype> starts;
        for (auto it = number.globalMatch(QString::fromLatin1(defn)); it.hasNext();) {
            const auto m = it.next();
            numbers.push_back(m.captured(1).toInt());
            starts.push_back(m.capturedStart());
        }
        if (numbers.empty())
            return;
        // At least two senses, the first at position 0, numbered 1, 2, 3 … without gaps.
        bool good = numbers.size() >= 2 && starts.front() == 0;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            good = good && numbers[i] == int(i) + 1;
        if (!good)
            fail(at + QStringLiteral(" does not number its senses \"1.\" \"2.\" from the start"));
    }

    void checkTest(const RangeContent& range)
    {
        if (range.questions.size() != questionCount || range.answers.size() != questionCount) {
            fail(QStringLiteral("holds %1 questions and %2 answers, not 15 of each")
                     .arg(range.questions.size())
                     .arg(range.answers.size()));
            return;
        }
        // The number has no leading zero, and the word is lower-case letters only, e.g. "3.
        // abase".
        static const QRegularExpression lineShape(QStringLiteral("^([1-9][0-9]*)\\. ([a-z]+)$"));
        QList<QByteArray> asked;
        QSet<std::uint32_t> positions;
        for (int q = 0; q < questionCount; ++q) {
            const QList<QByteArray>& texts = range.questions[q];
            const QString at = QStringLiteral("question %1").arg(q);
            // readRange always yields this many texts; the check matters for content built some
            // other way.
            if (texts.size() != int(avocab_slot_count)) {
                fail(at + QStringLiteral(" holds %1 texts, not 6").arg(texts.size()));
                continue;
            }
            const QByteArray& line = texts[0];
            const QString lineAt = at + QStringLiteral(" line ") + quoted(line);
            const int lineMost = std::min(limits_.lineMax, slotLimit);
            if (line.size() > lineMost)
                fail(lineAt + QStringLiteral(" is longer than %1 characters").arg(lineMost));
            const auto m = lineShape.match(QString::fromLatin1(line));
            QByteArray word;
            if (!m.hasMatch()) {
                fail(lineAt + QStringLiteral(" is not a number, a full stop, a blank and a word"));
            } else {
                if (m.captured(1).toInt() != q + 1)
                    fail(lineAt + QStringLiteral(" is not numbered %1").arg(q + 1));
                word = m.captured(2).toLatin1();
                if (!range.words.contains(word))
                    fail(lineAt + QStringLiteral(" does not ask a word of its range"));
                else if (asked.contains(word))
                    fail(lineAt + QStringLiteral(" asks a word already asked"));
                // Every well-shaped line is recorded, even a duplicate or one not from the range.
                // asked therefore reaches questionCount exactly when every line parsed.
                asked << word;
            }
            checkChoices(at, word, texts);

            const std::uint32_t key = range.answers[q];
            // The key is unsigned, so only the upper bound needs checking. Keys that fail are left
            // out of positions.
            if (key >= std::uint32_t(choiceCount))
                fail(at + QStringLiteral(" has the answer key %1, not 0 to 4").arg(key));
            else
                positions.insert(key);
        }
        // is_sorted accepts equal neighbours, so a run of repeated words in order also counts as
        // alphabetical.
        if (asked.size() == questionCount && std::is_sorted(asked.begin(), asked.end()))
            fail(QStringLiteral("asks its words in alphabetical order"));
        // Over all questions, each of the choice positions A onwards must be the right answer at
        // least once.
        for (std::uint32_t p = 0; p < std::uint32_t(choiceCount); ++p) {
            if (!positions.contains(p))
                fail(QStringLiteral("never has (%1) as the right answer").arg(QChar('A' + p)));
        }
    }

    void checkChoices(const QString& at, const QByteArray& word, const QList<QByteArray>& texts)
    {
        QSet<QByteArray> seen;
        const int most = std::min(limits_.choiceMax, slotLimit);
        for (int c = 1; c <= choiceCount; ++c) {
            const QByteArray& choice = texts[c];
            const QString choiceAt = at + QStringLiteral(" choice ") + quoted(choice);
            // For c = 1 this is "(A) ", for c = 2 "(B) ", and so on.
            const QByteArray letter = QByteArray("(") + char('A' + c - 1) + ") ";
            if (choice.size() > most)
                fail(choiceAt + QStringLiteral(" is longer than %1 characters").arg(most));
            if (!choice.startsWith(letter)) {
                fail(choiceAt + QStringLiteral(" does not begin with \"%1\"").arg(QString::fromLatin1(letter)));
                // Without the prefix, the text after it cannot be located, so the remaining choice
                // checks are skipped.
                continue;
            }
            const QByteArray text = choice.mid(letter.size());
            if (text.isEmpty() || !onlyFrom(text, limits_.choiceChars) || !blanksTidy(text))
                fail(choiceAt + QStringLiteral(" has no text, a character it may not hold, or a stray blank"));
            if (text == word)
                fail(choiceAt + QStringLiteral(" is the word asked"));
            // Repeats are found by the text after the prefix, so "(A) run" and "(C) run" clash.
            if (seen.contains(text))
                fail(choiceAt + QStringLiteral(" repeats another choice"));
            seen.insert(text);
        }
    }

    const ContentLimits& limits_;
    const QStringList& names_;
    QString where_;
    // The last word seen by checkWord, carried from one range to the next.
    QByteArray previous_;
    bool havePrevious_ = false;
};

// Text of a caller buffer, at most its size without the terminating zero.
QByteArray textIn(const char* buffer, std::size_t size)
{
    // strnlen stops at the first zero or after size bytes, so a buffer the module left
    // unterminated is still read only within bounds.
    return QByteArray(buffer, qsizetype(strnlen(buffer, size)));
}

} // namespace

QByteArray printableAscii()
{
    QByteArray chars;
    // This covers 95 characters, from 32 (blank) through 126 (tilde).
    for (char c = ' '; c <= '~'; ++c)
        chars += c;
    return chars;
}

QByteArray lettersDigitsAnd(const char* marks)
{
    QByteArray chars;
    for (char c = 'a'; c <= 'z'; ++c)
        chars += c;
    for (char c = 'A'; c <= 'Z'; ++c)
        chars += c;
    for (char c = '0'; c <= '9'; ++c)
        chars += c;
    // 62 letters and digits, followed by the given marks.
    return chars + marks;
}

ContentLimits lxrnatw1Limits()
{
    ContentLimits limits;
    limits.wordMin = 4;
    limits.wordMax = 13;
    limits.defnMin = 5;
    limits.defnMax = 68;
    limits.defnChars = lettersDigitsAnd(" '(),-.;");
    // Choice text may hold lower-case letters, a blank and a hyphen; the "(A) " prefix is checked
    // separately.
    limits.choiceChars = QByteArray("abcdefghijklmnopqrstuvwxyz -");
    limits.choiceMax = 29;
    limits.lineMax = 16;
    return limits;
}

QStringList trainerRangeNames()
{
    QStringList names;
    for (std::uint32_t r = 0; r < ranges::count; ++r)
        names << resString(ranges::numberOf(r));
    return names;
}

QStringList checkRanges(const QList<RangeContent>& ranges, const ContentLimits& limits, const QStringList& rangeNames)
{
    // A single Checker for all ranges, so a word that does not follow the previous range's last
    // word is caught.
    Checker checker(limits, rangeNames);
    for (const RangeContent& range : ranges)
        checker.checkRange(range);
    return checker.violations;
}

RangeContent readRange(const char* moduleName, std::uint32_t rangeIndex)
{
    // The module's number is the last character of its name.
    const std::size_t nameLength = std::strlen(moduleName);
    // For a name ending in "1" this gives 1. An empty name gives 0.
    const std::uint32_t module = nameLength ? std::uint32_t(moduleName[nameLength - 1] - '0') : 0;
    using ranges::Operation;
    // A module or ordinal that cannot be bound throws AccessError, which checkModule returns as
    // its only message.
    const ProcedureAddress<ANSType> answerFn(ranges::ordinalIn(module, Operation::answerKey), moduleName);
    const ProcedureAddress<GETType> getFn(ranges::ordinalIn(module, Operation::testQuestion), moduleName);
    const ProcedureAddress<LOOKUPType> lookupFn(ranges::ordinalIn(module, Operation::wordByIndex), moduleName);
    const ProcedureAddress<LOOKUP2Type> lookupFn2(ranges::ordinalIn(module, Operation::definitionOfWord), moduleName);

    // Room to spare beyond the caller's buffers, so an overlong text shows up
    // as a violation rather than as a damaged test.
    constexpr std::size_t spare = 256;
    RangeContent range;
    range.rangeIndex = rangeIndex;
    for (std::uint32_t w = 0; w < ranges::wordsPerRange; ++w) {
        // Zero-filled buffers ensure textIn finds an end, even if the module writes nothing.
        char word[avocab_word_size + spare] = {};
        char defn[avocab_defn_size + spare] = {};
        lookupFn(rangeIndex, w, word, defn);
        // Passing one byte less than the buffer keeps the read clear of the final byte.
        range.words << textIn(word, sizeof word - 1);
        range.defns << textIn(defn, sizeof defn - 1);
    }
    for (const QByteArray& word : std::as_const(range.words)) {
        char defn[avocab_defn_size + spare] = {};
        lookupFn2(rangeIndex, word.constData(), defn, ranges::wordsPerRange);
        range.defnsByWord << textIn(defn, sizeof defn - 1);
    }
    // Entries the module does not write stay 0 and so pass the range check.
    std::uint32_t key[ranges::questionsPerTest] = {};
    answerFn(rangeIndex, key);
    range.answers = QList<std::uint32_t>(std::begin(key), std::end(key));
    for (std::uint32_t q = 0; q < ranges::questionsPerTest; ++q) {
        char question[avocab_question_size + spare] = {};
        getFn(rangeIndex, q, question);
        QList<QByteArray> texts;
        for (std::size_t t = 0; t < avocab_slot_count; ++t)
            texts << textIn(question + t * avocab_slot_size, sizeof question - 1 - t * avocab_slot_size);
        range.questions << texts;
    }
    return range;
}

QStringList checkModule(const char* moduleName, std::uint32_t firstRange, std::uint32_t lastRange,
                        const ContentLimits& limits, const QStringList& rangeNames)
{
    QList<RangeContent> ranges;
    try {
        // lastRange is inclusive, so firstRange == lastRange reads one range.
        for (std::uint32_t r = firstRange; r <= lastRange; ++r)
            ranges << readRange(moduleName, r);
    } catch (const AccessError& e) {
        // A bind failure discards any ranges already read; only the error text is returned.
        return {QString::fromStdString(e.what())};
    }
    return checkRanges(ranges, limits, rangeNames);
}
