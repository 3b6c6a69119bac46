#pragma once

#include <QColor>

namespace fl {

/// The colours of an area layer: 37 steps running through the rainbow from
/// red to violet. A shape's value picks its step by where the value lies
/// between the smallest and the largest value of its layer.
class RainbowPalette {
public:
    static constexpr int steps = 37;

    /// The colour of @p step, 0 to steps - 1 (clamped).
    static QColor color(int step);
    /// The step of @p value within [min, max]: min gives 0, max the last
    /// step; a layer whose values are all alike takes the middle step.
    static int stepOf(double value, double min, double max);
    static QColor colorOf(double value, double min, double max) {
        return color(stepOf(value, min, max));
    }
};

} // namespace fl
