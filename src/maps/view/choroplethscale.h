#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace fl {

struct MapLegend;

/// The classes of a choropleth: at most five classes of the values drawn,
/// their limits and colours, and the legend that lists them.
///
/// Limits (classCount() + 1 of them, ascending; the first is the smallest
/// value, the last the largest):
/// - equal intervals: the range cut into five equal parts; for a diverging
///   scale the range is made symmetric about 0 (-m to m, m the largest
///   absolute value), so that the middle class holds 0;
/// - quantiles: the 0, 20, 40, 60, 80 and 100 % quantiles of the values,
///   each interpolated linearly between the two sorted values around the
///   position (n - 1) · p (the common "type 7" definition).
/// Limits that coincide (repeated values, all values alike) are merged, so
/// a scale may have fewer than five classes, and one class when every value
/// is the same. No values give no classes.
///
/// A value belongs to class k when limits[k] <= value < limits[k + 1]; the
/// last class also holds its upper limit.
///
/// Colours: a sequential ramp from light yellow to dark blue, by class; a
/// diverging ramp (for differences) from red through near-white at 0 to
/// blue, each class coloured by where its middle lies between -m and m, so
/// that equal sizes of loss and gain take equally strong colours.
class ChoroplethScale {
public:
    enum class Method { Quantiles, EqualIntervals };
    enum class Ramp { Sequential, Diverging };
    static constexpr int maximumClasses = 5;

    ChoroplethScale() = default;
    /// The scale of @p values (non-finite values are left out).
    ChoroplethScale(QList<double> values, Method method, Ramp ramp);

    int classCount() const { return int(m_colors.size()); }
    const QList<double>& limits() const { return m_limits; }
    const QList<QColor>& colors() const { return m_colors; }
    /// The class of @p value, or -1 when the scale has no classes.
    int classOf(double value) const;
    /// The colour of @p value's class; invalid when the scale has no classes.
    QColor colorOf(double value) const;

    /// The legend: @p title, then one entry per class, "lower – upper" in
    /// the pattern "# ### ##0.0", and last "No value" in @p noValueColor when
    /// @p withNoValue.
    MapLegend legend(const QString& title, bool withNoValue, const QColor& noValueColor) const;

    /// The colour of the diverging ramp at t, from -1 (red) through 0
    /// (near-white) to 1 (blue), clamped.
    static QColor divergingColor(double t);
    /// The sequential ramp's colour of class k of n.
    static QColor sequentialColor(int k, int n);

private:
    QList<double> m_limits;
    QList<QColor> m_colors;
};

} // namespace fl
