#include "core/progress.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace fl {

double roundHalfEven(double value) {
    // Independent of the floating-point rounding mode: an exact half goes to
    // the even neighbour, everything else to the nearest whole number.
    // (value - trunc(value) and value / 2 are exact in binary floating point.)
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return std::round(value);
}

std::optional<qint64> int64InRange(double wholeValue) {
    // -2^63 and 2^63 are exact doubles; NaN fails both comparisons.
    constexpr double lowest = -9223372036854775808.0;
    constexpr double beyond = 9223372036854775808.0;
    if (!(wholeValue >= lowest && wholeValue < beyond))
        return std::nullopt;
    return static_cast<qint64>(wholeValue);
}

int progressPosition(int step, int stepCount) {
    if (stepCount <= 0)
        return 0;
    // A step far beyond the count gives a position beyond int, whose plain
    // conversion is undefined: it stops at the end of the range.
    const double position = roundHalfEven(static_cast<double>(step) / stepCount * 100.0);
    return static_cast<int>(std::clamp(position, double(std::numeric_limits<int>::min()),
                                       double(std::numeric_limits<int>::max())));
}

} // namespace fl
