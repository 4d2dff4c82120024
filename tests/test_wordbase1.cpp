// The first word database module, lxrnatw1, called through the binding as
// the trainer calls it, and the content checker it shares with lxrnatw2.
#include "avocab.h"
#include "dynamiclibrary.h"
#include "support/contentcheck.h"
#include "testsupport.h"

#include <QtTest>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Exercises the first word module through the trainer's binding, and the content checker it shares
// with the second module. The table-driven operations test binds each operation at its odd ordinal
// (1, 3, 5 or 7). It calls the operation with a row's inputs and compares the texts it returns,
// while Buffer's fill and guard bytes show any write beyond or beside the expected text.
// contentKeepsEveryRule runs the checker over the module's real ranges. checkerFindsFaults builds
// a synthetic range that passes every rule, applies one Fault mutation and expects a matching
// message.
constexpr char module1[] = "LXRNATW1";
constexpr char badWord[] = "{invalid word reference}";
constexpr char badDefn[] = "{invalid definition reference}";
constexpr unsigned char untouched = 0xA5; // fill of every buffer, so a stray write shows

// A caller buffer with guard bytes behind it.
class Buffer {
public:
    // Allocates size plus the guard, every byte set to the fill, so any byte the callee leaves
    // alone still reads as untouched afterwards.
    explicit Buffer(std::size_t size) : size_(size), bytes_(size + guard, char(untouched)) {}
    char* data() { return bytes_.data(); }
    // Reads up to the first zero byte from offset, so the result is the text the callee wrote
    // there.
    QByteArray text(std::size_t offset = 0) const { return QByteArray(bytes_.constData() + offset); }
    // Checks that the half-open span [from, to) still holds the fill; used both for the guard and
    // for the unused tail of each question slot.
    bool restUntouched(std::size_t from, std::size_t to) const
    {
        return std::all_of(bytes_.begin() + qsizetype(from), bytes_.begin() + qsizetype(to),
                           [](char c) { return c == char(untouched); });
    }
    // The guard starts right at size_, so even one byte written past the caller's declared size
    // fails this.
    bool guardUntouched() const { return restUntouched(size_, size_ + guard); }

private:
    // 64 bytes, the same width the lookup-by-word case snapshots with its literal 64.
    static constexpr std::size_t guard = 64;
    std::size_t size_;
    QByteArray bytes_;
};

} // namespace

class TestWordbase1 : public QObject {
    Q_OBJECT

private slots:
    // Qt runs init before and cleanup after every test function, so each one gets its own new data
    // directory.
    void init() { dataDir_ = std::make_unique<FreshDataDir>(); }
    void cleanup() { dataDir_.reset(); }

    void operations_data();
    void operations();
    void contentKeepsEveryRule();
    void checkerFindsFaults_data();
    void checkerFindsFaults();

private:
    std::unique_ptr<FreshDataDir> dataDir_;
};

