#pragma once

#include <QtGlobal>

namespace fl {

/// The generator's own pseudo-random sequence (splitmix64). Its output, and
/// every value derived from it here, uses only integer arithmetic and the
/// four basic floating-point operations, so a basin comes out bit for bit the
/// same with every compiler and standard library.
class SplitMix64 {
public:
    explicit SplitMix64(quint64 seed)
        : m_state(seed) {}

    /// A separate sequence for one part of a basin, so that changing how many
    /// values one part draws leaves every other part as it was.
    static SplitMix64 stream(quint64 seed, quint64 topic) {
        SplitMix64 mixer(seed ^ (topic * 0xD1B54A32D192ED03ull));
        return SplitMix64(mixer.next());
    }

    quint64 next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    /// Uniform in [0, 1), 53 random bits.
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }

    /// Uniform in [low, high).
    double between(double low, double high) { return low + (high - low) * unit(); }

    /// A whole number in [low, high], both included.
    int between(int low, int high) {
        const quint64 span = quint64(qint64(high) - qint64(low) + 1);
        return int(qint64(low) + qint64(next() % span));
    }

    /// True with the given probability.
    bool chance(double probability) { return unit() < probability; }

private:
    quint64 m_state;
};

} // namespace fl
