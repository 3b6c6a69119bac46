/*
 * Maps a value within a range to a step, and a step to a colour from a fixed table.
 */
#include "maps/view/rainbowpalette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fl {

namespace {

// Hues from red (0) to violet (280), light enough for black labels on top.
const std::array<QColor, RainbowPalette::steps>& colors() {
    // Built once, on first use.
    static const std::array<QColor, RainbowPalette::steps> table = [] {
        std::array<QColor, RainbowPalette::steps> out;
        // Dividing by steps - 1 puts the last entry exactly on hue 280.
        for (int i = 0; i < RainbowPalette::steps; ++i)
            out[size_t(i)] =
                QColor::fromHsvF(280.0 / 360.0 * i / (RainbowPalette::steps - 1), 0.62, 1.0);
        return out;
    }();
    return table;
}

} // namespace

QColor RainbowPalette::color(int step) {
    return colors()[size_t(std::clamp(step, 0, steps - 1))];
}

int RainbowPalette::stepOf(double value, double min, double max) {
    // Written as a negation so that NaN limits also give the middle step.
    if (!(max > min) || !std::isfinite(value))
        return steps / 2;
    const double share = (value - min) / (max - min);
    // The maximum has share 1, which floors to steps; the clamp returns it to the last step.
    return std::clamp(int(std::floor(share * steps)), 0, steps - 1);
}

} // namespace fl