// One row per call: the operation, its inputs, and the texts expected back
// ("*" for an answer-key element the row does not care about).
void TestWordbase1::operations_data()
{
    QTest::addColumn<QString>("operation");
    // Unsigned, so a row can pass 0xFFFFFFFF; a bounds test in signed arithmetic would read it as
    // -1 and let it through as a low range, which the fallback rows rule out.
    QTest::addColumn<uint>("range");
    // For lookup_word1w this column carries the number of words to search, not a word index.
    QTest::addColumn<uint>("index");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QStringList>("expected");

    // Both fallback texts, expected whenever the range is not served by this module.
    const QStringList bad {badWord, badDefn};
    auto lookup = [&](const char* tag, uint range, uint wordIndex, const QStringList& expected) {
        QTest::newRow(tag) << "lookup_word1" << range << wordIndex << QByteArray() << expected;
    };
    lookup("first word of the module", 0, 0, {"abase", "to lower in position or reputation; to humble."});
    // Range 2 index 74 is the module's last word; the second module's ordering test starts from
    // the same word.
    lookup("last word of the module", 2, 74, {"antecede", "to precede in time."});
    lookup("spelled as listed", 0, 45, {"accomodate", "1. to provide room or lodging for. 2. to adapt; to oblige."});
    lookup("first word of range 1", 1, 0, {"adamant", "unyielding."});
    lookup("two senses", 1, 31, {"affected", "1. influenced. 2. to pretend to have certain qualities."});
    lookup("label in parentheses", 2, 7, {"amazon", "(Greek Myth.) an aggressive female warrior."});
    // Range 3 is the second module's first range, so this module answers it with both fallback
    // texts.
    lookup("range of the second module", 3, 0, bad);
    lookup("last range", 52, 74, bad);
    lookup("range index compared unsigned", 0xFFFFFFFFu, 0, bad);

    auto byWord = [&](const char* tag, uint range, const QByteArray& word, uint size, const char* defn) {
        // The size goes into the index column, and the expected list holds only the definition.
        QTest::newRow(tag) << "lookup_word1w" << range << size << word << QStringList {defn};
    };
    byWord("word of range 1", 1, "adamant", 75, "unyielding.");
    // Matching is per range: adamant is in range 1, so searching range 0 gives the fallback.
    byWord("word of another range", 0, "adamant", 75, badDefn);
    byWord("capital letter", 0, "Abase", 75, badDefn);
    byWord("first four letters", 0, "abas", 75, badDefn);
    byWord("trailing blank", 0, "abase ", 75, badDefn);
    byWord("empty text", 0, "", 75, badDefn);
    byWord("nothing searched", 0, "abase", 0, badDefn);
    byWord("only the first word searched", 0, "abase", 1, "to lower in position or reputation; to humble.");
    // adage is word 74 of range 0, so a size of 74 searches indices 0 to 73 and misses it, while
    // 75 in the next row finds it.
    byWord("last word left out", 0, "adage", 74, badDefn);
    byWord("last word searched", 0, "adage", 75, "an old saying that expresses a common truth; a proverb.");
    byWord("range of the second module", 3, "antecedent", 75, badDefn);

    auto answers = [&](const char* tag, uint range, const QStringList& key) {
        QTest::newRow(tag) << "set_answers1" << range << 0u << QByteArray() << key;
    };
    // Only the elements that the example rows fix.
    auto keyWith = [](qsizetype i, const char* value) {
        QStringList key(15, QStringLiteral("*"));
        key[i] = QString::fromLatin1(value);
        return key;
    };
    // Choices (A) to (E) are keyed 0 to 4, so (B) is 1 and (C) is 2.
    answers("range 0: (B) establish", 0, keyWith(0, "1"));
    answers("range 1: (C) separate", 1, keyWith(0, "2"));
    answers("range 2: (B) come after", 2, keyWith(14, "1"));
    // Outside the module every element of the key is expected to be 5.
    answers("range of the second module", 3, QStringList(15, QStringLiteral("5")));
    answers("last range", 52, QStringList(15, QStringLiteral("5")));

    auto question = [&](const char* tag, uint range, uint q, const QStringList& texts) {
        QTest::newRow(tag) << "get_test1" << range << q << QByteArray() << texts;
    };
    question("range 0, question 0", 0, 0,
             {"1. abolish", "(A) invent", "(B) establish", "(C) extricate", "(D) flash", "(E) rebel"});
    question("range 1, question 0", 1, 0,
             {"1. adhere", "(A) accompany", "(B) store under", "(C) separate", "(D) touch", "(E) moisten"});
    question("range 2, question 14", 2, 14,
             {"15. antecede", "(A) regain", "(B) come after", "(C) hasten", "(D) scatter", "(E) notice"});
    // A range outside the module gives six empty texts, one per slot.
    question("range of the second module", 3, 0, QStringList(6, QString()));
    question("range index compared unsigned", 0xFFFFFFFFu, 0, QStringList(6, QString()));
}

