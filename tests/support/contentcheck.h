// Checks the content of a word database module against the rules every
// module keeps (word shape and order, range bounds, definitions, test
// questions, choices and answer keys) and the stricter limits of one module.
#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <cstdint>

// What one module allows, within the limits of the caller's buffers.
struct ContentLimits {
    int wordMin = 1;
    int wordMax = 30;
    int defnMin = 1;
    int defnMax = 70;
    QByteArray defnChars;   // every character a definition may hold
    QByteArray choiceChars; // every character of a choice after its "(A) "
    int choiceMax = 49;     // whole choice, "(A) " included
    int lineMax = 49;       // question line
};

// Printable ASCII, blank to tilde.
QByteArray printableAscii();
// Letters, digits and the given marks.
QByteArray lettersDigitsAnd(const char* marks);
// The limits of lxrnatw1.
ContentLimits lxrnatw1Limits();

// Everything a module holds for one range.
struct RangeContent {
    std::uint32_t rangeIndex = 0;
    QList<QByteArray> words;            // 75, alphabetical
    QList<QByteArray> defns;            // parallel to words
    QList<QByteArray> defnsByWord;      // each word's definition looked up by the word; empty: not checked
    QList<QList<QByteArray>> questions; // 15, each the question line and five choices
    QList<std::uint32_t> answers;       // 15 choice indexes
};

// The 53 range names of the trainer's string table, by range index.
QStringList trainerRangeNames();

// Violations in consecutive ranges, in human-readable form; empty when the
// content keeps every rule. rangeNames is indexed by global range index.
QStringList checkRanges(const QList<RangeContent>& ranges, const ContentLimits& limits, const QStringList& rangeNames);

// One range read through the module's four operations, bound by ordinal as
// the trainer binds them (ranges::ordinalIn of the module's number, the
// last character of its name).
// Throws AccessError when the module or an operation cannot be bound.
RangeContent readRange(const char* moduleName, std::uint32_t rangeIndex);

// Reads ranges firstRange to lastRange from the module and checks them.
QStringList checkModule(const char* moduleName, std::uint32_t firstRange, std::uint32_t lastRange,
                        const ContentLimits& limits, const QStringList& rangeNames = trainerRangeNames());
