// Everything both word database modules answer, byte for byte, against
// committed digests: all words, definitions, test questions and answer
// keys, the fallbacks of ranges a module does not hold, and what each
// operation leaves untouched in the caller's buffers. A change to the way
// the tables are stored must not change a single byte of it.
//
// After an intended change of content, rewrite the digests with
// LEXORIN_UPDATE_DIGESTS=1 and review the lines that changed.
#include "avocab.h"
#include "dynamiclibrary.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

#include <cstring>
#include <memory>

namespace {

constexpr char fill = char(0xA5);         // every buffer starts as this, so untouched bytes count too
constexpr std::uint32_t rangesAsked = 54; // 0 to 52, and one past the last

struct Module {
    const char* name;
    std::uint32_t ordinalBase;
};
constexpr Module modules[] = {{"LXRNATW1", 1}, {"LXRNATW2", 2}};

QByteArray sha(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One line per module, operation and range: "<module> <operation> <range> <sha-256>".
QByteArray digests()
{
    QByteArray out;
    for (const Module& m : modules) {
        ProcedureAddress<ANSType> answerFn(m.ordinalBase, m.name);
        ProcedureAddress<GETType> getFn(m.ordinalBase + 2, m.name);
        ProcedureAddress<LOOKUPType> lookupFn(m.ordinalBase + 4, m.name);
        ProcedureAddress<LOOKUP2Type> lookupFn2(m.ordinalBase + 6, m.name);
        auto line = [&](const char* op, std::uint32_t range, const QByteArray& bytes) {
            out += QByteArray(m.name) + ' ' + op + ' ' + QByteArray::number(range) + ' ' + sha(bytes) + '\n';
        };

        for (std::uint32_t range = 0; range < rangesAsked; ++range) {
            QByteArray words;
            QByteArray found;
            for (std::uint32_t w = 0; w < avocab_range_words; ++w) {
                char word[avocab_word_size];
                char defn[avocab_defn_size];
                std::memset(word, fill, sizeof word);
                std::memset(defn, fill, sizeof defn);
                lookupFn(range, w, word, defn);
                words.append(word, sizeof word).append(defn, sizeof defn);

                // The word by itself: found among all 75, not found among those before it.
                char wanted[avocab_word_size];
                std::memcpy(wanted, word, sizeof word);
                for (std::uint32_t rangeSize : {avocab_range_words, w}) {
                    std::memset(defn, fill, sizeof defn);
                    lookupFn2(range, wanted, defn, rangeSize);
                    found.append(defn, sizeof defn).append(wanted, sizeof wanted);
                }
            }
            line("lookup_word", range, words);
            line("lookup_wordw", range, found);

            QByteArray questions;
            for (std::uint32_t q = 0; q < avocab_answer_count; ++q) {
                char question[avocab_question_size];
                std::memset(question, fill, sizeof question);
                getFn(range, q, question);
                questions.append(question, sizeof question);
            }
            line("get_test", range, questions);

            std::uint32_t key[avocab_answer_count];
            std::memset(key, fill, sizeof key);
            answerFn(range, key);
            line("set_answers", range, QByteArray(reinterpret_cast<const char*>(key), sizeof key));
        }
    }
    return out;
}

QString referencePath()
{
    return qEnvironmentVariable("LEXORIN_SOURCE_DIR") + QStringLiteral("/tests/data/wordtables.sha256");
}

} // namespace

class TestWordTables : public QObject {
    Q_OBJECT

private slots:
    void init() { dataDir_ = std::make_unique<FreshDataDir>(); }
    void cleanup() { dataDir_.reset(); }

    void everyOperationAnswersAsBefore();

private:
    std::unique_ptr<FreshDataDir> dataDir_;
};

void TestWordTables::everyOperationAnswersAsBefore()
{
    const QByteArray actual = digests();

    QFile file(referencePath());
    if (qEnvironmentVariableIntValue("LEXORIN_UPDATE_DIGESTS") == 1) {
        QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(file.fileName()));
        QCOMPARE(file.write(actual), actual.size());
        return;
    }
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName() + QStringLiteral(": cannot be read")));
    const QList<QByteArray> expected = file.readAll().split('\n');
    const QList<QByteArray> got = actual.split('\n');
    // Name the first operation and range that changed, not just "differs".
    for (qsizetype i = 0; i < qMin(expected.size(), got.size()); ++i)
        QCOMPARE(got[i], expected[i]);
    QCOMPARE(got.size(), expected.size());
}

QTEST_GUILESS_MAIN(TestWordTables)
#include "test_wordtables.moc"
