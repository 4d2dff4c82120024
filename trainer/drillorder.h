// The drill's rules apart from its window: which word is drawn next, when
// the missed words are asked again, what a judgement does to the run of
// correct answers and to a word's miss count.
#pragma once

#include "ranges.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace drillorder {

inline constexpr std::uint32_t passLength = ranges::wordsPerRange;
// Words drawn between two repetitions of the missed words.
inline constexpr std::uint32_t repeatEvery = 15;
// Consecutive "&Correct" on drawn words that master a range.
inline constexpr std::uint32_t runToMaster = 75;

// The words drawn in the current pass: every word of the range once, in
// random order, then a new pass.
class Pass {
public:
    // A word index not yet drawn in this pass. random() must give values
    // >= 0; it is asked again until it hits a word still free.
    template <typename Random>
    std::uint32_t draw(Random&& random)
    {
        if (drawn_ >= passLength) {
            picked_.fill(false);
            drawn_ = 0;
        }
        std::uint32_t word = 0;
        do {
            word = static_cast<std::uint32_t>(random()) % passLength;
        } while (picked_[word]);
        picked_[word] = true;
        ++drawn_;
        return word;
    }

    std::uint32_t drawn() const { return drawn_; }

    // Before the next draw the missed words are asked again: after every
    // 15th word of a pass, the last one of the pass included.
    bool repetitionDue() const { return drawn_ != 0 && drawn_ % repeatEvery == 0; }

private:
    std::array<bool, passLength> picked_ {};
    std::uint32_t drawn_ = 0;
};

enum class Judgement { correct, incorrect, ignored };

struct Run {
    std::uint32_t length = 0; // consecutive "&Correct" on drawn words
    bool mastered = false;    // this judgement completed the run
};

// The run after a judgement. A repeated missed word judged correct leaves
// the run as it is; a miss breaks it wherever it happens; a completed run
// starts again from 0.
constexpr Run judge(std::uint32_t run, Judgement judgement, bool repeating)
{
    switch (judgement) {
    case Judgement::correct:
        if (repeating)
            return {run, false};
        if (run + 1 >= runToMaster)
            return {0, true};
        return {run + 1, false};
    case Judgement::incorrect:
        return {0, false};
    case Judgement::ignored:
        break;
    }
    return {run, false};
}

// A word's miss count after "&Incorrect": 1 for a word not missed before,
// else one more, never past what the store holds.
constexpr std::int32_t countAfterMiss(std::optional<std::int32_t> stored)
{
    if (!stored)
        return 1;
    return std::int32_t(std::min<std::int64_t>(std::int64_t {*stored} + 1, std::numeric_limits<std::int32_t>::max()));
}

// A missed word's count after "&Correct": one less; none when the word
// leaves the store.
constexpr std::optional<std::int32_t> countAfterCorrect(std::int32_t stored)
{
    const std::int64_t count = std::int64_t {stored} - 1;
    if (count <= 0)
        return std::nullopt;
    return std::int32_t(count);
}

// Whether a key of the missed-words store is a word of the range from
// first to last, in byte order. A key too long for the word buffer, or
// holding a NUL, is no word of ours.
constexpr bool isWordOfRange(std::string_view key, std::string_view first, std::string_view last)
{
    if (key.size() >= avocab_word_size || key.find('\0') != std::string_view::npos)
        return false;
    return first <= key && key <= last; // char_traits<char> compares bytes as unsigned
}

} // namespace drillorder