void TestWordbase1::operations()
{
    QFETCH(QString, operation);
    QFETCH(uint, range);
    QFETCH(uint, index);
    QFETCH(QByteArray, word);
    QFETCH(QStringList, expected);

    if (operation == "lookup_word1") {
        // Ordinal 5 of the first module, whose operations sit at odd ordinals while the second
        // module's sit at even ones.
        const ProcedureAddress<LOOKUPType> lookupFn(5, module1);
        Buffer wordBuf(avocab_word_size), defnBuf(avocab_defn_size);
        lookupFn(range, index, wordBuf.data(), defnBuf.data());
        // Word and definition are compared as one list, so a mismatch prints both together.
        QCOMPARE(QStringList({wordBuf.text(), defnBuf.text()}), expected);
        QVERIFY(wordBuf.guardUntouched());
        QVERIFY(defnBuf.guardUntouched());
    } else if (operation == "lookup_word1w") {
        const ProcedureAddress<LOOKUP2Type> lookupFn2(7, module1);
        // The word travels in a caller buffer that the operation only reads.
        Buffer wordBuf(avocab_word_size), defnBuf(avocab_defn_size);
        // Copies the terminating zero too (size + 1); the rest of the buffer keeps the fill.
        std::memcpy(wordBuf.data(), word.constData(), std::size_t(word.size()) + 1);
        // Snapshots the buffer plus its 64 guard bytes, so the comparison after the call proves
        // the word buffer was neither changed nor written past.
        const QByteArray before(wordBuf.data(), qsizetype(avocab_word_size) + 64);
        // The row's index column is passed last, as the number of words to search.
        lookupFn2(range, wordBuf.data(), defnBuf.data(), index);
        QCOMPARE(QStringList {defnBuf.text()}, expected);
        QCOMPARE(QByteArray(wordBuf.data(), qsizetype(avocab_word_size) + 64), before);
        QVERIFY(defnBuf.guardUntouched());
    } else if (operation == "set_answers1") {
        const ProcedureAddress<ANSType> answerFn(1, module1);
        // One element longer than the key and filled with a sentinel; if the last element
        // survives, the call wrote exactly avocab_answer_count elements.
        std::uint32_t key[avocab_answer_count + 1];
        std::fill(std::begin(key), std::end(key), 0xA5A5A5A5u);
        answerFn(range, key);
        for (std::size_t i = 0; i < avocab_answer_count; ++i) {
            // Every element, including those a row marks "*", must lie between 0 and
            // avocab_no_answer.
            QVERIFY2(key[i] <= avocab_no_answer, qPrintable(QString("element %1 is %2").arg(i).arg(key[i])));
            if (expected[qsizetype(i)] != "*")
                QCOMPARE(QString::number(key[i]), expected[qsizetype(i)]);
        }
        QCOMPARE(key[avocab_answer_count], 0xA5A5A5A5u);
    } else if (operation == "get_test1") {
        const ProcedureAddress<GETType> getFn(3, module1);
        Buffer question(avocab_question_size);
        getFn(range, index, question.data());
        QStringList texts;
        for (std::size_t t = 0; t < avocab_slot_count; ++t) {
            // Slot t starts at t * avocab_slot_size; the rows expect the numbered question line
            // first, then choices (A) to (E).
            const std::size_t slot = t * avocab_slot_size;
            texts << question.text(slot);
            // Only the text and its terminating zero are written.
            QVERIFY(question.restUntouched(slot + std::size_t(texts.last().size()) + 1, slot + avocab_slot_size));
        }
        QCOMPARE(texts, expected);
        QVERIFY(question.guardUntouched());
    } else {
        // A row with a misspelled operation fails instead of passing without checking anything.
        QFAIL("unknown operation in the table");
    }
}

void TestWordbase1::contentKeepsEveryRule()
{
    const QStringList names = trainerRangeNames();
    // 53 ranges in all: 0 to 2 in this module and 3 to 52 in the second.
    QCOMPARE(names.size(), 53);
    QCOMPARE(names.first(), QStringLiteral("abase - adage"));
    // 0 and 2 are the first and last range this module serves, as the lookup rows show; each
    // broken rule comes back as one message.
    const QStringList violations = checkModule(module1, 0, 2, lxrnatw1Limits(), names);
    QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
}

