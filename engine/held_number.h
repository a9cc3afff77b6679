// Numbers that come from outside the program (data files, saved files) held to a range before
// the game computes with them. A file may say anything: NaN, an infinity, 1e38 or the limits
// of an integer, and a value used unchecked in arithmetic, in a conversion from a float to an
// integer, or as a count or an index is undefined behaviour or a game that never ends. Each
// reader picks the range its value can mean; these helpers make the holding the same
// everywhere.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// value within [low, high]; NaN reads as nanValue (itself held to the range). An infinity is
// held at the nearer end like any other value beyond the range.
inline float HeldReal(double value, float low, float high, float nanValue = 0) {
    if (std::isnan(value)) value = nanValue;
    if (value < low) return low;
    if (value > high) return high;
    return float(value);
}

// The whole part of value (truncated toward zero, as a conversion to an integer truncates)
// within [low, high]; NaN reads as nanValue.
inline int32_t HeldWholePart(double value, int32_t low, int32_t high, int32_t nanValue = 0) {
    if (std::isnan(value)) value = nanValue;
    if (value <= double(low)) return low;
    if (value >= double(high)) return high;
    return int32_t(value);
}

// An integer of any width within [low, high].
inline int32_t HeldInteger(long long value, int32_t low, int32_t high) {
    if (value < low) return low;
    if (value > high) return high;
    return int32_t(value);
}

// a + b without the undefined result of an overflow: held at the limits of int32_t.
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = int64_t(a) + int64_t(b);
    return HeldInteger(static_cast<long long>(sum), std::numeric_limits<int32_t>::min(),
                       std::numeric_limits<int32_t>::max());
}
