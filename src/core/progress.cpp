#include "core/progress.h"

#include <cmath>

namespace fl {

double roundHalfEven(double value) {
    // Independent of the floating-point rounding mode: an exact half goes to
    // the even neighbour, everything else to the nearest whole number.
    // (value - trunc(value) and value / 2 are exact in binary floating point.)
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return std::round(value);
}

int progressPosition(int step, int stepCount) {
    if (stepCount <= 0)
        return 0;
    return static_cast<int>(roundHalfEven(static_cast<double>(step) / stepCount * 100.0));
}

} // namespace fl
