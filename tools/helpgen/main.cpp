// Writes the word lists of the 53 ranges as help files LEXRNW01.HLP to
// LEXRNW53.HLP: panel 100, titled with the range name, lists the range's
// 75 words in order, each with its definition. The words come from the
// word database modules, bound exactly as the trainer binds them.
//
// Usage: lexorin_helpgen OUTPUT-DIRECTORY
// A module that cannot be bound gives word lists that say so; the run
// fails only when a file cannot be written.
#include "accesserror.h"
#include "avars.h"
#include "avocab.h"
#include "dynamiclibrary.h"
#include "lxids.h"
#include "lxresources.h"
#include "ranges.h"

#include <QCoreApplication>
#include <QDir>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <optional>
#include <string>

namespace {

// One line of our help markup: no line breaks or other control characters.
QString oneLine(const char* text)
{
    QString s = QString::fromLatin1(text);
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return s.simplified();
}

struct Entry {
    QString word;
    QString definition;
};

// The 75 words of a range, or the reason they cannot be had.
std::optional<QList<Entry>> rangeWords(std::uint32_t range, QString& problem)
{
    const std::string module = ranges::moduleName(range);
    try {
        ProcedureAddress<LOOKUPType> lookupFn(ranges::ordinal(range, ranges::Operation::wordByIndex), module.c_str());
        QList<Entry> words;
        for (std::uint32_t w = 0; w < ranges::wordsPerRange; ++w) {
            char word_data[avocab_word_size] = {};
            char defn_data[avocab_defn_size] = {};
            static_cast<LOOKUPType>(lookupFn)(range, w, word_data, defn_data);
            words.append({oneLine(word_data), oneLine(defn_data)});
        }
        return words;
    } catch (const AccessError& e) {
        problem = QString::fromStdString(e.what());
        return std::nullopt;
    }
}

QString wordListText(std::uint32_t range)
{
    const QString rangeName = resString(ranges::numberOf(range));
    QString text = QStringLiteral("# Word list of the range \"%1\"; written by lexorin_helpgen.\n").arg(rangeName);
    text += QStringLiteral(":panel %1 %2\n").arg(ids::panel::wordList).arg(rangeName);
    QString problem;
    if (const auto words = rangeWords(range, problem)) {
        text += QStringLiteral("The %1 words of this range, in alphabetical order, each with its definition. "
                               "Read them through before you drill them.\n\n")
                    .arg(words->size());
        for (const Entry& e : *words)
            text += QStringLiteral("- %1 :: %2\n").arg(e.word, e.definition);
    } else {
        text += QStringLiteral("The word data of this range is not installed, so its word list cannot be shown.\n\n");
        text += problem + QLatin1Char('\n');
        static QStringList told; // say each missing module once
        if (!told.contains(problem)) {
            told << problem;
            std::fprintf(stderr, "lexorin_helpgen: %s\n", qPrintable(problem));
        }
    }
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lexorin_helpgen OUTPUT-DIRECTORY\n");
        return 2;
    }
    const QDir out(args[1]);
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "lexorin_helpgen: cannot create %s\n", qPrintable(args[1]));
        return 1;
    }
    for (std::uint32_t r = 0; r < ranges::count; ++r) {
        QSaveFile file(out.filePath(QString::fromStdString(ranges::wordListFile(r))));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || file.write(wordListText(r).toUtf8()) < 0
            || !file.commit()) {
            std::fprintf(stderr, "lexorin_helpgen: cannot write %s: %s\n", qPrintable(file.fileName()),
                         qPrintable(file.errorString()));
            return 1;
        }
    }
    return 0;
}