namespace {

// Each value selects one mutation of the sound fixture in checkerFindsFaults; NoFault leaves it
// unchanged.
enum Fault {
    NoFault,
    WordCapital,
    WordsSwapped,
    WordTooLong,
    LastWordNotName,
    OverlapsRangeBefore,
    DefnWithoutStop,
    DefnTooLong,
    DefnForbiddenMark,
    DefnBlankBeforeSemicolon,
    DefnSenseAlone,
    DefnByWordDiffers,
    LineMisnumbered,
    LineWordOutsideRange,
    LineTooLong,
    WordAskedTwice,
    QuestionsAlphabetical,
    ChoiceWrongLetter,
    ChoiceCapital,
    ChoiceTooLong,
    ChoiceRepeated,
    AnswerOutOfRange,
    AnswerPositionMissing,
    QuestionMissing,
};

// Maps w to "ba" plus two letters in order: w = 5 gives "baaf", w = 74 gives "bacw" (74 / 26 = 2
// is 'c', 74 % 26 = 22 is 'w').
QByteArray fixtureWord(int w)
{
    return QByteArray("ba") + char('a' + w / 26) + char('a' + w % 26);
}

// A small range that keeps every rule: range index 1 between "aaaa - azzz"
// and "caaa - czzz", words "baaa" to "bacw".
RangeContent fixtureRange()
{
    RangeContent range;
    // Index 1 puts the range between two named neighbours, so the rule about the range before has
    // something to compare against.
    range.rangeIndex = 1;
    for (int w = 0; w < 75; ++w) {
        range.words << fixtureWord(w);
        // Odd words get a definition with a semicolon and even words two numbered senses with a
        // label in parentheses, so both forms are checked.
        range.defns << (w % 2 ? QByteArray("to do a thing; to do it again.")
                              : QByteArray("1. a thing. 2. (Old) a thing's part, or whole."));
    }
    range.defnsByWord = range.defns;
    for (int q = 0; q < 15; ++q) {
        // Question q asks word 70 - 5q: q = 0 asks "bacs" and q = 14 asks "baaa", so the asked
        // words fall in descending order.
        range.questions << QList<QByteArray> {QByteArray::number(q + 1) + ". " + fixtureWord(70 - q * 5),
                                              "(A) first",
                                              "(B) second one",
                                              "(C) third-rate",
                                              "(D) fourth",
                                              "(E) fifth"};
        // q % 5 makes each answer position 0 to 4 right in exactly three questions.
        range.answers << std::uint32_t(q % 5);
    }
    return range;
}

// The middle name must match the fixture's first and last words; the outer names only bound it.
const QStringList fixtureNames {"aaaa - azzz", "baaa - bacw", "caaa - czzz"};

} // namespace

void TestWordbase1::checkerFindsFaults_data()
{
    QTest::addColumn<int>("fault");
    QTest::addColumn<QString>("reported");

    // An empty reported text means the checker must return no violation at all.
    QTest::newRow("sound range") << int(NoFault) << QString();
    QTest::newRow("capital letter in a word") << int(WordCapital) << "word 5 \"baaF\" is not lower-case letters";
    // Word 11 is "baal" and word 12 is "baam"; the swap puts "baal" after "baam".
    QTest::newRow("words out of order") << int(WordsSwapped) << "word 12 \"baal\" does not follow \"baam\"";
    QTest::newRow("word above the module's length") << int(WordTooLong) << "has 14 letters, not 4 to 13";
    QTest::newRow("last word not the range name's") << int(LastWordNotName) << "last word \"bacx\" is not bacw";
    QTest::newRow("range overlaps the one before")
        << int(OverlapsRangeBefore) << "does not follow \"baaa\", the last word of the range before";
    QTest::newRow("definition without full stop") << int(DefnWithoutStop) << "does not end with a full stop";
    QTest::newRow("definition too long") << int(DefnTooLong) << "has 69 characters, not 5 to 68";
    QTest::newRow("colon in a definition") << int(DefnForbiddenMark) << "holds a character it may not hold";
    QTest::newRow("blank before a semicolon") << int(DefnBlankBeforeSemicolon) << "does not separate with";
    QTest::newRow("one numbered sense") << int(DefnSenseAlone) << "does not number its senses";
    QTest::newRow("look-up by word disagrees") << int(DefnByWordDiffers) << "looking up \"baab\" by word gives";
    // Index 3 is the fourth question, hence "numbered 4".
    QTest::newRow("question misnumbered") << int(LineMisnumbered) << "question 3 line \"3. baba\" is not numbered 4";
    QTest::newRow("question on a word of another range")
        << int(LineWordOutsideRange) << "does not ask a word of its range";
    QTest::newRow("question line too long") << int(LineTooLong) << "is longer than 16 characters";
    QTest::newRow("word asked twice") << int(WordAskedTwice) << "asks a word already asked";
    QTest::newRow("questions in alphabetical order")
        << int(QuestionsAlphabetical) << "asks its words in alphabetical order";
    QTest::newRow("choice with the wrong letter") << int(ChoiceWrongLetter) << "does not begin with \"(C) \"";
    QTest::newRow("capital in a choice") << int(ChoiceCapital) << "a character it may not hold";
    QTest::newRow("choice too long") << int(ChoiceTooLong) << "is longer than 29 characters";
    QTest::newRow("choice repeated") << int(ChoiceRepeated) << "repeats another choice";
    QTest::newRow("answer key beyond (E)") << int(AnswerOutOfRange) << "has the answer key 5, not 0 to 4";
    QTest::newRow("answer position never used") << int(AnswerPositionMissing) << "never has (E) as the right answer";
    QTest::newRow("question missing") << int(QuestionMissing) << "holds 14 questions and 15 answers";
}

