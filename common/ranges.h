// How a word range is addressed: its number, the module that holds it, the
// ordinal of each operation there, and its word-list help file.
#pragma once

#include "avars.h"
#include "avocab.h"

#include <cstdint>
#include <string>

namespace ranges {

inline constexpr std::uint32_t count = 53;
// A range's number is the string id of its name.
inline constexpr std::uint32_t firstNumber = 4896;
inline constexpr std::uint32_t lastNumber = firstNumber + count - 1;
inline constexpr std::uint32_t wordsPerRange = avocab_range_words;
inline constexpr std::uint32_t questionsPerTest = avocab_answer_count;
// Ranges 0 to 2 live in the first module, the rest in the second.
inline constexpr std::uint32_t firstModuleRanges = 3;

// Operations by their ordinal in the first module; the second module has
// each one ordinal further on.
enum class Operation : std::uint32_t {
    answerKey = 1,        // ANSType
    testQuestion = 3,     // GETType
    wordByIndex = 5,      // LOOKUPType
    definitionOfWord = 7, // LOOKUP2Type
};

constexpr bool isRangeNumber(std::uint32_t number)
{
    return number >= firstNumber && number <= lastNumber;
}

constexpr std::uint32_t indexOf(std::uint32_t number)
{
    return number - firstNumber;
}
constexpr std::uint32_t numberOf(std::uint32_t index)
{
    return firstNumber + index;
}

constexpr std::uint32_t moduleOf(std::uint32_t index)
{
    return index < firstModuleRanges ? 1 : 2;
}

// The ordinal of an operation in module 1 or 2.
constexpr std::uint32_t ordinalIn(std::uint32_t module, Operation op)
{
    return static_cast<std::uint32_t>(op) + module - 1;
}

constexpr std::uint32_t ordinal(std::uint32_t index, Operation op)
{
    return ordinalIn(moduleOf(index), op);
}

// "LXRNATW1" or "LXRNATW2".
inline std::string moduleName(std::uint32_t index)
{
    return std::string(lexrnat) + char('0' + moduleOf(index));
}

// "LEXRNW01.HLP" to "LEXRNW53.HLP".
inline std::string wordListFile(std::uint32_t index)
{
    const std::uint32_t n = index + 1;
    return std::string("LEXRNW") + char('0' + n / 10 % 10) + char('0' + n % 10) + ".HLP";
}

} // namespace ranges
