#pragma once
// Float-to-int conversions for designer and tuning figures: a result beyond the int range
// saturates and NaN gives 0, where a plain cast would be undefined.
#include <climits>
#include <cmath>

namespace qs::catalogue {

inline int SaturatedInt(double wholeValue) {
    if (std::isnan(wholeValue)) return 0;
    if (wholeValue >= 2147483647.0) return INT_MAX;
    if (wholeValue <= -2147483648.0) return INT_MIN;
    return static_cast<int>(wholeValue);
}

// Toward minus infinity.
inline int FloorToInt(float value) { return SaturatedInt(std::floor(static_cast<double>(value))); }
// Toward zero.
inline int TruncateToInt(float value) { return SaturatedInt(std::trunc(static_cast<double>(value))); }
// Toward plus infinity.
inline int CeilToInt(float value) { return SaturatedInt(std::ceil(static_cast<double>(value))); }
// To the nearest integer, halves to the even one (the default rounding mode).
inline int RoundHalfEvenToInt(float value) { return SaturatedInt(std::nearbyint(static_cast<double>(value))); }

}  // namespace qs::catalogue
