#pragma once

#include "maps/view/mapextent.h"

#include <QList>
#include <QString>

namespace fl {

/// Where an axis puts its labels and grid lines, and how it writes them.
class AxisScale {
public:
    /// The smallest label step of at least minimumStep (0.2 on the map axes)
    /// from the series 0.2, 0.5, 1, 2, 5, 10, ... that leaves @p minimumGap
    /// pixels between neighbouring labels on an axis @p pixels long.
    static double labelStep(const AxisRange& range, double pixels, double minimumGap,
                            double minimumStep = 0.2);
    /// The multiples of @p step inside @p range, lowest first.
    static QList<double> labelValues(const AxisRange& range, double step);
    /// A value as the axes write it: "# ### ##0.0".
    static QString text(double value);
};

} // namespace fl
