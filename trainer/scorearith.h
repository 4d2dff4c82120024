// The score window's arithmetic: divisors, percentages and arm positions of
// a user's test totals. Values in a record that the trainer did not write
// may be anything a 32-bit integer holds, so the products are 64 bits wide.
#pragma once

#include "ranges.h"

#include <algorithm>
#include <cstdint>

namespace scorearith {

// The answered questions, or 1 when there are none.
constexpr std::int64_t answeredDivisor(std::int32_t answered)
{
    return answered != 0 ? answered : 1;
}

// All questions of the counted tests, or 1 when there are none.
constexpr std::int64_t attemptedDivisor(std::int32_t tests)
{
    return tests != 0 ? std::int64_t(ranges::questionsPerTest) * tests : 1;
}

// Whole per cent of score in divisor, truncated toward zero.
constexpr std::int64_t percent(std::int32_t score, std::int64_t divisor)
{
    return std::int64_t(score) * 100 / divisor;
}

// Arm position for score of divisor on a gauge of barSize pixels: the
// exact ratio, one less unless it is 0, kept on the gauge.
constexpr int armPixel(std::int32_t score, std::int64_t divisor, int barSize)
{
    if (divisor == 0)
        divisor = 1;
    std::int64_t pixel = std::int64_t(score) * barSize / divisor;
    if (pixel != 0)
        --pixel;
    return int(std::clamp<std::int64_t>(pixel, 0, std::max(barSize - 1, 0)));
}

} // namespace scorearith
