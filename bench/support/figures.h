#pragma once
// The milliseconds of interleaved runs and what a benchmark reports of them.
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace fl::bench {

/// Milliseconds of one run of @p work.
inline double timed(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

/// The milliseconds of the runs of one figure: their median and spread.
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
