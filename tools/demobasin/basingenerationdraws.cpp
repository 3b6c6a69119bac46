/*
 * Rounds numbers, splits whole units by weight and draws distinct indices at random. The drawing
 * functions take the caller's stream by reference and advance it, so the number and order of calls
 * decide what the caller draws next.
 */
#include "demobasin/basingenerationdraws.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace fl::generation {

// Halves go up, also below zero: with perUnit 1, 2.5 gives 3 and -2.5 gives -2.
double roundTo(double value, int perUnit) {
    return std::floor(value * perUnit + 0.5) / perUnit;
}

int roundWhole(double value) {
    return int(std::floor(value + 0.5));
}

// Needs a positive sum of weights and a total no smaller than their number. Three equal weights
// and a total of 100 get 33 each, and the unit left goes to the first: 34, 33, 33.
std::vector<int> apportion(const std::vector<double>& weights, int total) {
    const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
    std::vector<int> units(weights.size());
    std::vector<double> remainders(weights.size());
    int given = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        const double exact = total * weights[i] / sum;
        units[i] = int(std::floor(exact));
        remainders[i] = exact - units[i];
        given += units[i];
    }
    std::vector<size_t> order(weights.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return remainders[a] > remainders[b]; });
    for (size_t k = 0; given < total; ++k, ++given)
        ++units[order[k % order.size()]];
    // Taking the unit from the largest share keeps the total unchanged.
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i] > 0)
            continue;
        const size_t largest = size_t(std::max_element(units.begin(), units.end()) - units.begin());
        --units[largest];
        ++units[i];
    }
    return units;
}

std::vector<size_t> pickWeighted(std::vector<double> weights, size_t count, SplitMix64& random) {
    std::vector<size_t> picked;
    while (picked.size() < count) {
        const double sum = std::accumulate(weights.begin(), weights.end(), 0.0);
        if (sum <= 0)
            break;
        // With weights 0, 2, 3 and a target of 2.5, index 1 uses up 2 and the remaining 0.5 falls
        // in index 2.
        double target = random.unit() * sum;
        size_t i = 0;
        for (; i + 1 < weights.size(); ++i) {
            if (weights[i] > 0 && target < weights[i])
                break;
            target -= weights[i];
        }
        while (weights[i] <= 0)
            --i; // rounding left the target past the last weight
        picked.push_back(i);
        // A zero weight cannot be drawn again; once all are zero, fewer than count indices come
        // back.
        weights[i] = 0;
    }
    std::sort(picked.begin(), picked.end());
    return picked;
}

std::vector<size_t> pickUniform(size_t size, size_t count, SplitMix64& random) {
    return pickWeighted(std::vector<double>(size, 1.0), count, random);
}

QDateTime demoTime(int year, int month, int day, int hour, int minute, int second, int msec) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
}

} // namespace fl::generation
