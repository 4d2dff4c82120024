// The second word database module, bound by ordinal as the trainer binds it.
#include "accesserror.h"
#include "avocab.h"
#include "dynamiclibrary.h"
#include "lxresources.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <array>
#include <cstring>
#include <memory>

namespace {

// Checks the second word module, which serves ranges 3 to 52 through four operations at the even
// ordinals 2, 4, 6 and 8, while 0 and the odd ordinals up to 9 stay unbound. readRange reads a
// whole range, its words with definitions and its questions with the answer key, and the rule
// tests walk every range that way. Other tests probe the fallbacks for ranges the module does not
// serve, exact matching in lookup by word, word order within and across ranges, and the resource
// range names. When the first module is present, they also check the ordering of ranges 0 to 52
// together.
const char module2[] = "LXRNATW2";
// Inclusive bounds of every loop over the module's ranges.
constexpr std::uint32_t firstRange = 3;
constexpr std::uint32_t lastRange = 52;
const char badWord[] = "{invalid word reference}";
const char badDefn[] = "{invalid definition reference}";

struct Word {
    QByteArray word;
    QByteArray defn;
};

struct Question {
    // texts[0] is the numbered question line, and texts[1] to texts[5] are choices (A) to (E).
    QByteArray texts[6];
    // 0 to 4, selecting choice texts[answer + 1].
    std::uint32_t answer = 0;
};

// Everything one range of a module serves, read through its operations.
struct Range {
    std::array<Word, 75> words;
    std::array<Question, 15> questions;
};

// Binds answer, question and by-index lookup at ordinalBase, +2 and +4: base 2 gives the second
// module's 2, 4 and 6, base 1 the first module's 1, 3 and 5.
Range readRange(const char* module, std::uint32_t ordinalBase, std::uint32_t range)
{
    ProcedureAddress<ANSType> answerFn(ordinalBase, module);
    ProcedureAddress<GETType> getFn(ordinalBase + 2, module);
    ProcedureAddress<LOOKUPType> lookupFn(ordinalBase + 4, module);
    Range r;
    char word[avocab_word_size];
    char defn[avocab_defn_size];
    for (std::uint32_t w = 0; w < avocab_range_words; ++w) {
        // The buffers are reused; each result is copied into a QByteArray before the next call
        // overwrites them.
        lookupFn(range, w, word, defn);
        r.words[w] = {QByteArray(word), QByteArray(defn)};
    }
    std::uint32_t key[avocab_answer_count];
    answerFn(range, key);
    char question[avocab_question_size];
    for (std::uint32_t q = 0; q < avocab_answer_count; ++q) {
        getFn(range, q, question);
        for (std::size_t t = 0; t < avocab_slot_count; ++t)
            r.questions[q].texts[t] = QByteArray(question + avocab_slot_size * t);
        r.questions[q].answer = key[q];
    }
    return r;
}

bool printable(const QByteArray& text)
{
    for (char c : text) {
        // Rejects control characters and bytes outside ASCII; whether char is signed or not, any
        // byte above 0x7e fails one of the two tests.
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

} // namespace

class TestWordbase2 : public QObject {
    Q_OBJECT

private slots:
    void init() { dataDir_ = std::make_unique<FreshDataDir>(); }
    void cleanup() { dataDir_.reset(); }

    void bindsEvenOrdinals();
    void oddOrdinalsAreEmpty_data();
    void oddOrdinalsAreEmpty();
    void fallbacksOutsideItsRanges_data();
    void fallbacksOutsideItsRanges();
    void lookupByWordIsExact_data();
    void lookupByWordIsExact();
    void lookupByWordFindsEveryWord();
    void wordsAndDefinitionsFollowTheRules();
    void testsFollowTheRules();
    void noSecondOpposite_data();
    void noSecondOpposite();
    void rangeBoundsAreTheRangeNames();
    void bothModulesTogether();

private:
    std::unique_ptr<FreshDataDir> dataDir_;
};

void TestWordbase2::bindsEvenOrdinals()
{
    // Each operation is bound at its even ordinal; an unbound ordinal throws AccessError on
    // construction, as oddOrdinalsAreEmpty shows.
    ProcedureAddress<ANSType> answerFn(2, module2);
    ProcedureAddress<GETType> getFn(4, module2);
    ProcedureAddress<LOOKUPType> lookupFn(6, module2);
    ProcedureAddress<LOOKUP2Type> lookupFn2(8, module2);

    char word[avocab_word_size];
    char defn[avocab_defn_size];
    lookupFn(3, 0, word, defn);
    QCOMPARE(QByteArray(word), QByteArray("antecedent"));
    const QByteArray firstDefn(defn);
    lookupFn(52, 74, word, defn);
    QCOMPARE(QByteArray(word), QByteArray("zephyr"));

    char found[avocab_defn_size] = {};
    // Searching all 75 words of range 3 for its first word must give the same definition as lookup
    // by index.
    lookupFn2(3, "antecedent", found, 75);
    QCOMPARE(QByteArray(found), firstDefn);

    std::uint32_t key[avocab_answer_count];
    answerFn(3, key);
    char question[avocab_question_size];
    getFn(3, 0, question);
    QVERIFY(QByteArray(question).startsWith("1. "));
    QVERIFY(key[0] <= 4);
}

void TestWordbase2::oddOrdinalsAreEmpty_data()
{
    QTest::addColumn<std::uint32_t>("ordinal");
    // 0 and the odd ordinals 1 to 9 cover the first module's ordinals and the gaps between the
    // second's.
    for (std::uint32_t ordinal : {0u, 1u, 3u, 5u, 7u, 9u})
        QTest::addRow("ordinal %u", ordinal) << ordinal;
}

void TestWordbase2::oddOrdinalsAreEmpty()
{
    QFETCH(std::uint32_t, ordinal);
    // Construction alone throws; no operation is called.
    QVERIFY_THROWS_EXCEPTION(AccessError, ProcedureAddress<ANSType>(ordinal, module2));
}

void TestWordbase2::fallbacksOutsideItsRanges_data()
{
    QTest::addColumn<std::uint32_t>("range");
    // Ranges 0 and 2 are valid trainer ranges but belong to the first module, so this one falls
    // back.
    QTest::newRow("first module's first range") << 0u;
    QTest::newRow("first module's last range") << 2u;
    QTest::newRow("one past the last range") << 53u;
    QTest::newRow("huge") << 0xffffffffu;
}

void TestWordbase2::fallbacksOutsideItsRanges()
{
    QFETCH(std::uint32_t, range);
    ProcedureAddress<ANSType> answerFn(2, module2);
    ProcedureAddress<GETType> getFn(4, module2);
    ProcedureAddress<LOOKUPType> lookupFn(6, module2);
    ProcedureAddress<LOOKUP2Type> lookupFn2(8, module2);

    std::uint32_t key[avocab_answer_count];
    // Zero-filled first, so the check proves each element was written with avocab_no_answer.
    std::fill(std::begin(key), std::end(key), 0u);
    answerFn(range, key);
    for (std::uint32_t k : key)
        QCOMPARE(k, avocab_no_answer);

    // Only the first byte of each slot is cleared.
    char question[avocab_question_size];
    std::memset(question, 'x', sizeof question);
    getFn(range, 0, question);
    for (std::size_t t = 0; t < avocab_slot_count; ++t) {
        QCOMPARE(question[avocab_slot_size * t], '\0');
        // The second byte keeps its 'x', so the call writes no more than an empty string.
        QCOMPARE(question[avocab_slot_size * t + 1], 'x');
    }

    char word[avocab_word_size];
    char defn[avocab_defn_size];
    lookupFn(range, 0, word, defn);
    QCOMPARE(QByteArray(word), QByteArray(badWord));
    QCOMPARE(QByteArray(defn), QByteArray(badDefn));

    // The word buffer must come back unchanged even when nothing matches.
    char wanted[avocab_word_size] = "antecedent";
    lookupFn2(range, wanted, defn, 75);
    QCOMPARE(QByteArray(defn), QByteArray(badDefn));
    QCOMPARE(QByteArray(wanted), QByteArray("antecedent"));
}

void TestWordbase2::lookupByWordIsExact_data()
{
    QTest::addColumn<std::uint32_t>("range");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<std::uint32_t>("rangeSize");
    QTest::addColumn<bool>("found");
    QTest::newRow("first word") << 3u << QByteArray("antecedent") << 75u << true;
    QTest::newRow("last word") << 52u << QByteArray("zephyr") << 75u << true;
    QTest::newRow("capital letter") << 3u << QByteArray("Antecedent") << 75u << false;
    QTest::newRow("prefix") << 3u << QByteArray("antece") << 75u << false;
    QTest::newRow("trailing blank") << 3u << QByteArray("antecedent ") << 75u << false;
    QTest::newRow("empty") << 3u << QByteArray("") << 75u << false;
    QTest::newRow("searches nothing") << 3u << QByteArray("antecedent") << 0u << false;
    // arraignment is the last word of range 3: a size of 74 stops before it, while 75 includes it.
    QTest::newRow("last word beyond the searched words") << 3u << QByteArray("arraignment") << 74u << false;
    QTest::newRow("last word within the searched words") << 3u << QByteArray("arraignment") << 75u << true;
    QTest::newRow("word of another range") << 4u << QByteArray("antecedent") << 75u << false;
}

void TestWordbase2::lookupByWordIsExact()
{
    QFETCH(std::uint32_t, range);
    QFETCH(QByteArray, word);
    QFETCH(std::uint32_t, rangeSize);
    QFETCH(bool, found);
    ProcedureAddress<LOOKUP2Type> lookupFn2(8, module2);
    char wanted[avocab_word_size] = {};
    std::strcpy(wanted, word.constData());
    char defn[avocab_defn_size] = {};
    lookupFn2(range, wanted, defn, rangeSize);
    // Found means any definition other than the fallback text.
    QCOMPARE(QByteArray(defn) != QByteArray(badDefn), found);
    QCOMPARE(QByteArray(wanted), word);
}

void TestWordbase2::lookupByWordFindsEveryWord()
{
    ProcedureAddress<LOOKUPType> lookupFn(6, module2);
    ProcedureAddress<LOOKUP2Type> lookupFn2(8, module2);
    for (std::uint32_t r = firstRange; r <= lastRange; ++r) {
        for (std::uint32_t w = 0; w < avocab_range_words; ++w) {
            char word[avocab_word_size];
            char defn[avocab_defn_size];
            char found[avocab_defn_size];
            lookupFn(r, w, word, defn);
            // Searching the whole range for each word must return the definition found by index,
            // so no word of a range may appear twice with different definitions.
            lookupFn2(r, word, found, avocab_range_words);
            QCOMPARE(QByteArray(found), QByteArray(defn));
        }
    }
}

void TestWordbase2::wordsAndDefinitionsFollowTheRules()
{
    const QRegularExpression wordForm(QStringLiteral("^[a-z]{1,30}$"));
    // Starts from antecede, the first module's last word, so range 3's first word must sort after
    // it.
    QByteArray previous = "antecede";
    for (std::uint32_t r = firstRange; r <= lastRange; ++r) {
        const Range range = readRange(module2, 2, r);
        for (const Word& w : range.words) {
            const QString where = QStringLiteral("range %1, %2").arg(r).arg(QString::fromLatin1(w.word));
            QVERIFY2(wordForm.match(QString::fromLatin1(w.word)).hasMatch(), qPrintable(where));
            // Strict < also rejects a word repeated anywhere in the module.
            QVERIFY2(previous < w.word, qPrintable(where + QStringLiteral(" after ") + previous));
            previous = w.word;
            QVERIFY2(!w.defn.isEmpty() && w.defn.size() <= 70, qPrintable(where));
            QVERIFY2(printable(w.defn), qPrintable(where));
            QVERIFY2(w.defn.endsWith('.'), qPrintable(where));
            // Not circular: the word itself is not part of its definition.
            const QStringList tokens
                = QString::fromLatin1(w.defn).split(QRegularExpression(QStringLiteral("[^a-z]+")), Qt::SkipEmptyParts);
            QVERIFY2(!tokens.contains(QString::fromLatin1(w.word)), qPrintable(where + QStringLiteral(": ") + w.defn));
        }
    }
}

void TestWordbase2::testsFollowTheRules()
{
    const QRegularExpression choiceForm(QStringLiteral("^\\([A-E]\\) [a-z][a-z '-]*$"));
    for (std::uint32_t r = firstRange; r <= lastRange; ++r) {
        const Range range = readRange(module2, 2, r);
        QSet<QByteArray> words;
        for (const Word& w : range.words)
            words.insert(w.word);
        QList<QByteArray> asked;
        int atPosition[5] = {};
        for (std::uint32_t q = 0; q < avocab_answer_count; ++q) {
            const Question& question = range.questions[q];
            const QByteArray prefix = QByteArray::number(q + 1) + ". ";
            const QString where = QStringLiteral("range %1, question %2").arg(r).arg(q + 1);
            QVERIFY2(question.texts[0].startsWith(prefix), qPrintable(where));
            // The asked word is the line after its "N. " prefix.
            const QByteArray word = question.texts[0].mid(prefix.size());
            QVERIFY2(words.contains(word), qPrintable(where));
            asked.append(word);
            QSet<QByteArray> choices;
            for (int c = 0; c < 5; ++c) {
                const QByteArray& text = question.texts[c + 1];
                QVERIFY2(text.size() <= 49, qPrintable(where));
                QVERIFY2(choiceForm.match(QString::fromLatin1(text)).hasMatch(), qPrintable(where));
                // The letter must match the slot: slot c + 1 holds letter 'A' + c.
                QCOMPARE(text.at(1), char('A' + c));
                // Dropping the four-character "(X) " prefix compares only the wording.
                choices.insert(text.mid(4));
            }
            // Five distinct entries mean no two choices read the same.
            QVERIFY2(choices.size() == 5, qPrintable(where));
            QVERIFY2(!choices.contains(word), qPrintable(where));
            QVERIFY2(question.texts[0].size() <= 49, qPrintable(where));
            QVERIFY2(question.answer <= 4, qPrintable(where));
            ++atPosition[question.answer];
        }
        // 15 distinct words asked, one per question.
        QCOMPARE(QSet<QByteArray>(asked.begin(), asked.end()).size(), 15);
        QList<QByteArray> sorted = asked;
        std::sort(sorted.begin(), sorted.end());
        // A range fails when its questions are asked in sorted order.
        QVERIFY2(sorted != asked, qPrintable(QStringLiteral("range %1 asked in alphabetical order").arg(r)));
        // 15 questions over 5 positions: each of (A) to (E) is right exactly three times.
        for (int count : atPosition)
            QCOMPARE(count, 3);
    }
}

// Choices a review found to read as a second opposite of the asked word.
void TestWordbase2::noSecondOpposite_data()
{
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("notOffered");
    QTest::newRow("execrable") << QByteArray("execrable") << QByteArray("admirable") << QByteArray("fortunate");
    QTest::newRow("reclusive") << QByteArray("reclusive") << QByteArray("sociable") << QByteArray("public");
    QTest::newRow("moribund") << QByteArray("moribund") << QByteArray("thriving") << QByteArray("eternal");
}

void TestWordbase2::noSecondOpposite()
{
    QFETCH(QByteArray, word);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, notOffered);
    int found = 0;
    for (std::uint32_t r = firstRange; r <= lastRange; ++r) {
        const Range range = readRange(module2, 2, r);
        for (const Question& q : range.questions) {
            // The word follows the first ". "; lines asking other words are skipped.
            if (q.texts[0].mid(q.texts[0].indexOf(". ") + 2) != word)
                continue;
            ++found;
            // answer + 1 skips the question line to reach the keyed choice.
            QCOMPARE(q.texts[q.answer + 1].mid(4), answer);
            for (int c = 1; c <= 5; ++c)
                QVERIFY2(q.texts[c].mid(4) != notOffered, q.texts[c].constData());
        }
    }
    // The word must be asked exactly once in the whole module.
    QCOMPARE(found, 1);
}

void TestWordbase2::rangeBoundsAreTheRangeNames()
{
    ProcedureAddress<LOOKUPType> lookupFn(6, module2);
    for (std::uint32_t r = firstRange; r <= lastRange; ++r) {
        char first[avocab_word_size];
        char last[avocab_word_size];
        char defn[avocab_defn_size];
        lookupFn(r, 0, first, defn);
        lookupFn(r, avocab_range_words - 1, last, defn);
        // The name of range r comes from the resources and must read "first - last".
        QCOMPARE(QString::fromLatin1(first) + QStringLiteral(" - ") + QString::fromLatin1(last),
                 resString(ranges::numberOf(r)));
    }
}

void TestWordbase2::bothModulesTogether()
{
    // Without the first module, ranges 0 to 2 cannot be read, so the test is skipped.
    if (DynamicLibrary::findModule("LXRNATW1").empty())
        QSKIP("the first module is not built");
    QList<QByteArray> all;
    for (std::uint32_t r = 0; r <= lastRange; ++r) {
        const bool second = r >= firstRange;
        // Ranges below firstRange come from the first module at ordinal base 1, the rest from this
        // one at base 2.
        const Range range = readRange(second ? module2 : "LXRNATW1", second ? 2 : 1, r);
        // value() returns an empty string for a missing part, so a malformed name fails the
        // comparison instead of indexing out of bounds.
        const QStringList name = resString(ranges::numberOf(r)).split(QStringLiteral(" - "));
        QCOMPARE(QString::fromLatin1(range.words.front().word), name.value(0));
        QCOMPARE(QString::fromLatin1(range.words.back().word), name.value(1));
        for (const Word& w : range.words)
            all.append(w.word);
    }
    // The total must equal ranges::count times ranges::wordsPerRange, so every range contributed
    // all its words.
    QCOMPARE(all.size(), qsizetype(ranges::count * ranges::wordsPerRange));
    // Strict ascent over the joined list proves the words are ordered and never repeat, across the
    // boundary between the modules as well.
    for (int i = 1; i < all.size(); ++i)
        QVERIFY2(all[i - 1] < all[i], all[i].constData());
}

QTEST_MAIN(TestWordbase2)
#include "test_wordbase2.moc"
