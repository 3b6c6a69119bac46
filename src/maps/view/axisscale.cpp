/*
 * Picks round label steps for an axis, lists the multiples of a step inside a range and writes
 * values in one fixed pattern.
 */
#include "maps/view/axisscale.h"

#include "core/displaypattern.h"

#include <cmath>

namespace fl {

double AxisScale::labelStep(const AxisRange& range, double pixels, double minimumGap,
                            double minimumStep) {
    const double span = std::abs(range.span());
    if (!(span > 0) || !(pixels > 0) || !std::isfinite(span))
        return minimumStep;
    // 1, 2, 5 times a power of ten, from the minimum step upwards.
    static constexpr double mantissas[] = {1, 2, 5};
    // Steps are tried in rising order. A span of 10 over 500 pixels with a gap of 60 gives 10, 25
    // and 50 pixels for 0.2, 0.5 and 1, so 2 with its 100 pixels is returned.
    for (double decade = 0.1; decade < 1e12; decade *= 10)
        for (const double m : mantissas) {
            const double step = m * decade;
            if (step + 1e-12 < minimumStep)
                continue;
            if (step / span * pixels >= minimumGap)
                return step;
        }
    return span;
}

QList<double> AxisScale::labelValues(const AxisRange& range, double step) {
    QList<double> out;
    const double lo = std::min(range.min, range.max);
    const double hi = std::max(range.min, range.max);
    // The limit of 10000 steps bounds the loop below; beyond it the list stays empty.
    if (!(step > 0) || !std::isfinite(lo) || !std::isfinite(hi) || (hi - lo) / step > 10000)
        return out;
    // Whole multiples, so that 0.2 * 7 is written as 1.4 and not 1.4000000000000001.
    for (double k = std::ceil(lo / step - 1e-9); k * step <= hi + step * 1e-9; k += 1)
        out.append(k * step);
    return out;
}

QString AxisScale::text(double value) {
    static const DisplayPattern pattern(QStringLiteral("# ### ##0.0"));
    return pattern.format(value);
}

} // namespace fl
