#pragma once
// A benchmark that times two paths must show that they produced the same
// thing, or its ratio means nothing. These helpers stop it loudly when they
// did not, and give the tests of a benchmark's comparison a way to plant a
// difference on one path (--plant-difference).
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fl::bench {

/// The words every failed comparison prints; the benchmarks' tests look for them.
inline constexpr const char* pathsDifferMark = "THE COMPARED PATHS DIFFER";

/// Where a test asked for a planted difference: --plant-difference plants
/// it in a benchmark's first comparison, --plant-difference=NAME in the one
/// the benchmark calls NAME.
class Plant {
public:
    /// Takes the option out of the arguments.
    Plant(int& argc, char** argv) {
        int kept = 1;
        for (int a = 1; a < argc; ++a) {
            const std::string argument = argv[a];
            if (argument == "--plant-difference") {
                m_on = true;
            } else if (argument.rfind("--plant-difference=", 0) == 0) {
                m_on = true;
                m_where = argument.substr(std::strlen("--plant-difference="));
            } else {
                argv[kept++] = argv[a];
            }
        }
        argc = kept;
        argv[argc] = nullptr;
    }
    /// Whether to plant in the comparison @p name (@p first: the benchmark's first).
    bool in(const char* name, bool first = false) const {
        return m_on && (m_where == name || (first && m_where.empty()));
    }

private:
    bool m_on = false;
    std::string m_where;
};

/// Stops the benchmark: its compared paths disagree, as @p what says.
[[noreturn]] inline void pathsDiffer(const char* benchmark, const QString& what) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s: %s\n", benchmark, pathsDifferMark, qPrintable(what));
    std::exit(3);
}

/// Whether two doubles are the same bits (0.0 and -0.0 differ, a NaN equals itself).
inline bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// A double with all its digits, for messages about differences.
inline QString exact(double value) {
    return QString::number(value, 'g', 17);
}

} // namespace fl::bench
