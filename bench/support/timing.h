#pragma once
// Timing helpers of the benchmarks: milliseconds of one run, the median and
// spread of several, and the figures of interleaved runs.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace fl::bench {

/// Milliseconds of one run of @p run.
inline double millisecondsOf(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

/// The middle value (the upper one of an even count); 0 of none.
inline double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The median milliseconds of @p repeats runs of @p run.
inline double medianMillisecondsOf(int repeats, const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i)
        times.push_back(millisecondsOf(run));
    return median(times);
}

/// The median and spread (lowest, highest) of several values.
struct Spread {
    double median = 0, low = 0, high = 0;
};

inline Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty())
        return {};
    return {values[values.size() / 2], values.front(), values.back()};
}

/// The milliseconds of the runs of one figure: their median (the mean of the
/// middle two of an even count) and spread.
struct Figures {
    std::vector<double> ms;
    double median() const {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v.empty()
                   ? 0
                   : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
    }
    double low() const { return *std::min_element(ms.begin(), ms.end()); }
    double high() const { return *std::max_element(ms.begin(), ms.end()); }
};

} // namespace fl::bench