void TestWordbase1::checkerFindsFaults()
{
    QFETCH(int, fault);
    QFETCH(QString, reported);

    RangeContent range = fixtureRange();
    QStringList names = fixtureNames;
    switch (Fault(fault)) {
    case NoFault:
        break;
    case WordCapital:
        range.words[5] = "baaF";
        break;
    case WordsSwapped:
        std::swap(range.words[11], range.words[12]);
        break;
    case WordTooLong:
        // 3 + 11 letters give 14; the word still sorts between word 39 "babn" and word 41 "babp",
        // so only the length rule breaks.
        range.words[40] = "babnnnnnnnnnnn";
        break;
    case LastWordNotName:
        range.words[74] = "bacx";
        break;
    case OverlapsRangeBefore:
        // The range before now ends at "baaa", this range's own first word, so the two overlap.
        names[0] = "aaaa - baaa";
        break;
    case DefnWithoutStop:
        range.defns[3].chop(1);
        break;
    case DefnTooLong:
        // 68 letters plus the full stop give 69 characters, one over the limit.
        range.defns[3] = QByteArray(68, 'a') + '.';
        break;
    case DefnForbiddenMark:
        range.defns[3] = "to do: a thing.";
        break;
    case DefnBlankBeforeSemicolon:
        range.defns[3] = "to do ; to redo.";
        break;
    case DefnSenseAlone:
        range.defns[3] = "1. to do a thing.";
        break;
    case DefnByWordDiffers:
        // Word 1, "baab", now gets a different definition by word than by index.
        range.defnsByWord[1] = "{invalid definition reference}";
        break;
    case LineMisnumbered:
        // Question 3 should read "4. bacd" (word 55).
        range.questions[3][0] = "3. baba";
        break;
    case LineWordOutsideRange:
        range.questions[3][0] = "4. caaa";
        break;
    case LineTooLong:
        // A 13-letter word is within the word limit, and the name is updated to keep the name
        // rule, so only the 17-character line "15. " plus 13 letters breaks its 16-character
        // limit.
        range.words[74] = "bazzzzzzzzzzz";
        names[1] = "baaa - bazzzzzzzzzzz";
        range.questions[14][0] = "15. bazzzzzzzzzzz";
        break;
    case WordAskedTwice:
        // mid(3) strips "6. " from question 5, so question 6 asks the same word.
        range.questions[6][0] = "7. " + range.questions[5][0].mid(3);
        break;
    case QuestionsAlphabetical:
        for (int q = 0; q < 15; ++q)
            range.questions[q][0] = QByteArray::number(q + 1) + ". " + fixtureWord(q * 5);
        break;
    case ChoiceWrongLetter:
        range.questions[2][3] = "(D) third-rate";
        break;
    case ChoiceCapital:
        range.questions[2][3] = "(C) Third";
        break;
    case ChoiceTooLong:
        // 4 + 26 = 30 characters, one over the 29 limit.
        range.questions[2][3] = "(C) " + QByteArray(26, 'x');
        break;
    case ChoiceRepeated:
        // Same wording after the letter as choice (A).
        range.questions[2][3] = "(C) first";
        break;
    case AnswerOutOfRange:
        range.answers[7] = 5;
        break;
    case AnswerPositionMissing:
        // Questions 4, 9 and 14 are the only ones keyed 4, that is (E), so setting them to 0
        // leaves (E) unused.
        range.answers[4] = range.answers[9] = range.answers[14] = 0;
        break;
    case QuestionMissing:
        // Drops question 14's texts but keeps its answer, giving 14 questions against 15 answers.
        range.questions.removeLast();
        break;
    }

    // The checker gets the single range with all three names, so range 1 is judged against its
    // neighbours.
    const QStringList violations = checkRanges({range}, lxrnatw1Limits(), names);
    if (reported.isEmpty()) {
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
        return;
    }
    // A fault may raise several messages; the row passes when any one contains the expected
    // fragment.
    const bool found
        = std::any_of(violations.begin(), violations.end(), [&](const QString& v) { return v.contains(reported); });
    QVERIFY2(found, qPrintable("expected \"" + reported + "\" among:\n" + violations.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWordbase1)
#include "test_wordbase1.moc"
