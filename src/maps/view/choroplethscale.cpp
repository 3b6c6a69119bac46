/*
 * Cuts a set of values into at most five classes and gives each class a colour. The constructor
 * does the work once: it sorts the finite values, derives ascending limits by quantiles or equal
 * intervals, merges the limits that coincide and picks one colour per remaining class. Lookups and
 * the legend then only read these two lists, where class k lies between limits k and k + 1. A
 * scale without finite values keeps both lists empty, which the lookups report as class -1 and an
 * invalid colour.
 */
#include "maps/view/choroplethscale.h"

#include "maps/view/axisscale.h"
#include "maps/view/maprenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fl {

namespace {

// ColorBrewer's YlGnBu (five classes) and RdBu (five stops), public domain.
constexpr std::array<QColor, 5> sequentialRamp{QColor(255, 255, 204), QColor(161, 218, 180),
                                               QColor(65, 182, 196), QColor(44, 127, 184),
                                               QColor(37, 52, 148)};
constexpr std::array<QColor, 5> divergingRamp{QColor(202, 0, 32), QColor(244, 165, 130),
                                              QColor(247, 247, 247), QColor(146, 197, 222),
                                              QColor(5, 113, 176)};

QColor mix(const QColor& a, const QColor& b, double t) {
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t),
                            float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

// The p quantile of sorted values: linear between the values around (n - 1) p.
double quantile(const QList<double>& sorted, double p) {
    // For five values and p = 0.2, h is 0.8, so the result lies 0.8 of the way from the first
    // value to the second.
    const double h = double(sorted.size() - 1) * p;
    const auto lo = qsizetype(std::floor(h));
    // A single value has no right-hand neighbour to interpolate towards.
    if (lo + 1 >= sorted.size())
        return sorted.back();
    return sorted[lo] + (h - double(lo)) * (sorted[lo + 1] - sorted[lo]);
}

} // namespace

ChoroplethScale::ChoroplethScale(QList<double> values, Method method, Ramp ramp) {
    // A NaN would break the ordering that std::sort relies on, and an infinity would spoil the
    // limits computed from the range.
    values.removeIf([](double v) { return !std::isfinite(v); });
    if (values.isEmpty())
        return;
    std::sort(values.begin(), values.end());
    const double low = values.front(), high = values.back();
    const double reach = std::max(std::abs(low), std::abs(high));

    QList<double> limits;
    if (method == Method::Quantiles) {
        // The last limit is set to the largest value itself, so that rounding in the interpolation
        // cannot move it.
        for (int k = 0; k <= maximumClasses; ++k)
            limits.append(k == maximumClasses ? high
                                              : quantile(values, double(k) / maximumClasses));
    } else {
        const double from = ramp == Ramp::Diverging ? -reach : low;
        const double to = ramp == Ramp::Diverging ? reach : high;
        for (int k = 0; k <= maximumClasses; ++k)
            limits.append(k == maximumClasses ? to : from + (to - from) * k / maximumClasses);
    }
    // The limits ascend, so equal ones are neighbours and std::unique finds them all. The values
    // 1, 1, 1, 1, 9 give the quantiles 1, 1, 1, 1, 2.6, 9, which shrink to 1, 2.6, 9: two classes.
    limits.erase(std::unique(limits.begin(), limits.end()), limits.end());
    if (limits.size() == 1)
        limits.append(limits.front()); // one class: every value alike
    m_limits = limits;

    const int classes = int(m_limits.size()) - 1;
    for (int k = 0; k < classes; ++k) {
        if (ramp == Ramp::Sequential) {
            m_colors.append(sequentialColor(k, classes));
        } else {
            // Over -10 to 10 the first class runs from -10 to -6, so its middle -8 gives t = -0.8.
            // When every value is 0 the reach is 0 too, and the division is left out.
            const double middle = (m_limits[k] + m_limits[k + 1]) / 2;
            m_colors.append(divergingColor(reach > 0 ? middle / reach : 0));
        }
    }
}

QColor ChoroplethScale::sequentialColor(int k, int n) {
    // A lone class takes the middle colour; the formula below would divide by n - 1 = 0.
    if (n <= 1)
        return sequentialRamp[2];
    // Five classes take the ramp's five colours; fewer spread over it.
    const double at = double(k) * (sequentialRamp.size() - 1) / (n - 1);
    // Two classes land on positions 0 and 4, the ends of the ramp. With four classes, class 1
    // lands on 1.33, a third of the way from the second colour to the third.
    const auto lo = std::clamp(int(std::floor(at)), 0, int(sequentialRamp.size()) - 1);
    const int hi = std::min(lo + 1, int(sequentialRamp.size()) - 1);
    return mix(sequentialRamp[size_t(lo)], sequentialRamp[size_t(hi)], at - lo);
}

QColor ChoroplethScale::divergingColor(double t) {
    // Clamping leaves a NaN as it is, and converting that to int is undefined, so a non-finite t
    // becomes 0 first.
    t = std::clamp(std::isfinite(t) ? t : 0.0, -1.0, 1.0);
    const double at = (t + 1) * 2; // 0 .. 4 over the five stops
    // Stopping at 3 keeps lo + 1 inside the ramp: t = 1 gives 4, which mixes the last two stops
    // with weight 1 and yields the last one.
    const int lo = std::clamp(int(std::floor(at)), 0, 3);
    return mix(divergingRamp[size_t(lo)], divergingRamp[size_t(lo + 1)], at - lo);
}

int ChoroplethScale::classOf(double value) const {
    const int classes = classCount();
    // Without classes there are no limits either, and the iterators below would step outside the
    // empty list.
    if (classes == 0)
        return -1;
    // The inner limits at or below the value count the classes below its own.
    const auto above = std::upper_bound(m_limits.begin() + 1, m_limits.end() - 1, value);
    // With limits 0, 10, 20 only 10 is searched: 9.9 gives class 0 and 10 gives class 1. Values
    // outside the limits fall into the first or last class.
    return std::clamp(int(above - (m_limits.begin() + 1)), 0, classes - 1);
}

QColor ChoroplethScale::colorOf(double value) const {
    const int k = classOf(value);
    return k < 0 ? QColor() : m_colors[k];
}

MapLegend ChoroplethScale::legend(const QString& title, bool withNoValue,
                                  const QColor& noValueColor) const {
    MapLegend legend;
    legend.title = title;
    for (int k = 0; k < classCount(); ++k) {
        const QString lower = AxisScale::text(m_limits[k]);
        const QString upper = AxisScale::text(m_limits[k + 1]);
        // Only a single class is shortened to one number; among several classes, limits that are
        // merely written alike still appear as a range.
        legend.entries.append({m_colors[k], lower == upper && classCount() == 1
                                                ? lower
                                                : lower + QStringLiteral(" – ") + upper});
    }
    if (withNoValue)
        legend.entries.append({noValueColor, QStringLiteral("No value")});
    return legend;
}

} // namespace fl
