#pragma once

// What the basin generator's parts share: the topics of their pseudo-random
// streams and the drawing and rounding helpers. Internal to fl_demobasin.

#include "demobasin/splitmix64.h"

#include <QDateTime>

#include <vector>

namespace fl::generation {

// Topics of the pseudo-random streams (BasinLayout uses 1 for the geometry).
enum Topic : quint64 {
    regionTopic = 2,
    zoneTopic,
    climateTopic,
    cropFactorTopic,
    cropMixTopic,
    economicsTopic,
    methodMixTopic,
    altMixTopic,
    scenarioTopic,
};

constexpr int specialId = 999;

double roundTo(double value, int perUnit);
int roundWhole(double value);
/// Splits total units in proportion to the weights (largest remainder, ties
/// to the earlier weight), giving every weight at least one unit.
std::vector<int> apportion(const std::vector<double>& weights, int total);
/// Picks count distinct indices of the weights, each draw in proportion to
/// the weights left; returned in ascending order.
std::vector<size_t> pickWeighted(std::vector<double> weights, size_t count, SplitMix64& random);
/// n distinct indices below size, ascending.
std::vector<size_t> pickUniform(size_t size, size_t count, SplitMix64& random);
QDateTime demoTime(int year, int month, int day, int hour, int minute, int second, int msec);

} // namespace fl::generation
