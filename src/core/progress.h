#pragma once

#include <QtGlobal>

#include <optional>

#include <QString>

#include <memory>

namespace fl {

/// Where long work reports how far it has got. The progress window implements
/// it on screen, furrowline-calc on the terminal.
class Progress {
public:
    virtual ~Progress() = default;

    /// Shows msg unchanged and the bar at progressPosition(step, stepCount),
    /// then lets pending user-interface events run before returning: at the
    /// first report, at every report with step >= stepCount, and in between
    /// whenever a few milliseconds have passed since they last ran.
    virtual void updateProgress(const QString& msg, int step, int stepCount) = 0;

    /// Whether a close request by the user is granted; false until the owner
    /// is about to release the window.
    virtual void setAllowClose(bool allow) = 0;

    /// A run of several scenarios has reached scenario k of n (from 1): a
    /// window shows where the run as a whole is, beside the bar that starts
    /// again at each scenario. Nothing by default.
    virtual void runPosition(int k, int n) {
        (void)k;
        (void)n;
    }
};

/// Makes one Progress for one run of long work; the run releases it at its end.
class ProgressFactory {
public:
    virtual ~ProgressFactory() = default;
    virtual std::unique_ptr<Progress> createProgress() = 0;
};

/// step / stepCount × 100 rounded to the nearest integer, halves to the even
/// neighbour (1 of 8 gives 12, 3 of 8 gives 38); 0 when stepCount ≤ 0; a
/// position beyond int stops at the end of its range.
int progressPosition(int step, int stepCount);

/// A whole number from a floating-point value, halves to the even neighbour
/// (2.5 gives 2, 3.5 gives 4), as everywhere the program rounds.
double roundHalfEven(double value);

/// A whole-numbered double as a 64-bit whole number when it lies in that
/// range; none outside it, for an infinite value and for one that is not a
/// number (a plain conversion of those is undefined, and in practice gives
/// the most negative number).
std::optional<qint64> int64InRange(double wholeValue);

/// roundHalfEven(value) as a 64-bit whole number, when it fits.
inline std::optional<qint64> roundedWhole(double value) {
    return int64InRange(roundHalfEven(value));
}

} // namespace fl
